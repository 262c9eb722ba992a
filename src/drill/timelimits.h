#pragma once
#include <QStringList>
#include <optional>

// The time limits a test can be given on the start screen, in list order.
QStringList TimeLimitItems();
inline constexpr int kNoTimeLimitIndex = 6;  // "不限制": elapsed time is counted instead

// Countdown length in 100 ms ticks for a time-limit index; none for "不限制" or an index
// outside the list. The limits above one minute are ten ticks short of whole minutes,
// so the bar runs out one second before the minute mark.
std::optional<int> CountdownTicks(int index);
