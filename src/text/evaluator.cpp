#include "text/evaluator.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr int kSignificantDigits = 15;
// Decimal exponents written out in full; outside them the exponent form is used.
constexpr int kMinFixedExponent = -5;
constexpr int kMaxFixedExponent = kSignificantDigits - 1;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsSumSign(QChar c) { return c == u'+' || c == u'-'; }
bool IsProductSign(QChar c) { return c == u'*' || c == u'/'; }

// The arithmetic of the double evaluation. A number or result beyond the double range
// has no value.
class DoubleArithmetic {
 public:
  using Value = double;

  std::optional<double> Number(QStringView token) {
    std::string ascii;
    ascii.reserve(static_cast<size_t>(token.size()));
    for (QChar c : token) ascii.push_back(static_cast<char>(c.unicode()));
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return Checked(value);
  }

  std::optional<double> Apply(QChar op, double a, double b) {
    switch (op.unicode()) {
      case u'+': return Checked(a + b);
      case u'-': return Checked(a - b);
      case u'*': return Checked(a * b);
      default: return b == 0.0 ? std::nullopt : Checked(a / b);
    }
  }

  static double Negate(double value) { return -value; }

 private:
  static std::optional<double> Checked(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }
};

// The arithmetic of the exact evaluation. A number or result too large for a fraction
// stops the evaluation with tooLarge set, so that the caller can fall back on doubles.
class ExactArithmetic {
 public:
  using Value = Rational;

  bool tooLarge = false;

  // Digits with at most one point. Leading zeros and zeros after the last fraction digit
  // count for nothing, so "0.50000000000000000000" is 1/2 whatever its length.
  std::optional<Rational> Number(QStringView token) {
    const qsizetype point = token.indexOf(u'.');
    QStringView whole = point < 0 ? token : token.left(point);
    QStringView fraction = point < 0 ? QStringView() : token.mid(point + 1);
    while (!whole.isEmpty() && whole.front() == u'0') whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);
    // Eighteen digits and 10^18 still fit 64 bits; MakeRational refuses what is beyond
    // kRationalLimit once reduced.
    constexpr qsizetype kMaxDigits = 18;
    if (whole.size() + fraction.size() > kMaxDigits) return TooLarge();
    qint64 units = 0;
    for (QChar c : whole) units = units * 10 + (c.unicode() - u'0');
    for (QChar c : fraction) units = units * 10 + (c.unicode() - u'0');
    // Up to 15 digits are below kRationalLimit, and a whole number is in lowest terms.
    constexpr qsizetype kSafeDigits = 15;
    if (fraction.isEmpty() && whole.size() <= kSafeDigits) return Rational{units, 1};
    const std::optional<Rational> value = MakeRational(units, PowerOfTen(int(fraction.size())));
    return value ? value : TooLarge();
  }

  std::optional<Rational> Apply(QChar op, const Rational& a, const Rational& b) {
    // Whole numbers (most questions) need no common denominator and no reducing.
    if (a.isInteger() && b.isInteger() && op != u'/') {
      qint64 result = 0;
      const bool overflow = op == u'+'   ? __builtin_add_overflow(a.num, b.num, &result)
                            : op == u'-' ? __builtin_sub_overflow(a.num, b.num, &result)
                                         : __builtin_mul_overflow(a.num, b.num, &result);
      if (overflow || result > kRationalLimit || result < -kRationalLimit) return TooLarge();
      return Rational{result, 1};
    }
    Op operation = Op::Add;
    switch (op.unicode()) {
      case u'+': operation = Op::Add; break;
      case u'-': operation = Op::Sub; break;
      case u'*': operation = Op::Mul; break;
      default:
        if (b.num == 0) return std::nullopt;  // no value, not too large
        operation = Op::Div;
        break;
    }
    const std::optional<Rational> value = ::Apply(operation, a, b);
    return value ? value : TooLarge();
  }

  static Rational Negate(const Rational& value) { return {-value.num, value.den}; }

 private:
  std::optional<Rational> TooLarge() {
    tooLarge = true;
    return std::nullopt;
  }
};

// Recursive descent over the expression. Recursion happens only at brackets, whose depth
// is bounded, and every loop moves forward, so any input costs linear time and a small,
// fixed stack. The first step without a value ends the evaluation.
template <class Arithmetic>
class Parser {
 public:
  using Value = typename Arithmetic::Value;

  Parser(QStringView text, Arithmetic& arithmetic) : text_(text), arithmetic_(arithmetic) {}

