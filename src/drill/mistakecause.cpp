#include "drill/mistakecause.h"

#include "drill/judge.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "text/textfunctions.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

// Exact decimal numbers as the pupil and the paper write them. Numbers of more than
// kMaxDigits digits are not read: they are no primary-school answers, and the exact
// arithmetic below stays inside 128 bits.
using Int = __int128;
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

struct Decimal {
    Int mantissa = 0;  // value = mantissa / 10^scale
    int scale = 0;
};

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

bool SameValue(const Decimal& a, const Decimal& b)
{
    return ToCanonical(a) == ToCanonical(b);
}

// "42", "-3", "2.5", ".5", "5." — ASCII digits only: a full-width digit is a different
// answer to the judging and is no slip of arithmetic.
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

Int Aligned(const Decimal& d, int scale)
{
    return d.mantissa * Pow10(scale - d.scale);
}

Decimal Add(const Decimal& a, const Decimal& b, int sign)
{
    const int s = std::max(a.scale, b.scale);
    return {Aligned(a, s) + sign * Aligned(b, s), s};
}

Decimal Multiply(const Decimal& a, const Decimal& b)
{
    return {a.mantissa * b.mantissa, a.scale + b.scale};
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

// A question of two numbers and one sign: 25＋17＝, 43－18＝（）, 6×3=, 2.5 ÷ 5 ＝
struct BinaryQuestion {
    Decimal a;
    QChar op;  // + - * /
    Decimal b;
};

QChar AsciiSign(QChar c)
{
    switch (c.unicode()) {
    case u'＋': return QLatin1Char('+');
    case u'－': return QLatin1Char('-');
    case u'×': return QLatin1Char('*');
    case u'÷': return QLatin1Char('/');
    case u'＝': return QLatin1Char('=');
    case u'（': return QLatin1Char('(');
    case u'）': return QLatin1Char(')');
    case u'？': return QLatin1Char('?');
    default: break;
    }
    if (c.unicode() >= u'０' && c.unicode() <= u'９')
        return QChar(c.unicode() - u'０' + '0');
    return c;
}

std::optional<BinaryQuestion> ParseBinaryQuestion(const QString& question)
{
    QString q;
    for (QChar c : question) {
        if (c.unicode() > 0x20 && c != QChar(0x3000))
            q += AsciiSign(c);
    }
    for (const char* tail : {"=()", "=?", "="}) {
        if (q.endsWith(QLatin1String(tail))) {
            q.chop(qsizetype(qstrlen(tail)));
            break;
        }
    }
    // The sign is the first + - * / after the first character (a leading "-" belongs to
    // no primary-school question and fails below).
    qsizetype at = -1;
    for (qsizetype i = 1; i < q.size(); ++i) {
        if (QStringLiteral("+-*/").contains(q.at(i))) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return std::nullopt;
    const QString left = q.left(at);
    const QString right = q.mid(at + 1);
    const auto a = ParseDecimal(left);
    const auto b = ParseDecimal(right);
    if (!a || !b || a->mantissa < 0 || b->mantissa < 0 || left.startsWith(QLatin1Char('-'))
        || right.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return BinaryQuestion{*a, q.at(at), *b};
}

// What the question's own sign gives, exactly; nullopt for a division that does not end.
std::optional<Decimal> Exact(const Decimal& a, QChar op, const Decimal& b)
{
    switch (op.unicode()) {
    case '+': return Add(a, b, 1);
    case '-': return Add(a, b, -1);
    case '*': return Multiply(a, b);
    default: return std::nullopt;  // division is checked by multiplying back
    }
}

bool Gives(const Decimal& a, QChar op, const Decimal& b, const Decimal& result)
{
    if (op == QLatin1Char('/'))
        return b.mantissa != 0 && SameValue(Multiply(result, b), a);
    return SameValue(*Exact(a, op, b), result);
}

// A stored answer that is not what the question gives (a slip in the paper) tells us
// nothing about the pupil's working.
bool AnswerFitsQuestion(const BinaryQuestion& q, const QString& question, const Decimal& answer)
{
    if (Gives(q.a, q.op, q.b, answer))
        return true;
    // A division that does not end is stored as the evaluator writes it.
    const auto shown = ParseDecimal(EvalArithmetic(question, kTestRoomRounds));
    return q.op == QLatin1Char('/') && shown && SameValue(*shown, answer);
}

bool DroppedCarry(const BinaryQuestion& q, const Decimal& typed)
{
    if (q.op == QLatin1Char('+')) {
        const int s = std::max(q.a.scale, q.b.scale);
        const auto target = AsUnits(typed, s);
        if (!target)
            return false;
        std::vector<int> top = Digits(Aligned(q.a, s));
        std::vector<int> bottom = Digits(Aligned(q.b, s));
        if (bottom.size() > top.size())
            std::swap(top, bottom);
        return top.size() <= kMaxColumns && CarrySlipGives(top, bottom, 0, *target);
    }
    if (q.op == QLatin1Char('*')) {
        // Only a one-digit factor is worked in a single row of columns.
        const bool aDigit = q.a.scale == 0 && q.a.mantissa >= 2 && q.a.mantissa <= 9;
        const bool bDigit = q.b.scale == 0 && q.b.mantissa >= 2 && q.b.mantissa <= 9;
        if (!aDigit && !bDigit)
            return false;
        const Decimal& other = bDigit ? q.a : q.b;
        const int digit = int(bDigit ? q.b.mantissa : q.a.mantissa);
        const auto target = AsUnits(typed, other.scale);
        const std::vector<int> top = Digits(other.mantissa);
        return target && top.size() <= kMaxColumns && CarrySlipGives(top, {}, digit, *target);
    }
    return false;
}

bool WrongBorrow(const BinaryQuestion& q, const Decimal& typed)
{
    if (q.op != QLatin1Char('-'))
        return false;
    const int s = std::max(q.a.scale, q.b.scale);
    const Int top = Aligned(q.a, s);
    const Int bottom = Aligned(q.b, s);
    const auto target = AsUnits(typed, s);
    if (!target || top < bottom)
        return false;
    const std::vector<int> topDigits = Digits(top);
    return topDigits.size() <= kMaxColumns && BorrowSlipGives(topDigits, Digits(bottom), *target);
}

bool WrongOperation(const BinaryQuestion& q, const Decimal& typed)
{
    for (const char op : {'+', '-', '*', '/'}) {
        const QChar other = QLatin1Char(op);
        if (other == q.op)
            continue;
        if (other == QLatin1Char('-') && q.a.mantissa * Pow10(q.b.scale) < q.b.mantissa * Pow10(q.a.scale))
            continue;  // a negative difference is no primary-school slip
        if (Gives(q.a, other, q.b, typed))
            return true;
    }
    return false;
}

// Slips that show in the numbers alone, whatever the question. A factor of ten is the
// decimal point's slip where a decimal point is in play (2.5×4 → 1), else a place value's.
MistakeCause NumberSlip(const QString& answerText, const Decimal& answer, const QString& typedText,
                        const Decimal& typed, bool decimalsInQuestion)
{
    const Canonical c = ToCanonical(answer);
    const Canonical t = ToCanonical(typed);
    if (c.digits != 0 && c.digits == t.digits && c.exponent != t.exponent
        && std::abs(c.exponent - t.exponent) <= kMaxShift) {
        const bool point = decimalsInQuestion || answerText.contains(QLatin1Char('.'))
                           || typedText.contains(QLatin1Char('.'));
        return point ? MistakeCause::DecimalPoint : MistakeCause::PlaceValue;
    }
    if (answerText.size() == typedText.size()) {
        QList<qsizetype> differ;
        for (qsizetype i = 0; i < answerText.size(); ++i) {
            if (answerText.at(i) != typedText.at(i))
                differ.append(i);
        }
        if (differ.size() == 2 && answerText.at(differ[0]).isDigit() && answerText.at(differ[1]).isDigit()
            && answerText.at(differ[0]) == typedText.at(differ[1])
            && answerText.at(differ[1]) == typedText.at(differ[0]))
            return MistakeCause::SwappedDigits;
    }
    const int s = std::max(answer.scale, typed.scale);
    const Int diff = Aligned(typed, s) - Aligned(answer, s);
    if (diff == Pow10(s) || diff == -Pow10(s))
        return MistakeCause::OffByOne;
    return MistakeCause::None;
}

MistakeCause DiagnoseNumber(const QString& question, const QString& answerText, const QString& typedText,
                            bool fromQuestion)
{
    const auto answer = ParseDecimal(answerText);
    const auto typed = ParseDecimal(typedText);
    if (!answer || !typed || SameValue(*answer, *typed))
        return MistakeCause::None;
    bool decimals = false;
    if (fromQuestion) {
        const auto q = ParseBinaryQuestion(question);
        // The pupil worked it out right and the paper's answer is the slip: nothing to say.
        if (q && Gives(q->a, q->op, q->b, *typed))
            return MistakeCause::None;
        decimals = q && (q->a.scale > 0 || q->b.scale > 0);
        if (q && AnswerFitsQuestion(*q, question, *answer)) {
            if (DroppedCarry(*q, *typed))
                return MistakeCause::DroppedCarry;
            if (WrongBorrow(*q, *typed))
                return MistakeCause::WrongBorrow;
            if (WrongOperation(*q, *typed))
                return MistakeCause::WrongOperation;
        }
    }
    return NumberSlip(answerText, *answer, typedText, *typed, decimals);
}

// "X=5" read as its letter and number; the number alone when there is no letter.
std::optional<std::pair<QString, QString>> LetterAndNumber(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z]+)\\s*[=＝]\\s*(\\S+)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return std::pair{m.captured(1).toUpper(), m.captured(2)};
}

MistakeCause DiagnoseLetterEquation(const WrongAnswer& w)
{
    const QString answer = TrimBlanks(w.answer);
    const QString typed = TrimBlanks(w.typed);
    const auto a = LetterAndNumber(answer);
    const auto t = LetterAndNumber(typed);
    if (a && t)
        return a->first == t->first ? DiagnoseNumber({}, a->second, t->second, false) : MistakeCause::None;
    if (!a && !t)
        return DiagnoseNumber({}, answer, typed, false);
    return MistakeCause::None;
}

MistakeCause DiagnoseFraction(const WrongAnswer& w)
{
    // Judging records a wrong fraction as numerator, CR CR, denominator.
    const qsizetype cut = w.typed.indexOf(QStringLiteral("\r\r"));
    if (cut < 0)
        return MistakeCause::None;
    const QString e1 = TrimBlanks(w.typed.left(cut));
    const QString e2 = TrimBlanks(w.typed.mid(cut + 2));
    const QString e3 = TrimBlanks(w.typedWhole);
    const FractionParts parts = SplitFractionAnswer(w.answer);

    if (!parts.isFraction) {
        // A single number: read whatever one box holds it.
        const QStringList filled = [&] {
            QStringList f;
            for (const QString& box : {e1, e2, e3}) {
                if (!box.isEmpty())
                    f.append(box);
            }
            return f;
        }();
        return filled.size() == 1 ? DiagnoseNumber({}, parts.number, filled.first(), false) : MistakeCause::None;
    }

    const auto n = ParseDecimal(parts.numerator);
    const auto d = ParseDecimal(parts.denominator);
    const auto tn = ParseDecimal(e1);
    const auto td = ParseDecimal(e2);
    if (!n || !d || !tn || !td)
        return MistakeCause::None;
    const auto sameWhole = [&]() {
        if (parts.whole.isEmpty() || e3.isEmpty())
            return parts.whole.isEmpty() && e3.isEmpty();
        const auto a = ParseDecimal(parts.whole);
        const auto b = ParseDecimal(e3);
        return a && b && SameValue(*a, *b);
    };
    if (SameValue(*tn, *n) && SameValue(*td, *d))
        return sameWhole() ? MistakeCause::None : MistakeCause::WrongWholePart;
    if (SameValue(*tn, *d) && SameValue(*td, *n) && !SameValue(*n, *d) && sameWhole())
        return MistakeCause::SwappedFraction;
    return MistakeCause::None;
}

struct CauseInfo {
    MistakeCause cause;
    const char16_t* name;
    const char* key;
    const char16_t* hint;
};

constexpr CauseInfo kCauses[] = {
    {MistakeCause::DroppedCarry, u"进位错误", "carry", u"满十没有进位，或进位后忘了加上"},
    {MistakeCause::WrongBorrow, u"退位错误", "borrow", u"不够减时用大数减小数，或借位后前一位忘了减1"},
    {MistakeCause::WrongOperation, u"运算符号看错", "operation", u"按另一种运算算了（如把×当成＋）"},
    {MistakeCause::DecimalPoint, u"小数点错位", "decimal_point", u"数字对了，小数点的位置错了"},
    {MistakeCause::PlaceValue, u"数位错误", "place_value", u"数字对了，多写或少写了0（差10倍、100倍……）"},
    {MistakeCause::SwappedDigits, u"数字颠倒", "swapped_digits", u"两个数字写反了（如42写成24）"},
    {MistakeCause::OffByOne, u"差1", "off_by_one", u"结果多了1或少了1"},
    {MistakeCause::WrongWholePart, u"整数部分错误", "whole_part", u"分数部分对了，整数部分错了或漏写了"},
    {MistakeCause::SwappedFraction, u"分子分母颠倒", "swapped_fraction", u"分子和分母写反了"},
};

const CauseInfo* Info(MistakeCause cause)
{
    for (const CauseInfo& info : kCauses) {
        if (info.cause == cause)
            return &info;
    }
    return nullptr;
}

} // namespace

