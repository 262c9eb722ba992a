#pragma once
#include "store/questiontype.h"

#include <QString>

// The marks a judged row carries.
inline const QString kMarkRight = QStringLiteral("√");
inline const QString kMarkWrong = QStringLiteral("×");

// What the pupil typed, exactly as the boxes hold it. A hidden box is passed as empty.
struct AnswerBoxes {
    QString key;          // the single answer box (every type but fractions)
    QString numerator;    // fraction boxes
    QString denominator;
    QString whole;
};

struct Judgement {
    QString typed;  // the answer as the row records it
    QString mark;   // kMarkRight, kMarkWrong, or empty when the answer text has no form to judge
    bool right() const { return mark == kMarkRight; }
};

// Judges the typed boxes against a question's stored answer text.
Judgement JudgeAnswer(const QString& answer, int type, const AnswerBoxes& boxes);

// Which fraction panel a fraction question gets: the simple one (numerator over
// denominator) or the mixed one with a whole-number box, chosen from the answer's form.
enum class FractionLayout { Simple, Mixed };
FractionLayout ChooseFractionLayout(const QString& answer);
