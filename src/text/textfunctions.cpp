#include "text/textfunctions.h"

#include "text/evaluator.h"

#include <algorithm>
#include <array>

namespace {

struct Replacement {
  const char16_t* searched;
  const char16_t* replacement;
};

// Keyboard signs to the signs of school books; full-width digits, the full-width
// percent sign and the ideographic full stop back to ASCII.
constexpr std::array<Replacement, 22> kSymbolRows{{
    {u",", u"，"},
    {u":", u"∶"},
    {u"-", u"－"},
    {u"+", u"＋"},
    {u"=", u"＝"},
    {u"*", u"×"},
    {u"：", u"∶"},
    {u"/", u"÷"},
    {u"％", u"%"},
    {u">", u"＞"},
    {u"<", u"＜"},
    {u"１", u"1"},
    {u"２", u"2"},
    {u"３", u"3"},
    {u"４", u"4"},
    {u"５", u"5"},
    {u"６", u"6"},
    {u"７", u"7"},
    {u"８", u"8"},
    {u"９", u"9"},
    {u"０", u"0"},
    {u"。", u"."},
}};

// Turns a stored question into an expression the evaluator reads. The order matters:
// brackets become ASCII before "=()" is dropped, so 8＋5＝（） loses its answer brackets.
constexpr std::array<Replacement, 23> kPreparationRows{{
    {u" ", u""},
    {u"　", u""},
    {u"（", u"("},
    {u"）", u")"},
    {u"＝", u"="},
    {u"=()", u""},
    {u"=", u""},
    {u"－", u"-"},
    {u"＋", u"+"},
    {u"×", u"*"},
    {u"÷", u"/"},
    {u"％", u"%"},
    {u"１", u"1"},
    {u"２", u"2"},
    {u"３", u"3"},
    {u"４", u"4"},
    {u"５", u"5"},
    {u"６", u"6"},
    {u"７", u"7"},
    {u"８", u"8"},
    {u"９", u"9"},
    {u"０", u"0"},
    {u"。", u"."},
}};

template <size_t N>
QString ApplyRows(QString text, const std::array<Replacement, N>& rows, int rounds) {
  for (const Replacement& row : rows)
    text = ReplaceRepeated(text, QString::fromUtf16(row.searched),
                           QString::fromUtf16(row.replacement), rounds);
  return text;
}

}  // namespace

// Every round replaces the first occurrence counted from the start of the working text.
// Instead of searching from the start again, each round resumes just far enough back that
// an occurrence formed across the last replacement's edges is still found: nothing further
// left can be new, since the text left of the last occurrence held none. The text is built
// once into `out` (the working text up to about the last replacement) while `from` walks
// the rest of the original, so the original text is searched and copied once whatever the
// round limit, and the result is the one the round-by-round search gives.
QString ReplaceRepeated(const QString& text, const QString& searched, const QString& replacement,
                        int rounds) {
  if (searched.isEmpty() || rounds <= 0) return text;
  const qsizetype n = searched.size();
  const qsizetype first = text.indexOf(searched);
  if (first < 0) return text;

  QString out;
  out.reserve(text.size() + replacement.size());
  out.append(QStringView(text).left(first));
  out.append(replacement);
  qsizetype from = first + n;  // the rest of the working text is text.mid(from)
  qsizetype resume = std::max<qsizetype>(0, first - n + 1);  // earliest possible next start

  for (int round = 1; round < rounds; ++round) {
    // An occurrence starting inside `out` from `resume` on, possibly running into the rest.
    const qsizetype tailLength = out.size() - resume;
    QString window = out.mid(resume);
    window.append(QStringView(text).mid(from, n - 1));
    const qsizetype inWindow = window.indexOf(searched);
    if (inWindow >= 0 && inWindow < tailLength) {
      const qsizetype start = resume + inWindow;
      const qsizetype inOut = out.size() - start;  // characters from `start` to the end of `out`
      if (inOut >= n) {
        out.replace(start, n, replacement);
      } else {
        out.truncate(start);
        from += n - inOut;
        out.append(replacement);
      }
      resume = std::max<qsizetype>(0, start - n + 1);
      continue;
    }
    const qsizetype next = text.indexOf(searched, from);
    if (next < 0) break;
    const qsizetype start = out.size() + (next - from);
    out.append(QStringView(text).mid(from, next - from));
    out.append(replacement);
    from = next + n;
    resume = std::max<qsizetype>(0, start - n + 1);
  }
  out.append(QStringView(text).mid(from));
  return out;
}

QString NormaliseSymbols(const QString& text) {
  return ApplyRows(text, kSymbolRows, kEditorRounds);
}

QString EvalArithmetic(const QString& text, int rounds) {
  const QString prepared = ApplyRows(text, kPreparationRows, rounds);
  return ValueText(prepared);
}
