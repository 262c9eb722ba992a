#pragma once
#include <QString>

#include <optional>

// Exact decimal numbers as pupils and papers write them, and the written column methods
// of addition, subtraction and multiplication by one digit replayed with a pupil's slips.
// Numbers of more than 15 digits are not read: they are no primary-school answers, and
// the exact arithmetic stays inside 128 bits.
namespace columnwork {

using Int = __int128;

struct Decimal {
    Int mantissa = 0;  // value = mantissa / 10^scale
    int scale = 0;
};

// "42", "-3", "2.5", ".5", "5." — ASCII digits only: a full-width digit is a different
// answer to the judging and no slip of arithmetic.
std::optional<Decimal> ParseDecimal(const QString& text);

bool SameValue(const Decimal& a, const Decimal& b);
bool LessThan(const Decimal& a, const Decimal& b);
Decimal Add(const Decimal& a, const Decimal& b);
Decimal Subtract(const Decimal& a, const Decimal& b);
Decimal Multiply(const Decimal& a, const Decimal& b);
// b - a is exactly 1 or -1.
bool OneApart(const Decimal& a, const Decimal& b);
// The same digits, the one a power of ten (10, 100, … up to 10^6) times the other.
bool TenFoldApart(const Decimal& a, const Decimal& b);

// Whether `typed` is what column addition of a and b gives with one or more carries
// forgotten (or the carry out of the top column not written).
bool CarryForgotten(const Decimal& a, const Decimal& b, const Decimal& typed);
// The same for multiplying a number by a one-digit number (2 to 9) in one row of columns.
bool CarryForgottenInProduct(const Decimal& number, int digit, const Decimal& typed);
// Whether `typed` is what column subtraction a − b gives with a borrow done wrong: the
// smaller digit taken from the larger instead of borrowing, or a borrow not taken off
// the next column.
bool BorrowSlipped(const Decimal& a, const Decimal& b, const Decimal& typed);

} // namespace columnwork
