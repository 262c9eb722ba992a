#include "store/naturalorder.h"

namespace {
bool isDigitAt(const QString& s, qsizetype i)
{
    return i < s.size() && s.at(i).isDigit() && s.at(i).digitValue() >= 0;
}

// Compares the digit runs starting at i and j by value; advances both past them.
int compareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    while (isDigitAt(a, i) && a.at(i).digitValue() == 0 && isDigitAt(a, i + 1))
        ++i;
    while (isDigitAt(b, j) && b.at(j).digitValue() == 0 && isDigitAt(b, j + 1))
        ++j;
    qsizetype ei = i;
    qsizetype ej = j;
    while (isDigitAt(a, ei))
        ++ei;
    while (isDigitAt(b, ej))
        ++ej;
    int result = 0;
    if (ei - i != ej - j) {
        result = ei - i < ej - j ? -1 : 1;
    } else {
        for (qsizetype k = 0; k < ei - i && result == 0; ++k) {
            const int da = a.at(i + k).digitValue();
            const int db = b.at(j + k).digitValue();
            if (da != db)
                result = da < db ? -1 : 1;
        }
    }
    i = ei;
    j = ej;
    return result;
}
} // namespace

int NaturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigitAt(a, i) && isDigitAt(b, j)) {
            if (const int r = compareNumbers(a, i, b, j))
                return r;
            continue;
        }
        const char32_t ca = a.at(i).toCaseFolded().unicode();
        const char32_t cb = b.at(j).toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
}
