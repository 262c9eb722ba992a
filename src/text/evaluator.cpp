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

// Recursive descent over the expression. Recursion happens only at brackets, whose depth
// is bounded, and every loop moves forward, so any input costs linear time and a small,
// fixed stack.
class Parser {
 public:
  explicit Parser(QStringView text) : text_(text) {}

  std::optional<double> Run() {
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

  static std::optional<double> Checked(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }

  std::optional<double> Sum() {
    auto left = Product();
    if (!left) return std::nullopt;
    for (QChar op = Next(); op == u'+' || op == u'-'; op = Next()) {
      ++pos_;
      auto right = Product();
      if (!right) return std::nullopt;
      left = Checked(op == u'+' ? *left + *right : *left - *right);
      if (!left) return std::nullopt;
    }
    return left;
  }

  std::optional<double> Product() {
    auto left = Signed();
    if (!left) return std::nullopt;
    for (QChar op = Next(); op == u'*' || op == u'/'; op = Next()) {
      ++pos_;
      auto right = Signed();
      if (!right) return std::nullopt;
      if (op == u'/' && *right == 0.0) return std::nullopt;
      left = Checked(op == u'*' ? *left * *right : *left / *right);
      if (!left) return std::nullopt;
    }
    return left;
  }

  // Any run of unary signs, then a number or a bracket.
  std::optional<double> Signed() {
    bool negative = false;
    for (QChar c = Next(); c == u'+' || c == u'-'; c = Next()) {
      if (c == u'-') negative = !negative;
      ++pos_;
    }
    auto value = Primary();
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
  }

  std::optional<double> Primary() {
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

  std::optional<double> Number() {
    const qsizetype start = pos_;
    qsizetype digits = 0;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++digits;
    if (pos_ < text_.size() && text_[pos_] == u'.') {
      ++pos_;
      while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_, ++digits;
    }
    if (digits == 0) return std::nullopt;
    std::string ascii;
    ascii.reserve(static_cast<size_t>(pos_ - start));
    for (qsizetype i = start; i < pos_; ++i) ascii.push_back(static_cast<char>(text_[i].unicode()));
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return Checked(value);
  }

  QStringView text_;
  qsizetype pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<double> EvaluateExpression(QStringView expression) {
  return Parser(expression).Run();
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
  const int exponent = std::stoi(text.substr(ePos + 1));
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
