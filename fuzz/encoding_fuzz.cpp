// DecodeText on any text, and the round trip of EncodeText for every valid UTF-8 text.
#include "fuzzsupport.h"

#include "store/encoding.h"
#include "text/lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = InputBytes(data, size);

    // Stored fields come from files anyone may have edited: any text must decode.
    (void)DecodeText(QString::fromUtf8(bytes));
    (void)DecodeText(QString::fromLatin1(bytes));
    // The same bytes as UTF-16, which brings lone surrogates and other odd units.
    (void)DecodeText(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                        bytes.size() / 2));

    if (!IsValidUtf8(bytes))
        return 0;
    const QString text = QString::fromUtf8(bytes);
    const QString encoded = EncodeText(text);
    FUZZ_CHECK(DecodeText(encoded) == text);
    // Lines of at most 76 characters, as the paper files keep them.
    for (const QString& line : SplitLines(encoded))
        FUZZ_CHECK(line.size() <= 76);
    return 0;
}
