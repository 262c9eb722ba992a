#pragma once
#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>

// Exact arithmetic on the numbers of questions: numbers of primary-school size, kept as
// fractions in lowest terms so that an answer is computed, never guessed from a
// floating-point value. The question generator makes its questions with it, and the
// evaluator works typed arithmetic with it.

enum class Op : quint8 { Add, Sub, Mul, Div };

// The sign a question writes for the operation: ＋ － × ÷.
QChar OpSign(Op op);
// The operation of a sign; nullopt for any other character.
std::optional<Op> OpOfSign(QChar sign);
inline bool IsCommutative(Op op) { return op == Op::Add || op == Op::Mul; }
// × and ÷ are worked before ＋ and －.
inline int Precedence(Op op) { return op == Op::Mul || op == Op::Div ? 2 : 1; }

struct Rational {
    qint64 num = 0;
    qint64 den = 1;  // always above 0, and num/den in lowest terms

    bool isInteger() const { return den == 1; }
    bool operator==(const Rational&) const = default;
};

// Numbers beyond this (numerator or denominator) are refused as too large.
inline constexpr qint64 kRationalLimit = 1'000'000'000'000'000LL;

std::optional<Rational> MakeRational(qint64 num, qint64 den);
inline Rational Integer(qint64 n) { return {n, 1}; }
// a op b; nullopt for a division by zero or a result beyond kRationalLimit.
std::optional<Rational> Apply(Op op, const Rational& a, const Rational& b);
int Compare(const Rational& a, const Rational& b);  // −1, 0 or 1
inline bool operator<(const Rational& a, const Rational& b) { return Compare(a, b) < 0; }
inline bool operator<=(const Rational& a, const Rational& b) { return Compare(a, b) <= 0; }

// A number as a general question writes it: units / 10^places, with `places` digits
// after the point (none for a whole number).
struct Decimal {
    qint64 units = 0;
    int places = 0;
    bool operator==(const Decimal&) const = default;
};

inline constexpr int kMaxDecimalPlaces = 6;

qint64 PowerOfTen(int exponent);
Rational ValueOf(const Decimal& d);
// The shortest decimal of the value, when it has at most maxPlaces digits after the
// point; nullopt for a value like 1/3.
std::optional<Decimal> ToDecimal(const Rational& value, int maxPlaces = kMaxDecimalPlaces);
// "12", "3.25", "0.5": the way the evaluator writes such values.
QString DecimalText(const Decimal& d);
// Digits of the whole part ("0.5" has one, "125.5" three).
int WholeDigits(const Decimal& d);

// The columns where written arithmetic carries or borrows, bit k for the k-th column
// from the right, counted on the units of numbers brought to the same places.
// Addition: the column's digits and the carry coming in make 10 or more.
// Subtraction (a ≥ b): the column's digit of a, less the borrow, is below that of b.
// Multiplication: a column of the long multiplication (its digit products and the
// carry coming in) makes 10 or more.
quint32 AddCarries(qint64 a, qint64 b);
quint32 SubBorrows(qint64 a, qint64 b);
quint32 MulCarries(qint64 a, qint64 b);
