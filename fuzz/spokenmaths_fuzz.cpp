// SpeakArithmetic and SpeakNumber on any text: no crash, no hang, and what is said is
// never empty and made of common Chinese characters and pauses only.
#include "fuzzsupport.h"

#include "drill/dictation.h"
#include "text/spokenmaths.h"

namespace {
bool Sayable(QChar c)
{
    return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || c == QChar(0x3007);
}

void CheckSpeech(const SpokenText& spoken)
{
    FUZZ_CHECK(!spoken.speech.isEmpty());
    for (QChar c : spoken.speech)
        FUZZ_CHECK(Sayable(c) || c == u'，');
    FUZZ_CHECK(!spoken.speech.startsWith(u'，') && !spoken.speech.endsWith(u'，'));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    CheckSpeech(SpeakArithmetic(text));
    CheckSpeech(SpeakQuestion(text));
    for (NumberUse use : {NumberUse::Arithmetic, NumberUse::Counting}) {
        const QString number = SpeakNumber(text, use);
        for (QChar c : number)
            FUZZ_CHECK(Sayable(c));
    }
    return 0;
}
