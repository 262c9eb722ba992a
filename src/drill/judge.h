#pragma once
#include <QString>
#include <optional>

// The marks a judged row carries.
inline const QString kMarkRight = QStringLiteral("√");
inline const QString kMarkWrong = QStringLiteral("×");

// The only question type the test room treats apart: the answer goes into the fraction
// boxes instead of the single answer box.
inline constexpr int kFractionType = 1;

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

// The stored question type as an integer; nullopt when it is not a decimal integer.
std::optional<int> ParseQuestionType(const QString& stored);

// Which fraction panel a fraction question gets: the simple one (numerator over
// denominator) or the mixed one with a whole-number box, chosen from the answer's form.
enum class FractionLayout { Simple, Mixed };
FractionLayout ChooseFractionLayout(const QString& answer);
