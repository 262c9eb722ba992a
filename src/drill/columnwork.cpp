#include "drill/columnwork.h"

#include <algorithm>
#include <vector>

namespace columnwork {
namespace {

constexpr int kMaxDigits = 15;
// Column arithmetic is replayed only for numbers this wide (it branches per column).
constexpr int kMaxColumns = 12;
// The widest factor of ten still taken for a place-value or decimal-point slip.
constexpr int kMaxShift = 6;

Int Pow10(int k)
{
    Int p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

// Digits without trailing zeros and the power of ten: value = digits × 10^exponent.
struct Canonical {
    Int digits = 0;
    int exponent = 0;
    bool operator==(const Canonical&) const = default;
};

Canonical ToCanonical(const Decimal& d)
{
    Canonical c{d.mantissa, -d.scale};
    if (c.digits == 0)
        return {};
    while (c.digits % 10 == 0) {
        c.digits /= 10;
        ++c.exponent;
    }
    return c;
}

} // namespace

bool SameValue(const Decimal& a, const Decimal& b)
{
    return ToCanonical(a) == ToCanonical(b);
}

std::optional<Decimal> ParseDecimal(const QString& text)
{
    Decimal d;
    bool negative = false;
    bool point = false;
    bool anyDigit = false;
    int digits = 0;
    qsizetype i = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('-')) {
        negative = true;
        ++i;
    }
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            if (d.mantissa == 0 && c == QLatin1Char('0') && !point)
                continue;  // leading zeros
            if (++digits > kMaxDigits)
                return std::nullopt;
            d.mantissa = d.mantissa * 10 + (c.unicode() - '0');
            if (point)
                ++d.scale;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

namespace {

Int Aligned(const Decimal& d, int scale)
{
    return d.mantissa * Pow10(scale - d.scale);
}

Decimal AddSigned(const Decimal& a, const Decimal& b, int sign)
{
    const int s = std::max(a.scale, b.scale);
    return {Aligned(a, s) + sign * Aligned(b, s), s};
}


// The digits of a non-negative integer, lowest first.
std::vector<int> Digits(Int value)
{
    std::vector<int> out;
    do {
        out.push_back(int(value % 10));
        value /= 10;
    } while (value > 0);
    return out;
}

// A value as a whole number of units of 10^-scale, when it is one and not negative.
std::optional<Int> AsUnits(const Decimal& d, int scale)
{
    if (d.mantissa < 0)
        return std::nullopt;
    if (d.scale <= scale)
        return Aligned(d, scale);
    const Int p = Pow10(d.scale - scale);
    if (d.mantissa % p != 0)
        return std::nullopt;
    return d.mantissa / p;
}

int DigitAt(Int value, Int place)
{
    return int(value / place % 10);
}

// Column addition (or multiplication by one digit) replayed with every carry either
// added or forgotten, the carry out of the top column either written or not. True when
// some way with at least one forgotten carry gives `target`. Each column must already
// match the target's digit, so the search stays small.
bool CarrySlipGives(const std::vector<int>& top, const std::vector<int>& bottom, int multiplier, Int target,
                    size_t column = 0, int carry = 0, Int value = 0, Int place = 1, bool slipped = false)
{
    if (column == top.size()) {
        if (carry == 0)
            return slipped && value == target;
        // The carry out of the top column written, or forgotten.
        return (slipped && value + carry * place == target) || value == target;
    }
    const int b = column < bottom.size() ? bottom[column] : 0;
    const int sum = multiplier > 0 ? top[column] * multiplier + carry : top[column] + b + carry;
    const int digit = sum % 10;
    if (digit != DigitAt(target, place))
        return false;
    const Int next = value + digit * place;
    const int out = sum / 10;
    if (CarrySlipGives(top, bottom, multiplier, target, column + 1, out, next, place * 10, slipped))
        return true;
    return out > 0 && CarrySlipGives(top, bottom, multiplier, target, column + 1, 0, next, place * 10, true);
}

// Column subtraction replayed with every borrow either done right, not done at all (the
// smaller digit taken from the larger), or done without taking it off the next column.
bool BorrowSlipGives(const std::vector<int>& top, const std::vector<int>& bottom, Int target, size_t column = 0,
                     int borrow = 0, Int value = 0, Int place = 1, bool slipped = false)
{
    if (column == top.size())
        return slipped && borrow == 0 && value == target;
    const int x = top[column] - borrow;
    const int y = column < bottom.size() ? bottom[column] : 0;
    const int want = DigitAt(target, place);
    auto go = [&](int digit, int nextBorrow, bool slip) {
        return digit == want
               && BorrowSlipGives(top, bottom, target, column + 1, nextBorrow, value + digit * place, place * 10,
                                  slipped || slip);
    };
    if (x >= y)
        return go(x - y, 0, false);
    return go(x + 10 - y, 1, false) || go(x + 10 - y, 0, true) || (x >= 0 && go(y - x, 0, true));
}


} // namespace

bool LessThan(const Decimal& a, const Decimal& b)
{
    const int s = std::max(a.scale, b.scale);
    return Aligned(a, s) < Aligned(b, s);
}

Decimal Add(const Decimal& a, const Decimal& b)
{
    return AddSigned(a, b, 1);
}

Decimal Subtract(const Decimal& a, const Decimal& b)
{
    return AddSigned(a, b, -1);
}

Decimal Multiply(const Decimal& a, const Decimal& b)
{
    return {a.mantissa * b.mantissa, a.scale + b.scale};
}

bool OneApart(const Decimal& a, const Decimal& b)
{
    const int s = std::max(a.scale, b.scale);
    const Int diff = Aligned(b, s) - Aligned(a, s);
    return diff == Pow10(s) || diff == -Pow10(s);
}

bool TenFoldApart(const Decimal& a, const Decimal& b)
{
    const Canonical x = ToCanonical(a);
    const Canonical y = ToCanonical(b);
    return x.digits != 0 && x.digits == y.digits && x.exponent != y.exponent
           && std::abs(x.exponent - y.exponent) <= kMaxShift;
}

bool CarryForgotten(const Decimal& a, const Decimal& b, const Decimal& typed)
{
    const int s = std::max(a.scale, b.scale);
    if (a.mantissa < 0 || b.mantissa < 0)
        return false;
    const auto target = AsUnits(typed, s);
    if (!target)
        return false;
    std::vector<int> top = Digits(Aligned(a, s));
    std::vector<int> bottom = Digits(Aligned(b, s));
    if (bottom.size() > top.size())
        std::swap(top, bottom);
    return top.size() <= kMaxColumns && CarrySlipGives(top, bottom, 0, *target);
}

bool CarryForgottenInProduct(const Decimal& number, int digit, const Decimal& typed)
{
    if (digit < 2 || digit > 9 || number.mantissa < 0)
        return false;
    const auto target = AsUnits(typed, number.scale);
    const std::vector<int> top = Digits(number.mantissa);
    return target && top.size() <= kMaxColumns && CarrySlipGives(top, {}, digit, *target);
}

bool BorrowSlipped(const Decimal& a, const Decimal& b, const Decimal& typed)
{
    const int s = std::max(a.scale, b.scale);
    const Int top = Aligned(a, s);
    const Int bottom = Aligned(b, s);
    const auto target = AsUnits(typed, s);
    if (!target || bottom < 0 || top < bottom)
        return false;
    const std::vector<int> topDigits = Digits(top);
    return topDigits.size() <= kMaxColumns && BorrowSlipGives(topDigits, Digits(bottom), *target);
}

} // namespace columnwork
