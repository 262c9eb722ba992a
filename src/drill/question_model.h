#pragma once
#include "store/paper.h"
#include "text/rational.h"

#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <variant>

// The questions the generator makes and the variant maker reads, as numbers: what their
// text is, what their answer is (computed from the numbers, in the form the test room
// judges right), how they are worked, and what makes two of them the same question.

// Where the brackets of a three-number question stand: none, around the first two
// numbers, or around the last two.
enum class Brackets : quint8 { None, First, Last };

// A general arithmetic question ("一般运算题"): two or three numbers with signs between
// them and "＝" after them (25＋17＝, （36－18）÷3＝). With a blank it is a missing-
// operand question: two numbers, one of them asked for, and the result shown after the
// equals sign (（ ）＋5＝12).
struct ArithmeticQuestion {
    int size = 2;                      // numbers: 2 or 3
    std::array<Decimal, 3> numbers{};  // with a blank, numbers[blank] is the answer
    std::array<Op, 2> ops{};
    Brackets brackets = Brackets::None;
    int blank = -1;  // 0 or 1 for a missing-operand question, else −1

    // How it is written; a question read from a paper keeps its own.
    QString blankText = QStringLiteral("（ ）");
    QString equals = QStringLiteral("＝");  // after the numbers, or between the two sides
    QChar open = QChar(0xFF08);             // （
    QChar close = QChar(0xFF09);            // ）
};

// A number of a fraction-line question: a whole number (den 0), a fraction num/den, or
// a mixed number whole num/den.
struct FractionNumber {
    qint64 whole = 0;
    qint64 num = 0;
    qint64 den = 0;
    bool isFraction() const { return den != 0; }
    bool operator==(const FractionNumber&) const = default;
};

// A fraction-line question ("分数线题") in the drawn form of drill/fraction_question.h.
struct FractionArithmetic {
    int size = 2;  // terms: 1 to 3
    std::array<FractionNumber, 3> terms{};
    std::array<Op, 2> ops{};
};

// Letter equations ("字母方程题") with a whole-number solution x.
enum class EquationForm : quint8 {
    XPlusB,    // x＋b＝c
    BPlusX,    // b＋x＝c
    XMinusB,   // x－b＝c
    BMinusX,   // b－x＝c
    AX,        // ax＝c
    XDivA,     // x÷a＝c
    AXPlusB,   // ax＋b＝c
    AXMinusB,  // ax－b＝c
};
inline constexpr int kEquationFormCount = 8;
bool UsesCoefficient(EquationForm form);  // the form has a (always 2 or more)
bool UsesConstant(EquationForm form);     // the form has b

struct LetterEquation {
    EquationForm form = EquationForm::XPlusB;
    qint64 a = 1;
    qint64 b = 0;
    qint64 x = 0;
    QChar letter = QLatin1Char('x');
    // What stands before the value in the answer: the letter in capitals and "=" ("X=7";
    // judging folds the case, so x=7 typed is right); a question read from a paper keeps
    // its own ("x=", or nothing).
    QString answerPrefix = QStringLiteral("X=");
};

using Question = std::variant<ArithmeticQuestion, FractionArithmetic, LetterEquation>;

// One step of working: left op right = result. A question of three numbers has two,
// in the order a pupil works them (brackets first, then × and ÷, then left to right).
struct Step {
    Op op = Op::Add;
    Rational left, right, result;
};
struct Working {
    int count = 0;
    std::array<Step, 2> steps{};
    // Which numbers the first step takes (first, second) and the side of the second
    // step the first one's result stands on (0 left, 1 right), for telling questions apart.
    int firstAt = 0;
    int resultSide = 0;
    const Step& last() const { return steps[count - 1]; }
};

// Whether a question of three numbers works its first two numbers first (else its last
// two): brackets first, then × and ÷, then left to right.
bool WorksFirstTwoFirst(Brackets brackets, Op first, Op second);

// The working of a question; nullopt when a step divides by zero, goes below zero or
// grows beyond kRationalLimit. A missing-operand question works its full equation.
std::optional<Working> Work(const ArithmeticQuestion& q);
std::optional<Working> Work(const FractionArithmetic& q);
Rational ValueOf(const FractionNumber& n);
// The right side c of a letter equation; nullopt when it is not a whole number of 0 or more.
std::optional<qint64> RightSide(const LetterEquation& q);

QuestionType TypeOf(const Question& q);
// The question as stored in a paper.
QString QuestionText(const Question& q);
// The value asked for: the result, the blank's number, or x. nullopt when it cannot be worked.
std::optional<Rational> AnswerValue(const Question& q);
// The answer as stored: whole and decimal numbers as the evaluator writes them; fraction
// answers in lowest terms, as a mixed number when above 1, in the answer layout of
// store/fraction.h; letter equations "X=7".
QString AnswerText(const Question& q);
// The answer of a fraction-line question for a value: "2", or the drawn fraction.
QString FractionAnswerText(const Rational& value);

// The carrying and borrowing of a question: one mask per step of ＋, － or ×, bit k for
// column k from the right (see AddCarries). Division, fractions and letter equations
// have none.
struct CarryPattern {
    int count = 0;
    std::array<quint32, 2> masks{};
    std::array<Op, 2> ops{};
    bool any() const { return (count > 0 && masks[0]) || (count > 1 && masks[1]); }
    bool operator==(const CarryPattern&) const = default;
};
CarryPattern Carries(const Question& q);

// ＋0, －0, a－a, ×0, ×1, 0÷a, ÷1, a÷a in any step; in a letter equation a b of 0, an x
// of 0, or b－x with x equal to b.
bool IsTrivial(const Question& q);

// Two questions with the same key are the same question: the numbers of ＋ and × may
// stand either way round (a＋b and b＋a), brackets that change nothing do not count.
struct QuestionKey {
    std::array<qint64, 9> v{};
    bool operator==(const QuestionKey&) const = default;
};
QuestionKey KeyOf(const Question& q);

struct QuestionKeyHash {
    std::size_t operator()(const QuestionKey& key) const noexcept
    {
        quint64 h = 1469598103934665603ULL;
        for (qint64 x : key.v) {
            h ^= quint64(x);
            h *= 1099511628211ULL;
            h ^= h >> 29;
        }
        return std::size_t(h);
    }
};

using QuestionKeySet = std::unordered_set<QuestionKey, QuestionKeyHash>;
