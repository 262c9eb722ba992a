/*
 * Works exact fractions through 128-bit intermediates. Reduce puts every result in lowest terms
 * with a positive denominator and refuses any part beyond kRationalLimit. Apply, MakeRational and
 * ValueOf all build their values through it. ToDecimal and DecimalText turn values into decimal
 * form, and the carry functions replay written column arithmetic digit by digit.
 */
#include "text/rational.h"

#include <array>
#include <cstdlib>
#include <numeric>

namespace {

using Wide = __int128;

// Euclid on absolute values; a zero argument gives the other one, so Gcd(0, 5) is 5.
Wide Gcd(Wide a, Wide b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        const Wide t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::optional<Rational> Reduce(Wide num, Wide den)
{
    if (den == 0)
        return std::nullopt;
    // Only the numerator carries the sign, so 3/-4 becomes -3/4 before reducing.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Most numbers fit 64 bits, where the gcd is several times quicker.
    constexpr Wide kNarrow = Wide(1) << 62;
    // Below 2^62 both magnitudes fit qint64 even after negation, so std::gcd can be used; 0/5 gets
    // g = 5 and becomes 0/1.
    const Wide g = (num < kNarrow && num > -kNarrow && den < kNarrow)
        ? Wide(std::gcd(qint64(num < 0 ? -num : num), qint64(den)))
        : Gcd(num, den);
    if (g > 1) {
        num /= g;
        den /= g;
    }
    // The limit is checked only after reducing, so a large cross product that cancels down still
    // succeeds.
    if (num > kRationalLimit || num < -kRationalLimit || den > kRationalLimit)
        return std::nullopt;
    return Rational{qint64(num), qint64(den)};
}

// The digits of a non-negative number, lowest first.
int Digits(qint64 n, std::array<int, 20>& out)
{
    int count = 0;
    // A do loop, so zero still yields the one digit 0.
    do {
        out[count++] = int(n % 10);
        n /= 10;
    } while (n > 0 && count < 20);
    return count;
}

} // namespace

QChar OpSign(Op op)
{
    switch (op) {
    case Op::Add: return QChar(0xFF0B);
    case Op::Sub: return QChar(0xFF0D);
    case Op::Mul: return QChar(0x00D7);
    case Op::Div: return QChar(0x00F7);
    }
    return QChar();
}

std::optional<Op> OpOfSign(QChar sign)
{
    switch (sign.unicode()) {
    case 0xFF0B: return Op::Add;
    case 0xFF0D: return Op::Sub;
    case 0x00D7: return Op::Mul;
    case 0x00F7: return Op::Div;
    default: return std::nullopt;
    }
}

std::optional<Rational> MakeRational(qint64 num, qint64 den)
{
    return Reduce(num, den);
}

std::optional<Rational> Apply(Op op, const Rational& a, const Rational& b)
{
    switch (op) {
    // Each cross product of two 64-bit values fits 128 bits; the sum goes to Reduce unreduced.
    case Op::Add: return Reduce(Wide(a.num) * b.den + Wide(b.num) * a.den, Wide(a.den) * b.den);
    case Op::Sub: return Reduce(Wide(a.num) * b.den - Wide(b.num) * a.den, Wide(a.den) * b.den);
    case Op::Mul: return Reduce(Wide(a.num) * b.num, Wide(a.den) * b.den);
    // A zero b.num gives a zero denominator, which Reduce turns into nullopt; a negative one is
    // flipped there.
    case Op::Div: return Reduce(Wide(a.num) * b.den, Wide(a.den) * b.num);
    }
    return std::nullopt;
}

int Compare(const Rational& a, const Rational& b)
{
    // Cross-multiplying keeps the order because both denominators are positive.
    const Wide left = Wide(a.num) * b.den;
    const Wide right = Wide(b.num) * a.den;
    return left < right ? -1 : (left > right ? 1 : 0);
}

qint64 PowerOfTen(int exponent)
{
    qint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

Rational ValueOf(const Decimal& d)
{
    // {325, 2} is 325/100, which reduces to 13/4.
    return *Reduce(d.units, PowerOfTen(d.places));
}

std::optional<Decimal> ToDecimal(const Rational& value, int maxPlaces)
{
    // Places are tried from zero upward, so the first fit is the shortest: 1/8 gives {125, 3},
    // while 1/3 finds none up to maxPlaces.
    for (int places = 0; places <= maxPlaces; ++places) {
        const Wide scaled = Wide(value.num) * PowerOfTen(places);
        if (scaled % value.den == 0) {
            const Wide units = scaled / value.den;
            if (units > kRationalLimit || units < -kRationalLimit)
                return std::nullopt;
            return Decimal{qint64(units), places};
        }
    }
    return std::nullopt;
}

QString DecimalText(const Decimal& d)
{
    const bool negative = d.units < 0;
    QString digits = QString::number(negative ? -d.units : d.units);
    if (d.places > 0) {
        // Leading zeros are padded so a whole digit remains: {5, 2} becomes "005", then "0.05".
        if (digits.size() <= d.places)
            digits = QString(d.places - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - d.places, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

int WholeDigits(const Decimal& d)
{
    qint64 whole = std::llabs(d.units) / PowerOfTen(d.places);
    int digits = 1;
    while (whole >= 10) {
        whole /= 10;
        ++digits;
    }
    return digits;
}

quint32 AddCarries(qint64 a, qint64 b)
{
    quint32 mask = 0;
    int carry = 0;
    // The loop also runs while a carry is pending. For 58+67, column 0 makes 15 and column 1 makes
    // 5+6+1 = 12, giving mask 3.
    for (int column = 0; (a > 0 || b > 0 || carry > 0) && column < 32; ++column) {
        const int sum = int(a % 10) + int(b % 10) + carry;
        if (sum >= 10)
            mask |= 1u << column;
        carry = sum / 10;
        a /= 10;
        b /= 10;
    }
    return mask;
}

quint32 SubBorrows(qint64 a, qint64 b)
{
    quint32 mask = 0;
    int borrow = 0;
    // For 52-17, column 0 has 2 below 7 and borrows (bit 0), and column 1 has 5-1 = 4, which is
    // not below 1; the mask is 1.
    for (int column = 0; (a > 0 || b > 0) && column < 32; ++column) {
        const int top = int(a % 10) - borrow;
        const int bottom = int(b % 10);
        borrow = top < bottom ? 1 : 0;
        if (borrow)
            mask |= 1u << column;
        a /= 10;
        b /= 10;
    }
    return mask;
}

quint32 MulCarries(qint64 a, qint64 b)
{
    std::array<int, 20> da{}, db{};
    const int na = Digits(a, da);
    const int nb = Digits(b, db);
    quint32 mask = 0;
    qint64 carry = 0;
    // Each column sums the digit products whose places add up to it, plus the carry. For 12×34,
    // column 1 has 2·3+1·4 = 10, so the mask is 2.
    for (int column = 0; column < na + nb && column < 32; ++column) {
        qint64 sum = carry;
        for (int i = 0; i < na; ++i) {
            const int j = column - i;
            if (j >= 0 && j < nb)
                sum += da[i] * db[j];
        }
        if (sum >= 10)
            mask |= 1u << column;
        carry = sum / 10;
    }
    return mask;
}
