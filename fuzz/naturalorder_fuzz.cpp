// Names cut from the input at '|': NaturalCompare must be a strict total order on them
// (irreflexive, antisymmetric, transitive, equal only for equal names), and sorting them
// must give one result whatever order the folder listing gave them in.
#include "fuzzsupport.h"

#include "store/naturalorder.h"

#include <algorithm>

namespace {
constexpr int kMaxNames = 12;

int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList names;
    for (const QByteArray& field : InputBytes(data, size).split('|')) {
        if (names.size() == kMaxNames)
            break;
        names.append(QString::fromUtf8(field));
    }
    for (const QString& a : names) {
        FUZZ_CHECK(NaturalCompare(a, a) == 0);
        for (const QString& b : names) {
            const int ab = Sign(NaturalCompare(a, b));
            FUZZ_CHECK(ab == -Sign(NaturalCompare(b, a)));
            FUZZ_CHECK((ab == 0) == (a == b));
            for (const QString& c : names) {
                if (ab < 0 && NaturalCompare(b, c) < 0)
                    FUZZ_CHECK(NaturalCompare(a, c) < 0);
            }
        }
    }
    QStringList forward = names;
    QStringList backward(names.rbegin(), names.rend());
    std::stable_sort(forward.begin(), forward.end(), NaturalLess);
    std::stable_sort(backward.begin(), backward.end(), NaturalLess);
    FUZZ_CHECK(forward == backward);
    return 0;
}