  std::optional<Value> Run() {
    auto value = Sum();
    SkipSpaces();
    if (!value || pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  void SkipSpaces() {
    while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t')) ++pos_;
  }

  // Peeks at the next token's first character, 0 at the end.
  QChar Next() {
    SkipSpaces();
    return pos_ < text_.size() ? text_[pos_] : QChar(0);
  }

  std::optional<Value> Sum() {
    auto left = Product();
    if (!left) return std::nullopt;
    for (QChar op = Next(); IsSumSign(op); op = Next()) {
      ++pos_;
      auto right = Product();
      if (!right) return std::nullopt;
      left = arithmetic_.Apply(op, *left, *right);
      if (!left) return std::nullopt;
    }
    return left;
  }

  std::optional<Value> Product() {
    auto left = Signed();
    if (!left) return std::nullopt;
    for (QChar op = Next(); IsProductSign(op); op = Next()) {
      ++pos_;
      auto right = Signed();
      if (!right) return std::nullopt;
      left = arithmetic_.Apply(op, *left, *right);
      if (!left) return std::nullopt;
    }
    return left;
  }

  // Any run of unary signs, then a number or a bracket.
  std::optional<Value> Signed() {
    bool negative = false;
    for (QChar c = Next(); IsSumSign(c); c = Next()) {
      if (c == u'-') negative = !negative;
      ++pos_;
    }
    auto value = Primary();
    if (!value) return std::nullopt;
    return negative ? Arithmetic::Negate(*value) : *value;
  }

  std::optional<Value> Primary() {
    const QChar c = Next();
    if (c == u'(') {
      if (depth_ >= kMaxBracketDepth) return std::nullopt;
      ++pos_;
      ++depth_;
      auto inner = Sum();
      --depth_;
      if (!inner || Next() != u')') return std::nullopt;
      ++pos_;
      return inner;
    }
    return Number();
  }

  std::optional<Value> Number() {
    const qsizetype start = pos_;
    qsizetype digits = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++digits;
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++digits;
    }
    if (digits == 0) return std::nullopt;
    return arithmetic_.Number(text_.mid(start, pos_ - start));
  }

  QStringView text_;
  Arithmetic& arithmetic_;
  qsizetype pos_ = 0;
  int depth_ = 0;
};

// Significant digits (at least one, no trailing zeros) and the decimal exponent of the
// first, laid out as FormatNumber writes them.
QString LayOut(bool negative, std::string digits, int exponent) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (digits == "0") return QStringLiteral("0");

  std::string out = negative ? "-" : "";
  if (exponent < kMinFixedExponent || exponent > kMaxFixedExponent) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
      out += digits + std::string(wholeDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
    }
  }
  return QString::fromLatin1(out);
}

}  // namespace

ExactResult EvaluateExact(QStringView expression) {
  ExactArithmetic arithmetic;
  const std::optional<Rational> value = Parser(expression, arithmetic).Run();
  if (arithmetic.tooLarge) return {ExactOutcome::TooLarge, {}};
  if (!value) return {ExactOutcome::NoValue, {}};
  return {ExactOutcome::Value, *value};
}

std::optional<double> EvaluateExpression(QStringView expression) {
  DoubleArithmetic arithmetic;
  return Parser(expression, arithmetic).Run();
}

QString ValueText(QStringView expression) {
  const ExactResult exact = EvaluateExact(expression);
  switch (exact.outcome) {
    case ExactOutcome::Value: return FormatNumber(exact.value);
    case ExactOutcome::NoValue: return {};
    case ExactOutcome::TooLarge: break;
  }
  const std::optional<double> value = EvaluateExpression(expression);
  return value ? FormatNumber(*value) : QString();
}

QString FormatNumber(double value) {
  // Round to the significant digits first, so that 0.1+0.2 reads 0.3 and a value
  // that rounds up to the next power of ten gets that exponent.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::scientific, kSignificantDigits - 1);
  if (error != std::errc()) return {};
  const std::string text(buffer, end);  // "-d.dddddddddddddde+XX"
  const size_t ePos = text.find('e');
  if (ePos == std::string::npos) return {};
  const bool negative = text[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < ePos; ++i)
    if (text[i] != '.') digits.push_back(text[i]);
  return LayOut(negative, digits, std::stoi(text.substr(ePos + 1)));
}

QString FormatNumber(const Rational& value) {
  // Long division on the exact fraction: the digits up to one beyond the last
  // significant one, and whether anything is left after them. 128 bits hold every
  // step for any 64-bit numerator and denominator.
  using Wide = __int128;
  if (value.den <= 0) return {};
  if (value.num == 0) return QStringLiteral("0");
  const bool negative = value.num < 0;
  const Wide num = negative ? -Wide(value.num) : Wide(value.num);
  const Wide den = value.den;

  std::string digits;
  int exponent = 0;
  Wide rest = num % den;
  Wide whole = num / den;
  if (whole > 0) {
    for (; whole > 0; whole /= 10) digits.insert(digits.begin(), char('0' + int(whole % 10)));
    exponent = int(digits.size()) - 1;
  } else {
    exponent = -1;
    for (;;) {
      rest *= 10;
      const int digit = int(rest / den);
      rest %= den;
      if (digit != 0) {
        digits.push_back(char('0' + digit));
        break;
      }
      --exponent;
    }
  }
  const size_t kept = kSignificantDigits;
  while (digits.size() <= kept && rest != 0) {
    rest *= 10;
    digits.push_back(char('0' + int(rest / den)));
    rest %= den;
  }
  if (digits.size() > kept) {
    // Half to even, as the double form rounds a double that lies exactly halfway.
    const char next = digits[kept];
    bool beyond = rest != 0;
    for (size_t i = kept + 1; i < digits.size(); ++i) beyond = beyond || digits[i] != '0';
    const bool odd = (digits[kept - 1] - '0') % 2 == 1;
    digits.resize(kept);
    if (next > '5' || (next == '5' && (beyond || odd))) {
      size_t i = kept;
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
      } else {
        ++digits[i - 1];
      }
    }
  }
  return LayOut(negative, std::move(digits), exponent);
}
