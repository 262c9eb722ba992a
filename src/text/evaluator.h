#pragma once
#include "text/rational.h"

#include <QString>
#include <QStringView>
#include <optional>

// Our own evaluator for the prepared arithmetic texts: decimal numbers ("007", ".5" and
// "5." included), + - * /, round brackets, unary signs, usual precedence, left to right.
// Spaces between tokens are skipped. Anything else (letters, other signs, a missing
// operand, unbalanced or empty brackets, division by zero) has no value.
//
// The value is worked exactly, as a fraction, so that 79.8-72.7 is 7.1 and not the binary
// neighbour 7.09999999999999 that a pupil's right answer would be judged against. Only
// numbers too large for exact fractions go through binary floating point instead.

// The value of the expression as the editor stores it and the test room compares it:
// exact where possible (FormatNumber of a Rational), otherwise the double value
// (FormatNumber of a double); the empty text when it has no value.
QString ValueText(QStringView expression);

// Exact evaluation. TooLarge: a number or an intermediate result beyond kRationalLimit
// (numerator or denominator), where the double evaluation takes over.
enum class ExactOutcome { Value, NoValue, TooLarge };
struct ExactResult {
  ExactOutcome outcome = ExactOutcome::NoValue;
  Rational value;  // meaningful for ExactOutcome::Value
};
ExactResult EvaluateExact(QStringView expression);

// The same grammar in double arithmetic; a result beyond the double range has no value.
std::optional<double> EvaluateExpression(QStringView expression);

// Deeper bracket nesting than this is refused rather than risking the stack.
inline constexpr int kMaxBracketDepth = 256;

// The text form of a computed value: at most 15 significant digits, "." as decimal
// point, whole values as plain digits, "0" never "-0". Magnitudes from 1E-05 up to
// below 1E+15 are written out in full; beyond that the exponent form
// "d.ddddE+XX" / "d.ddddE-XX" (at least two exponent digits, trailing zeros dropped),
// the way Windows scripting writes such doubles (1E+20, 1.5E-07).
QString FormatNumber(double value);
// The same form for an exact value: a terminating decimal of up to 15 significant
// digits is written exactly (71/10 as 7.1); any other value is rounded to 15
// significant digits from its exact value, half to even (2/3 as 0.666666666666667).
QString FormatNumber(const Rational& value);
