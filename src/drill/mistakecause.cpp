/*
 * Guesses why a wrong answer was wrong, from the question text, the stored answer and what the
 * pupil typed. DiagnoseMistake picks a path by question type. Fractions compare the typed boxes
 * with the stored parts, and letter equations compare the numbers after a matching letter. Every
 * other type goes through DiagnoseNumber: it parses a two-number question, checks that the stored
 * answer fits it, and tries carry, borrow and wrong-sign checks before slips seen in the numbers
 * alone. A table maps each cause to a display name, a key and a hint, and None, absent from it,
 * yields empty strings.
 */
#include "drill/mistakecause.h"

#include "drill/columnwork.h"
#include "drill/judge.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "text/lines.h"
#include "text/textfunctions.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

using namespace columnwork;

namespace {

// A question of two numbers and one sign: 25＋17＝, 43－18＝（）, 6×3=, 2.5 ÷ 5 ＝
struct BinaryQuestion {
    Decimal a;
    QChar op;  // + - * /
    Decimal b;
};

// Maps full-width signs, brackets and digits to ASCII so the parse below works in one alphabet.
// Any other character passes through unchanged.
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
        // Drops blanks, control characters and the ideographic space before mapping, so "25 ＋ 17
        // ＝" becomes "25+17=".
        if (c.unicode() > 0x20 && c != QChar(0x3000))
            q += AsciiSign(c);
    }
    // Chops at most one trailing form of the equals sign, so "43-18=()" becomes "43-18" and the
    // rest is just the two operands.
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
    // Everything after the sign is one operand, so a question with a second sign parses only if
    // ParseDecimal accepts that whole tail.
    if (!a || !b || a->mantissa < 0 || b->mantissa < 0 || left.startsWith(QLatin1Char('-'))
        || right.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return BinaryQuestion{*a, q.at(at), *b};
}

// What the question's own sign gives, exactly; nullopt for a division that does not end.
std::optional<Decimal> Exact(const Decimal& a, QChar op, const Decimal& b)
{
    switch (op.unicode()) {
    case '+': return Add(a, b);
    case '-': return Subtract(a, b);
    case '*': return Multiply(a, b);
    default: return std::nullopt;  // division is checked by multiplying back
    }
}

// Division is checked by multiplying back: 2.5÷5 gives 0.5 because 0.5×5 equals 2.5. A zero
// divisor gives nothing. For the other signs Exact always returns a value, so the dereference
// holds.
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
    // Covers divisions such as 10÷3, whose written result times 3 does not multiply back to
    // exactly 10.
    return q.op == QLatin1Char('/') && shown && SameValue(*shown, answer);
}

// For multiplication, one factor must be a whole digit from 2 to 9; a factor such as 0.5 or 12 is
// left undiagnosed here.
bool DroppedCarry(const BinaryQuestion& q, const Decimal& typed)
{
    if (q.op == QLatin1Char('+'))
        return CarryForgotten(q.a, q.b, typed);
    if (q.op != QLatin1Char('*'))
        return false;
    // Only a one-digit factor is worked in a single row of columns.
    auto digitOf = [](const Decimal& d) {
        return d.scale == 0 && d.mantissa >= 2 && d.mantissa <= 9 ? int(d.mantissa) : 0;
    };
    if (const int digit = digitOf(q.b))
        return CarryForgottenInProduct(q.a, digit, typed);
    if (const int digit = digitOf(q.a))
        return CarryForgottenInProduct(q.b, digit, typed);
    return false;
}

