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
// Where a character stands against text. A digit run against text always stands where
// "0" does, whatever digits it is made of: "１" (full-width) and "1" are the same number,
// so they must also sort the same against letters, or three names can go round in a
// circle (第１套 < 第2套 < 第s0套 < 第１套) and a sort's result would depend on the order the
// folder listed them in. No other character sorts between "0" and "9", so ASCII names
// keep their order.
char32_t textKey(const QString& s, qsizetype i)
{
    if (isDigitAt(s, i))
        return U'0';
    return s.at(i).toCaseFolded().unicode();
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
        const char32_t ca = textKey(a, i);
        const char32_t cb = textKey(b, j);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return a.compare(b);
}
