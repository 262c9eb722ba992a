#pragma once
#include <QList>
#include <QString>

// Why a wrong answer is wrong, where the answer itself gives it away. A teacher reads
// these labels as facts about the pupil, so a label is given only when the wrong answer
// is exactly what that slip produces; anything else gets no label.
enum class MistakeCause {
    None,
    DroppedCarry,     // 25＋17 → 32: a carry not added (or the carry out of the top column not written)
    WrongBorrow,      // 43－18 → 35: smaller digit taken from the larger, or the borrow not paid back
    WrongOperation,   // 6×3 → 9: another of ＋ － × ÷ worked instead
    OffByOne,         // the result one too big or too small
    SwappedDigits,    // 42 → 24: two digits of the result exchanged
    PlaceValue,       // 1200 → 120: a whole number off by a factor of 10, 100, …
    DecimalPoint,     // 2.5 → 25, 0.06 → 0.6: the decimal point in the wrong place
    WrongWholePart,   // fraction answers: the fraction right, the whole-number part wrong or missing
    SwappedFraction,  // fraction answers: numerator and denominator exchanged
};

// A wrong answer as the results keep it: the question and its stored answer exactly as in
// the paper (full-width signs, fraction answers in their three-line layout), the question
// type as stored, the typed answer as judging recorded it (for fraction questions the
// numerator, two CRs and the denominator) and, for fraction questions, the whole-number
// box, which judging does not record in the typed answer.
struct WrongAnswer {
    QString question;
    QString answer;
    QString type;
    QString typed;
    QString typedWhole;
};

MistakeCause DiagnoseMistake(const WrongAnswer& wrong);

// Every label, in the order the history lists them.
QList<MistakeCause> AllMistakeCauses();
// The label as the pupil and the teacher read it: "进位错误". Empty for None.
QString MistakeCauseName(MistakeCause cause);
// A short explanation for a tooltip or the review's details line.
QString MistakeCauseHint(MistakeCause cause);
// The line the review's details and the history's question list show: "错因：进位错误（满十
//没有进位，或进位后忘了加上）". Empty for None.
QString MistakeCauseLine(MistakeCause cause);
// The stable key the results history stores ("carry"); empty for None. Unknown keys read
// back as None.
QString MistakeCauseKey(MistakeCause cause);
MistakeCause MistakeCauseFromKey(const QString& key);
