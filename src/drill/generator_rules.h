#pragma once
#include "drill/question_model.h"

#include <QList>
#include <QString>
#include <optional>

// What a teacher asks of the question generator: a paper is made of sections, each of
// one kind, with a number of questions and the rules they must keep.

enum class SectionKind : quint8 {
    Addition,        // a＋b＝
    Subtraction,     // a－b＝
    AddSub,          // ＋ or －
    Multiplication,  // a×b＝
    Division,        // a÷b＝ (a the dividend, b the divisor)
    FourOps,         // ＋ － × ÷
    TwoSteps,        // a○b○c＝, with or without brackets
    MissingOperand,  // （ ）＋5＝12
    Decimal,         // decimals with the given places
    Fraction,        // fraction-line questions
    LetterEquation,  // ax＋b＝c and its kin
};
inline constexpr int kSectionKindCount = 11;

enum class Requirement : quint8 { Either, Must, MustNot };

struct IntRange {
    qint64 low = 0;
    qint64 high = 0;
    bool contains(qint64 v) const { return v >= low && v <= high; }
    bool operator==(const IntRange&) const = default;
};
// The numbers of so many digits: 1 gives 0–9, 2 gives 10–99.
IntRange DigitsRange(int digits);

inline constexpr qint64 kMaxOperand = 999'999;
inline constexpr int kMaxSectionCount = 10'000;  // per section, and per paper
inline constexpr int kMaxDecimalRulePlaces = 4;
inline constexpr qint64 kMaxDenominator = 100;

struct SectionRules {
    // The range of each number of the question, in order (a, b, c); a number without a
    // range of its own takes the last one given. For division a is the dividend; for a
    // missing operand they are the two numbers of a○b＝c, either of them the blank; for
    // decimals the ranges hold the values (3.75 is within 0–10); for fractions the first
    // range holds whole numbers and the whole parts of mixed numbers; for letter
    // equations the first holds a (the coefficient, 2 or more where a form has one) and
    // the second b.
    QList<IntRange> operands;
    // The range of the result: the value after "＝" (a missing operand's c, a letter
    // equation's c); for decimals and fractions its value.
    std::optional<IntRange> result;
    // Carrying in ＋ and ×, borrowing in －, in any column of any step, as worked on
    // paper (38＋45 carries, 34＋45 does not). Division, fractions and letter equations
    // have none to ask for.
    Requirement carry = Requirement::Either;
    // Every quotient a whole number. Off: a quotient may be a decimal with at most
    // decimalPlaces.high places (never a repeating one).
    bool exactDivision = true;
    // ＋0, －0, a－a, ×0, ×1, 0÷a, ÷1, a÷a (and in letter equations a b or x of 0).
    bool allowTrivial = false;
    // The signs to choose from, for two steps, missing operands, decimals and fractions
    // (empty: the kind's usual ones). The other kinds have their own signs.
    QList<Op> operators;
    // Two steps: brackets that change the order of working (（a＋b）×c, a－（b＋c）).
    Requirement brackets = Requirement::Either;
    // Missing operand: 0 the blank may stand first or second, 1 first, 2 second.
    int blank = 0;
    // Decimals: digits after the point of each number (the last one never 0).
    IntRange decimalPlaces{1, 1};
    // Fractions: the denominators, and whether all fractions of a question share one.
    IntRange denominators{2, 10};
    Requirement sameDenominator = Requirement::Must;
    // Fractions: answers that are mixed numbers (above 1); MustNot keeps every answer
    // below 1. Whole-number answers come only with Either.
    Requirement mixedAnswers = Requirement::Either;
    bool mixedTerms = false;  // fractions: mixed numbers among the terms
    bool wholeTerms = false;  // fractions: one term may be a whole number (2/3×6)
    // Letter equations: the forms to choose from (empty: all), the solution's range and
    // the letter.
    QList<EquationForm> forms;
    IntRange solution{1, 20};
    QChar letter = QLatin1Char('x');

    bool operator==(const SectionRules&) const = default;
};

struct Section {
    SectionKind kind = SectionKind::Addition;
    int count = 20;
    SectionRules rules;
    bool operator==(const Section&) const = default;
};

// Rules a new section of the kind starts from.
SectionRules DefaultRules(SectionKind kind);
// "加法", "两步计算", ...
QString KindName(SectionKind kind);
// The signs a section's questions use.
QList<Op> SectionOperators(const Section& section);
// The range of number i (0-based) of a section.
IntRange OperandRange(const SectionRules& rules, int i);
// Whether the carry rule means anything for the kind.
bool CarryApplies(SectionKind kind);

// How a teacher names what a section asks for: "20以内不进位的加法".
QString DescribeSection(const Section& section);

// A refusal for rules that cannot be met as given (a range upside down, no sign chosen,
// too many questions); nullopt when the section may be made. `index` counts from 0.
std::optional<QString> CheckSection(const Section& section, int index);
std::optional<QString> CheckSections(const QList<Section>& sections);

// Brackets that change the working of a three-number question: （a＋b）×c, a－（b＋c）,
// a÷（b×c）; not a＋（b＋c）. The generator makes no others.
bool BracketsMatter(const ArithmeticQuestion& q);

// Whether a question keeps every rule of the section.
bool MeetsRules(const Section& section, const Question& question);
