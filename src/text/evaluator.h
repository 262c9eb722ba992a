#pragma once
#include <QString>
#include <QStringView>
#include <optional>

// Our own evaluator for the prepared arithmetic texts: decimal numbers ("007", ".5" and
// "5." included), + - * /, round brackets, unary signs, usual precedence, left to right,
// double arithmetic. Spaces between tokens are skipped. Anything else (letters, other
// signs, a missing operand, unbalanced or empty brackets, division by zero, a result
// that overflows) has no value.
std::optional<double> EvaluateExpression(QStringView expression);

// Deeper bracket nesting than this is refused rather than risking the stack.
inline constexpr int kMaxBracketDepth = 256;

// The text form of a computed value: at most 15 significant digits, "." as decimal
// point, whole values as plain digits, "0" never "-0". Magnitudes from 1E-05 up to
// below 1E+15 are written out in full; beyond that the exponent form
// "d.ddddE+XX" / "d.ddddE-XX" (at least two exponent digits, trailing zeros dropped),
// the way Windows scripting writes such doubles (1E+20, 1.5E-07).
QString FormatNumber(double value);
