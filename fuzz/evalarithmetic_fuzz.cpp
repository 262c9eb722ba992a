// EvalArithmetic on any text, with both round limits: no crash, no hang, and a value
// that is given is a number that reads back to the same text.
#include "fuzzsupport.h"

#include "text/evaluator.h"
#include "text/textfunctions.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    CheckValue(EvalArithmetic(text, kEditorRounds));
    CheckValue(EvalArithmetic(text, kTestRoomRounds));
    // The evaluator on its own, without the preparation.
    if (const auto value = EvaluateExpression(text))
        CheckValue(FormatNumber(*value));
    return 0;
}
