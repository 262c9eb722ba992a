// ParseFractionQuestion on any text: no crash, and a text it takes apart formats back
// (FormatFractionQuestion) to the drawn form of the same question, which reads back to the
// same terms, signs and tail and formats to the same text again.
#include "fuzzsupport.h"

#include "drill/fraction_question.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    const std::optional<FractionQuestion> parsed = ParseFractionQuestion(text);
    if (!parsed)
        return 0;
    FUZZ_CHECK(!parsed->terms.isEmpty());
    FUZZ_CHECK(parsed->operators.size() == parsed->terms.size() - 1);
    for (const FractionTerm& term : parsed->terms)
        FUZZ_CHECK(term.isFraction() ? !term.denominator.isEmpty() : !term.whole.isEmpty());

    const QString drawn = FormatFractionQuestion(*parsed);
    const std::optional<FractionQuestion> again = ParseFractionQuestion(drawn);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *parsed);
    FUZZ_CHECK(FormatFractionQuestion(*again) == drawn);
    (void)FractionQuestionOneLine(*parsed);
    return 0;
}
