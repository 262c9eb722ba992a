// JudgeAnswer with any stored answer, type and box contents. Input:
// "type|answer|key|numerator|denominator|whole". Beyond not crashing: the mark is one
// of the three, an answer of another type is always judged, and typing exactly what is
// stored is right.
#include "fuzzsupport.h"

#include "drill/judge.h"
#include "store/fraction.h"
#include "text/lines.h"

namespace {
bool AllDigits(const QString& s)
{
    for (const QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> f = InputFields(data, size, 6);
    const int type = f.at(0).toInt();
    const QString answer = QString::fromUtf8(f.at(1));
    const AnswerBoxes boxes{QString::fromUtf8(f.at(2)), QString::fromUtf8(f.at(3)),
                            QString::fromUtf8(f.at(4)), QString::fromUtf8(f.at(5))};

    for (const int t : {type, 0, int(QuestionType::Fraction)}) {
        const Judgement j = JudgeAnswer(answer, t, boxes);
        FUZZ_CHECK(j.mark == kMarkRight || j.mark == kMarkWrong || j.mark.isEmpty());
        if (t != int(QuestionType::Fraction)) {
            FUZZ_CHECK(!j.mark.isEmpty());
            FUZZ_CHECK(j.typed == TrimBlanks(boxes.key));
        }
    }
    (void)ChooseFractionLayout(answer);

    // The stored answer itself, typed into the answer box.
    if (TrimBlanks(answer) == answer)
        FUZZ_CHECK(JudgeAnswer(answer, 0, AnswerBoxes{answer, {}, {}, {}}).right());

    // A fraction or mixed number written by the editor from digits, typed back as stored.
    const QString numerator = TrimBlanks(boxes.numerator);
    const QString denominator = TrimBlanks(boxes.denominator);
    const QString whole = TrimBlanks(boxes.whole);
    if (!numerator.isEmpty() && !denominator.isEmpty() && AllDigits(numerator) && AllDigits(denominator)
        && AllDigits(whole)) {
        const std::optional<QString> stored = ComposeFractionAnswer(whole, numerator, denominator);
        FUZZ_CHECK(stored.has_value());
        const Judgement j = JudgeAnswer(*stored, int(QuestionType::Fraction), AnswerBoxes{{}, numerator, denominator, whole});
        FUZZ_CHECK(j.right());
        FUZZ_CHECK(j.typed == *stored);
    }
    return 0;
}
