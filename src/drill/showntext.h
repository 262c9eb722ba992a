#pragma once
#include <QString>

// A label or a list cell that is handed megabytes of one line freezes the program for
// seconds while it lays them out, yet shows no more than a few dozen characters. The
// windows therefore cut what they show; the stored text always stays whole.
constexpr qsizetype kShownLabelChars = 1000;  // the test room's question and review labels
constexpr qsizetype kShownCellChars = 200;    // a cell of a question list
constexpr qsizetype kShownHintChars = 2000;   // a hint that shows a whole question
// An entry box lays its text out again with every key typed: a longer text is shown cut,
// and locked, instead of loaded whole.
constexpr qsizetype kEditableChars = 100000;

// The text itself when it has at most `limit` characters; otherwise its first `limit`
// characters followed by "…". A cut never splits a surrogate pair or a CR LF.
QString ElideLongText(const QString& text, qsizetype limit);