// Tries each other sign on the same operands: 6×3 typed as 9 matches 6+3 and counts as a misread
// sign.
bool WrongOperation(const BinaryQuestion& q, const Decimal& typed)
{
    // With 0 or 1 the operations give each other's results (5×0 and 5＋0; 7×1 and 7÷1),
    // and 5×0 → 5 is a slip about zero, not a misread sign.
    const Decimal zero{0, 0};
    const Decimal one{1, 0};
    for (const Decimal& operand : {q.a, q.b}) {
        if (SameValue(operand, zero) || SameValue(operand, one))
            return false;
    }
    for (const char op : {'+', '-', '*', '/'}) {
        const QChar other = QLatin1Char(op);
        if (other == q.op)
            continue;
        if (other == QLatin1Char('-') && LessThan(q.a, q.b))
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
    if (TenFoldApart(answer, typed)) {
        const bool point = decimalsInQuestion || answerText.contains(QLatin1Char('.'))
                           || typedText.contains(QLatin1Char('.'));
        return point ? MistakeCause::DecimalPoint : MistakeCause::PlaceValue;
    }
    // Same-length texts that differ at exactly two positions, holding each other's digits there,
    // count as swapped digits: 42 typed as 24. Three differences, or a non-digit in a swapped
    // place, do not count.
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
    // Checked last, so a tenfold gap or a digit swap is named first when both fit.
    if (OneApart(answer, typed))
        return MistakeCause::OffByOne;
    return MistakeCause::None;
}

MistakeCause DiagnoseNumber(const QString& question, const QString& answerText, const QString& typedText,
                            bool fromQuestion)
{
    const auto answer = ParseDecimal(answerText);
    const auto typed = ParseDecimal(typedText);
    // No cause when either text fails to parse, or when the typed value equals the stored one.
    if (!answer || !typed || SameValue(*answer, *typed))
        return MistakeCause::None;
    bool decimals = false;
    // fromQuestion is false when the texts come from inside a fraction or a letter equation, where
    // the question text does not give these numbers; only number slips are tried then.
    if (fromQuestion) {
        const auto q = ParseBinaryQuestion(question);
        // The pupil worked it out right and the paper's answer is the slip: nothing to say.
        if (q && Gives(q->a, q->op, q->b, *typed))
            return MistakeCause::None;
        // Decimals in the question turn a tenfold gap into a decimal-point slip rather than a
        // place-value one.
        decimals = q && (q->a.scale > 0 || q->b.scale > 0);
        // The column and sign checks run only when the stored answer is what the question gives.
        // The first check that matches wins: carry, then borrow, then wrong operation.
        if (q && AnswerFitsQuestion(*q, question, *answer)) {
            if (DroppedCarry(*q, *typed))
                return MistakeCause::DroppedCarry;
            if (q->op == QLatin1Char('-') && BorrowSlipped(q->a, q->b, *typed))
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
    // Takes one or more Latin letters and everything after an ASCII or full-width equals sign. The
    // letters are uppercased so that x=5 and X=5 compare equal.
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
    // Different letters give no cause. The numbers are compared without the question, since its
    // text does not give them directly.
    if (a && t)
        return a->first == t->first ? DiagnoseNumber({}, a->second, t->second, false) : MistakeCause::None;
    if (!a && !t)
        return DiagnoseNumber({}, answer, typed, false);
    // A letter on only one side gives no cause.
    return MistakeCause::None;
}

MistakeCause DiagnoseFraction(const WrongAnswer& w)
{
    // Judging records a wrong fraction as numerator, CR CR, denominator.
    const qsizetype cut = w.typed.indexOf(QStringLiteral("\r\r"));
    // Without the CR CR separator the typed text was not recorded by fraction judging, so its
    // boxes cannot be recovered.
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
        // Exactly one filled box is read as the typed number. Two or more filled boxes give no
        // cause.
        return filled.size() == 1 ? DiagnoseNumber({}, parts.number, filled.first(), false) : MistakeCause::None;
    }

    const auto n = ParseDecimal(parts.numerator);
    const auto d = ParseDecimal(parts.denominator);
    const auto tn = ParseDecimal(e1);
    const auto td = ParseDecimal(e2);
    if (!n || !d || !tn || !td)
        return MistakeCause::None;
    // Both whole parts empty counts as the same. One empty and one filled counts as different.
    // Otherwise they are compared by value.
    const auto sameWhole = [&]() {
        if (parts.whole.isEmpty() || e3.isEmpty())
            return parts.whole.isEmpty() && e3.isEmpty();
        const auto a = ParseDecimal(parts.whole);
        const auto b = ParseDecimal(e3);
        return a && b && SameValue(*a, *b);
    };
    if (SameValue(*tn, *n) && SameValue(*td, *d))
        return sameWhole() ? MistakeCause::None : MistakeCause::WrongWholePart;
    // Requires a numerator different from the denominator, since 3/3 swapped is itself. The whole
    // part must still match.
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

// The order here is the order AllMistakeCauses returns. MistakeCauseFromKey reads the keys back,
// so changing one breaks that mapping for text already written with it.
constexpr CauseInfo kCauses[] = {
    {MistakeCause::DroppedCarry, u"进位错误", "carry", u"满十没有进位，或进位后忘了加上"},
    {MistakeCause::WrongBorrow, u"退位错误", "borrow", u"不够减时用大数减小数，或借位后前一位忘了减1"},
    {MistakeCause::WrongOperation, u"运算符号看错", "operation", u"按另一种运算算了，如把×当成＋"},
    {MistakeCause::DecimalPoint, u"小数点错位", "decimal_point", u"数字对了，小数点的位置错了"},
    {MistakeCause::PlaceValue, u"数位错误", "place_value", u"数字对了，多写或少写了0，差了10倍、100倍……"},
    {MistakeCause::SwappedDigits, u"数字颠倒", "swapped_digits", u"两个数字写反了，如42写成24"},
    {MistakeCause::OffByOne, u"差一", "off_by_one", u"结果多了1或少了1"},
    {MistakeCause::WrongWholePart, u"整数部分错误", "whole_part", u"分数部分对了，整数部分错了或漏写了"},
    {MistakeCause::SwappedFraction, u"分子分母颠倒", "swapped_fraction", u"分子和分母写反了"},
};

// Linear scan. None and any cause missing from the table give nullptr, which the callers turn into
// empty text.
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
    // An unparsable type string gives no cause.
    if (!type)
        return MistakeCause::None;
    if (IsFractionType(*type))
        return DiagnoseFraction(wrong);
    if (*type == int(QuestionType::LetterEquation))
        return DiagnoseLetterEquation(wrong);
    // All other types are trimmed and judged with the question text, so the column and sign checks
    // can run.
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

QString MistakeCauseLine(MistakeCause cause)
{
    const CauseInfo* info = Info(cause);
    if (!info)
        return {};
    // Formats the name followed by the hint in full-width brackets, after the cause label.
    return QStringLiteral("错因：%1（%2）").arg(QString::fromUtf16(info->name), QString::fromUtf16(info->hint));
}

QString MistakeCauseKey(MistakeCause cause)
{
    const CauseInfo* info = Info(cause);
    return info ? QString::fromLatin1(info->key) : QString();
}

// An unknown or empty key gives None.
MistakeCause MistakeCauseFromKey(const QString& key)
{
    for (const CauseInfo& info : kCauses) {
        if (key == QLatin1String(info.key))
            return info.cause;
    }
    return MistakeCause::None;
}
