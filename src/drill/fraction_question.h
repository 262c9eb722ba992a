#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The drawn form of a fraction-line question ("分数线题"), shared by everything that
// writes or reads one: the question generator writes it, the test room and the printed
// sheet show it as stored, and whatever reads a question aloud takes it apart here.
//
// The form is three lines, joined by CR LF, with no line break after the last:
//
//       1     2                     numerator line
//     ── ＋ ── ＝                   bar line: bars, whole numbers, signs and "＝"
//       5     5                     denominator line
//
// It is laid out for the fixed-pitch Ming face the test room and the sheet draw these
// questions in, where a character below U+0100 (digits, space, "×", "÷") takes one
// column and every other character ("─", "＋", "－", "＝", Chinese) takes two.
//
// Terms, from left to right, each a block of columns on the three lines:
// - a fraction n/d: k = (max(len n, len d) + 1) / 2 + 1 bar characters "─" (U+2500) on
//   the bar line, as long as the bar of a proper-fraction answer; the block is 2k columns
//   wide, and n and d each stand centred over and under it: (2k − len + 1) / 2 spaces
//   before, the rest after;
// - a mixed number w n/d: w on the bar line directly before the bars (as in the answer
//   layout of a mixed number), with as many spaces before n and d as w has characters;
// - a whole number w (a decimal too): on the bar line only, blanks above and below it.
// Between two terms the bar line holds " " + sign + " " (sign one of ＋ － × ÷), the
// other lines blanks of the same width. After the last term the bar line ends in " ＝",
// followed by the tail (usually nothing, e.g. "（化成小数）"). Trailing blanks of the
// numerator and denominator lines are dropped.
//
// The question's answer is stored separately, in the answer layouts of store/fraction.h.

struct FractionTerm {
    QString whole;        // the whole number, or the whole part of a mixed number
    QString numerator;    // digits; empty for a whole number
    QString denominator;  // digits; empty for a whole number

    bool isFraction() const { return !numerator.isEmpty(); }
    bool isMixed() const { return isFraction() && !whole.isEmpty(); }
    bool operator==(const FractionTerm&) const = default;
};

struct FractionQuestion {
    QList<FractionTerm> terms;  // at least one
    QList<QChar> operators;     // between the terms: ＋ － × ÷ (one fewer than terms)
    QString tail;               // what follows "＝" on the bar line, without blanks around it

    bool operator==(const FractionQuestion&) const = default;
};

// The signs a fraction-line question may use between its terms.
inline constexpr QChar kPlusSign = QChar(0xFF0B);   // ＋
inline constexpr QChar kMinusSign = QChar(0xFF0D);  // －
inline constexpr QChar kTimesSign = QChar(0x00D7);  // ×
inline constexpr QChar kDivideSign = QChar(0x00F7); // ÷
inline constexpr QChar kEqualsSign = QChar(0xFF1D); // ＝
inline constexpr QChar kFractionBar = QChar(0x2500); // ─

// The three lines of the drawn form. The fields are written as given: whole numbers,
// numerators and denominators are expected to be digits (a whole number may hold a
// decimal point).
QString FormatFractionQuestion(const FractionQuestion& question);

// Takes a question text apart when it is in the drawn form: three lines (blank lines
// after the third are ignored), a bar line of terms, signs and "＝", and every
// numerator and denominator standing over or under exactly one bar, whatever its
// padding. A text in any other form (a question typed line by line, brackets, letters,
// a number above or below no bar) gives nullopt.
std::optional<FractionQuestion> ParseFractionQuestion(const QString& text);

// The same question on one line: "1/5＋2/5＝", a mixed number as "1又1/2".
QString FractionQuestionOneLine(const FractionQuestion& question);

// Columns the text takes in the drawn form (see above).
int TextColumns(QStringView text);
