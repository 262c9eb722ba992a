// EvalArithmetic on any text, with both round limits: no crash, no hang, and a value
// that is given is a number that reads back to the same text. The exact evaluation
// agrees with the text: a value written out reads back exactly to itself, or was rounded
// to 15 significant digits; only numbers too large for it go through doubles.
#include "fuzzsupport.h"

#include "text/evaluator.h"
#include "text/textfunctions.h"

#include <cmath>

namespace {
void CheckValue(const QString& value)
{
    if (value.isEmpty())
        return;
    bool ok = false;
    const double number = value.toDouble(&ok);
    FUZZ_CHECK(ok);
    FUZZ_CHECK(FormatNumber(number) == value);
}

int SignificantDigits(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    return int(digits.size());
}

void CheckExact(const QString& expression)
{
    const ExactResult exact = EvaluateExact(expression);
    const QString text = ValueText(expression);
    switch (exact.outcome) {
    case ExactOutcome::NoValue:
        FUZZ_CHECK(text.isEmpty());
        return;
    case ExactOutcome::TooLarge: {
        const std::optional<double> value = EvaluateExpression(expression);
        FUZZ_CHECK(text == (value ? FormatNumber(*value) : QString()));
        return;
    }
    case ExactOutcome::Value:
        break;
    }
    FUZZ_CHECK(text == FormatNumber(exact.value));
    CheckValue(text);
    if (text.contains(u'E'))
        return;
    // The text evaluates to itself, exactly where its digits fit a fraction
    // (0.000342781875658588 needs a denominator beyond the limit and goes through doubles).
    FUZZ_CHECK(ValueText(text) == text);
    const ExactResult back = EvaluateExact(text);
    FUZZ_CHECK(back.outcome != ExactOutcome::NoValue);
    if (back.outcome == ExactOutcome::TooLarge || back.value == exact.value)
        return;
    // Rounded to fifteen significant digits (fewer once trailing zeros are dropped:
    // 99999/1111 is 90.00900090009), within half a unit of the fifteenth.
    FUZZ_CHECK(SignificantDigits(text) <= 15);
    // The difference is worked from the exact fractions (both terms below 2^100), so
    // that double rounding of the two values does not count against the text.
    using Wide = __int128;
    const Wide cross = Wide(exact.value.num) * back.value.den - Wide(back.value.num) * exact.value.den;
    const long double difference =
        std::fabs(static_cast<long double>(cross)
                  / (static_cast<long double>(exact.value.den) * static_cast<long double>(back.value.den)));
    const long double wanted =
        std::fabs(static_cast<long double>(exact.value.num) / static_cast<long double>(exact.value.den));
    const int firstDigit = int(std::floor(std::log10(wanted)));
    FUZZ_CHECK(difference <= 0.5L * std::pow(10.0L, firstDigit - 14) * (1 + 1e-9L));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    CheckValue(EvalArithmetic(text, kEditorRounds));
    CheckValue(EvalArithmetic(text, kTestRoomRounds));
    // The evaluator on its own, without the preparation.
    if (const auto value = EvaluateExpression(text))
        CheckValue(FormatNumber(*value));
    CheckExact(text);
    return 0;
}
