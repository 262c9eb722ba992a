/*
 * Holds the start screen's time-limit labels and their countdown lengths; the tick table has one
 * entry per label before 不限制.
 */
#include "drill/timelimits.h"

#include <array>

namespace {
constexpr std::array<int, kNoTimeLimitIndex> kTicks = {600, 1190, 1790, 2990, 5990, 8990};
} // namespace

QStringList TimeLimitItems()
{
    return {QStringLiteral("1分钟"),  QStringLiteral("2分钟"),  QStringLiteral("3分钟"),
            QStringLiteral("5分钟"),  QStringLiteral("10分钟"), QStringLiteral("15分钟"),
            QStringLiteral("不限制")};
}

std::optional<int> CountdownTicks(int index)
{
    // 不限制 and any index outside the table give none.
    if (index < 0 || index >= static_cast<int>(kTicks.size()))
        return std::nullopt;
    return kTicks[static_cast<std::size_t>(index)];
}
