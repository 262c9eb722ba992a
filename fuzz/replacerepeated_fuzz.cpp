// The single-pass ReplaceRepeated against the plain round-by-round search it stands
// for, and NormaliseSymbols on any text. Input: "rounds|searched|replacement|text".
#include "fuzzsupport.h"

#include "text/textfunctions.h"

namespace {
constexpr qsizetype kMaxReferenceLength = 4096;  // keeps the slow reference quick

QString ReferenceReplace(QString text, const QString& searched, const QString& replacement,
                         int rounds)
{
    if (searched.isEmpty())
        return text;
    for (int round = 0; round < rounds; ++round) {
        const qsizetype at = text.indexOf(searched);
        if (at < 0)
            break;
        text.replace(at, searched.size(), replacement);
    }
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> fields = InputFields(data, size, 4);
    bool ok = false;
    int rounds = fields.at(0).toInt(&ok);
    if (!ok)
        rounds = kEditorRounds;
    rounds = qBound(-2, rounds, 200);
    const QString searched = QString::fromUtf8(fields.at(1));
    const QString replacement = QString::fromUtf8(fields.at(2));
    // The text may hold '|' itself: everything after the third one.
    const QString text = QString::fromUtf8(fields.mid(3).join('|'));

    if (text.size() <= kMaxReferenceLength)
        FUZZ_CHECK(ReplaceRepeated(text, searched, replacement, rounds)
                   == ReferenceReplace(text, searched, replacement, rounds));

    // Every sign becomes exactly one other sign.
    const QString whole = QString::fromUtf8(InputBytes(data, size));
    FUZZ_CHECK(NormaliseSymbols(whole).size() == whole.size());
    return 0;
}