MistakeCause DiagnoseMistake(const WrongAnswer& wrong)
{
    const std::optional<int> type = ParseQuestionType(wrong.type);
    if (!type)
        return MistakeCause::None;
    if (*type == kFractionType)
        return DiagnoseFraction(wrong);
    if (*type == int(QuestionType::LetterEquation))
        return DiagnoseLetterEquation(wrong);
    return DiagnoseNumber(wrong.question, TrimBlanks(wrong.answer), TrimBlanks(wrong.typed), true);
}

QList<MistakeCause> AllMistakeCauses()
{
    QList<MistakeCause> all;
    for (const CauseInfo& info : kCauses)
        all.append(info.cause);
    return all;
}

QString MistakeCauseName(MistakeCause cause)
{
    const CauseInfo* info = Info(cause);
    return info ? QString::fromUtf16(info->name) : QString();
}

QString MistakeCauseHint(MistakeCause cause)
{
    const CauseInfo* info = Info(cause);
    return info ? QString::fromUtf16(info->hint) : QString();
}

QString MistakeCauseKey(MistakeCause cause)
{
    const CauseInfo* info = Info(cause);
    return info ? QString::fromLatin1(info->key) : QString();
}

MistakeCause MistakeCauseFromKey(const QString& key)
{
    for (const CauseInfo& info : kCauses) {
        if (key == QLatin1String(info.key))
            return info.cause;
    }
    return MistakeCause::None;
}
