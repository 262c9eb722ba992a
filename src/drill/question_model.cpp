/*
 * Works the generator's questions in exact rationals. Work turns an arithmetic or fraction
 * question into one or two Steps in the order a pupil works them. AnswerValue, AnswerText,
 * Carries, IsTrivial and KeyOf read that working rather than parsing any text. QuestionText
 * renders each variant through its own helper. KeyOf packs a question's family, size, operators
 * and encoded numbers into a QuestionKey, so that the swapped operands of a commutative step give
 * equal keys.
 */
#include "drill/question_model.h"

#include "drill/fraction_question.h"
#include "store/fraction.h"
#include "text/evaluator.h"

#include <algorithm>

namespace {

// Merges several lambdas into one visitor for std::visit; the deduction guide below lets
// Overloaded{...} be written without template arguments.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A step fails when Apply gives no value or the result is negative, so 3−5 invalidates the whole
// question; a result of zero is allowed.
std::optional<Step> MakeStep(Op op, const Rational& left, const Rational& right)
{
    const std::optional<Rational> result = Apply(op, left, right);
    if (!result || result->num < 0)
        return std::nullopt;
    return Step{op, left, right, *result};
}

// With firstTwo, the first two numbers form the inner step and its result is the outer step's left
// operand. Otherwise the last two form it and the result stands on the right. For example, 2×(3+4)
// works 3+4=7 and then 2×7=14, with firstAt 1.
template <typename Value>
std::optional<Working> WorkThree(const std::array<Value, 3>& v, const std::array<Op, 2>& ops, bool firstTwo)
{
    Working w;
    w.count = 2;
    if (firstTwo) {
        const auto inner = MakeStep(ops[0], v[0], v[1]);
        if (!inner)
            return std::nullopt;
        const auto outer = MakeStep(ops[1], inner->result, v[2]);
        if (!outer)
            return std::nullopt;
        w.steps = {*inner, *outer};
        w.firstAt = 0;
        w.resultSide = 0;
    } else {
        const auto inner = MakeStep(ops[1], v[1], v[2]);
        if (!inner)
            return std::nullopt;
        const auto outer = MakeStep(ops[0], v[0], inner->result);
        if (!outer)
            return std::nullopt;
        w.steps = {*inner, *outer};
        w.firstAt = 1;
        w.resultSide = 1;
    }
    return w;
}

QString Number(qint64 n)
{
    return QString::number(n);
}

bool IsZero(const Rational& r)
{
    return r.num == 0;
}

bool IsOne(const Rational& r)
{
    return r.num == 1 && r.den == 1;
}

// Subtraction checks right zero and a−a but not a left zero: 0−a with a above 0 is already
// rejected as negative, and 0−0 is caught by the right zero.
bool TrivialStep(const Step& s)
{
    switch (s.op) {
    case Op::Add: return IsZero(s.left) || IsZero(s.right);
    case Op::Sub: return IsZero(s.right) || s.left == s.right;
    case Op::Mul: return IsZero(s.left) || IsZero(s.right) || IsOne(s.left) || IsOne(s.right);
    case Op::Div: return IsZero(s.left) || IsOne(s.right) || s.left == s.right;
    }
    return false;
}

// Packs a decimal into one number. Units 25 with 1 place gives 25×16+1×2 = 402, or 403 when it is
// the blank. Codes stay distinct only while places is at most 7.
qint64 Encode(const Decimal& d, bool blank)
{
    return d.units * 16 + d.places * 2 + (blank ? 1 : 0);
}

// Numbers of a fraction question are small; larger ones read from a paper only risk
// two questions being taken for one, so the packing may wrap.
qint64 Encode(const FractionNumber& n)
{
    // Each part gets six decimal digits: 2 1/3 packs to 2×10^12 + 1×10^6 + 3 = 2000001000003.
    return qint64(quint64(n.whole) * 1'000'000'000'000ULL + quint64(n.num) * 1'000'000ULL + quint64(n.den));
}

// A key over two or three encoded numbers: a commutative step's two numbers are put in
// order, and the side of a commutative second step does not count.
template <typename Codes>
QuestionKey StructuredKey(qint64 family, int size, const std::array<Op, 2>& ops, Codes codes,
                          std::optional<Working> working)
{
    // v[0] separates the families KeyOf passes (1 arithmetic, 2 fraction) and v[1] the size, so
    // keys of different shapes never match; unused slots stay zero.
    QuestionKey key;
    key.v[0] = family;
    key.v[1] = size;
    if (size == 1) {
        key.v[2] = codes[0];
        return key;
    }
    if (size == 2) {
        qint64 a = codes[0], b = codes[1];
        // 3+5 and 5+3 both give a=3 and b=5, while for 5−3 the order is kept.
        if (IsCommutative(ops[0]) && b < a)
            std::swap(a, b);
        key.v[2] = qint64(ops[0]);
        key.v[3] = a;
        key.v[4] = b;
        return key;
    }
    // When the working failed, firstAt is taken as 0. The inner pair goes in v[5] and v[6], sorted
    // when its operator commutes, and the remaining number in v[7].
    const int firstAt = working ? working->firstAt : 0;
    const Op innerOp = firstAt == 0 ? ops[0] : ops[1];
    const Op outerOp = firstAt == 0 ? ops[1] : ops[0];
    qint64 a = codes[firstAt], b = codes[firstAt + 1];
    const qint64 c = firstAt == 0 ? codes[2] : codes[0];
    if (IsCommutative(innerOp) && b < a)
        std::swap(a, b);
    key.v[2] = qint64(innerOp);
    key.v[3] = qint64(outerOp);
    // The outer side counts only when the outer operator does not commute. So 2×(3+4) and (3+4)×2
    // both store 0 here with a=3, b=4 and c=2, and they share a key.
    key.v[4] = IsCommutative(outerOp) ? 0 : firstAt + 1;
    key.v[5] = a;
    key.v[6] = b;
    key.v[7] = c;
    return key;
}

FractionTerm TermOf(const FractionNumber& n)
{
    // A fraction leaves the whole part empty when it is 0, so 1/2 is not drawn with a leading 0.
    if (!n.isFraction())
        return {Number(n.whole), QString(), QString()};
    return {n.whole > 0 ? Number(n.whole) : QString(), Number(n.num), Number(n.den)};
}

QString Coefficient(qint64 a)
{
    // A coefficient of 1 is not written, so 1x shows as x.
    return a == 1 ? QString() : Number(a);
}

QString ArithmeticText(const ArithmeticQuestion& q)
{
    // The blank position prints blankText, since its number is the answer.
    auto number = [&q](int i) { return i == q.blank ? q.blankText : DecimalText(q.numbers[i]); };
    QString text;
    if (q.size == 2) {
        text = number(0) + OpSign(q.ops[0]) + number(1);
    } else if (q.brackets == Brackets::First) {
        text = q.open + number(0) + OpSign(q.ops[0]) + number(1) + q.close + OpSign(q.ops[1]) + number(2);
    } else if (q.brackets == Brackets::Last) {
        text = number(0) + OpSign(q.ops[0]) + q.open + number(1) + OpSign(q.ops[1]) + number(2) + q.close;
    } else {
        text = number(0) + OpSign(q.ops[0]) + number(1) + OpSign(q.ops[1]) + number(2);
    }
    text += q.equals;
    // A missing-operand question shows its result after the equals sign. If the working fails or
    // ToDecimal gives no value, nothing is appended.
    if (q.blank >= 0) {
        const std::optional<Working> w = Work(q);
        const std::optional<Decimal> shown = w ? ToDecimal(w->last().result) : std::nullopt;
        text += shown ? DecimalText(*shown) : QString();
    }
    return text;
}

QString LetterText(const LetterEquation& q)
{
    const QString x(q.letter);
    const QString a = Coefficient(q.a);
    const QString b = Number(q.b);
    const QString plus(OpSign(Op::Add)), minus(OpSign(Op::Sub)), divide(OpSign(Op::Div));
    QString left;
    switch (q.form) {
    case EquationForm::XPlusB: left = x + plus + b; break;
    case EquationForm::BPlusX: left = b + plus + x; break;
    case EquationForm::XMinusB: left = x + minus + b; break;
    case EquationForm::BMinusX: left = b + minus + x; break;
    case EquationForm::AX: left = a + x; break;
    // The divisor is written with Number rather than Coefficient, so ÷1 would still show its 1.
    case EquationForm::XDivA: left = x + divide + Number(q.a); break;
    case EquationForm::AXPlusB: left = a + x + plus + b; break;
    case EquationForm::AXMinusB: left = a + x + minus + b; break;
    }
    // c is computed from x, so an equation whose c would be fractional or negative is written with
    // nothing after the equals sign.
    const std::optional<qint64> c = RightSide(q);
    return left + QChar(0xFF1D) + (c ? Number(*c) : QString());
}

} // namespace

bool WorksFirstTwoFirst(Brackets brackets, Op first, Op second)
{
    if (brackets == Brackets::First)
        return true;
    if (brackets == Brackets::Last)
        return false;
    // Without brackets the first two go first unless the second operator has higher precedence, so
    // operators of equal precedence work left to right.
    return Precedence(second) <= Precedence(first);
}

bool UsesCoefficient(EquationForm form)
{
    return form == EquationForm::AX || form == EquationForm::XDivA || form == EquationForm::AXPlusB
        || form == EquationForm::AXMinusB;
}

bool UsesConstant(EquationForm form)
{
    return form != EquationForm::AX && form != EquationForm::XDivA;
}

std::optional<Working> Work(const ArithmeticQuestion& q)
{
    std::array<Rational, 3> v;
    // Only the first size entries are converted; for two numbers the third stays default and is
    // never read.
    for (int i = 0; i < q.size; ++i)
        v[i] = ValueOf(q.numbers[i]);
    if (q.size == 2) {
        const auto step = MakeStep(q.ops[0], v[0], v[1]);
        if (!step)
            return std::nullopt;
        Working w;
        w.count = 1;
        w.steps[0] = *step;
        return w;
    }
    return WorkThree(v, q.ops, WorksFirstTwoFirst(q.brackets, q.ops[0], q.ops[1]));
}

Rational ValueOf(const FractionNumber& n)
{
    if (!n.isFraction())
        return Integer(n.whole);
    // A mixed number read from a paper may be too large for 64 bits; it then has no
    // value, like one beyond kRationalLimit.
    qint64 units = 0;
    // units becomes whole×den+num, so 2 1/3 gives 7 over 3.
    if (__builtin_mul_overflow(n.whole, n.den, &units) || __builtin_add_overflow(units, n.num, &units))
        return Rational{};
    const std::optional<Rational> r = MakeRational(units, n.den);
    return r ? *r : Rational{};
}

std::optional<Working> Work(const FractionArithmetic& q)
{
    std::array<Rational, 3> v;
    for (int i = 0; i < q.size; ++i)
        v[i] = ValueOf(q.terms[i]);
    Working w;
    // A single term is recorded as an Add of zero so that last() yields the term's own value.
    if (q.size == 1) {
        w.count = 1;
        w.steps[0] = Step{Op::Add, v[0], Integer(0), v[0]};
        return w;
    }
    if (q.size == 2) {
        const auto step = MakeStep(q.ops[0], v[0], v[1]);
        if (!step)
            return std::nullopt;
        w.count = 1;
        w.steps[0] = *step;
        return w;
    }
    // Fraction questions carry no brackets, so the order follows precedence alone.
    return WorkThree(v, q.ops, WorksFirstTwoFirst(Brackets::None, q.ops[0], q.ops[1]));
}

std::optional<qint64> RightSide(const LetterEquation& q)
{
    qint64 c = 0;
    switch (q.form) {
    case EquationForm::XPlusB:
    case EquationForm::BPlusX: c = q.x + q.b; break;
    case EquationForm::XMinusB: c = q.x - q.b; break;
    case EquationForm::BMinusX: c = q.b - q.x; break;
    case EquationForm::AX: c = q.a * q.x; break;
    case EquationForm::XDivA:
        // x÷a=c needs a to divide x exactly; x=7 with a=2 has no right side.
        if (q.a == 0 || q.x % q.a != 0)
            return std::nullopt;
        c = q.x / q.a;
        break;
    case EquationForm::AXPlusB: c = q.a * q.x + q.b; break;
    case EquationForm::AXMinusB: c = q.a * q.x - q.b; break;
    }
    // Any form whose c is negative, such as b−x with b=5 and x=9, has no right side.
    if (c < 0)
        return std::nullopt;
    return c;
}

QuestionType TypeOf(const Question& q)
{
    return std::visit(Overloaded{[](const ArithmeticQuestion&) { return QuestionType::General; },
                                 [](const FractionArithmetic&) { return QuestionType::Fraction; },
                                 [](const LetterEquation&) { return QuestionType::LetterEquation; }},
                      q);
}

QString QuestionText(const Question& q)
{
    return std::visit(Overloaded{[](const ArithmeticQuestion& a) { return ArithmeticText(a); },
                                 [](const FractionArithmetic& f) {
                                     // One sign is appended before each term after the first,
                                     // keeping terms and operators paired for
                                     // FormatFractionQuestion.
                                     FractionQuestion drawn;
                                     for (int i = 0; i < f.size; ++i) {
                                         drawn.terms.append(TermOf(f.terms[i]));
                                         if (i > 0)
                                             drawn.operators.append(OpSign(f.ops[i - 1]));
                                     }
                                     return FormatFractionQuestion(drawn);
                                 },
                                 [](const LetterEquation& l) { return LetterText(l); }},
                      q);
}

std::optional<Rational> AnswerValue(const Question& q)
{
    return std::visit(Overloaded{[](const ArithmeticQuestion& a) -> std::optional<Rational> {
                                     const std::optional<Working> w = Work(a);
                                     if (!w)
                                         return std::nullopt;
                                     // The blank's number is the answer, but the full equation
                                     // must still work, so a blank question whose working fails
                                     // has no answer.
                                     return a.blank >= 0 ? ValueOf(a.numbers[a.blank]) : w->last().result;
                                 },
                                 [](const FractionArithmetic& f) -> std::optional<Rational> {
                                     const std::optional<Working> w = Work(f);
                                     if (!w)
                                         return std::nullopt;
                                     return w->last().result;
                                 },
                                 [](const LetterEquation& l) -> std::optional<Rational> {
                                     if (!RightSide(l))
                                         return std::nullopt;
                                     // RightSide only decides whether the equation is valid; the
                                     // answer is x itself.
                                     return Integer(l.x);
                                 }},
                      q);
}

QString FractionAnswerText(const Rational& value)
{
    if (value.isInteger())
        return Number(value.num);
    // Integer division splits off the whole part: 7/3 gives whole 2 and 1 over 3. A whole part of
    // 0 is left blank, and a failed layout gives an empty string.
    const qint64 whole = value.num / value.den;
    const std::optional<QString> drawn =
        ComposeFractionAnswer(whole > 0 ? Number(whole) : QString(), Number(value.num % value.den), Number(value.den));
    return drawn.value_or(QString());
}

QString AnswerText(const Question& q)
{
    const std::optional<Rational> value = AnswerValue(q);
    if (!value)
        return QString();
    // Each type writes the same value its own way; a letter equation puts answerPrefix before the
    // numerator, which is x.
    return std::visit(Overloaded{[&value](const ArithmeticQuestion&) {
                                     if (const std::optional<Decimal> d = ToDecimal(*value, 15))
                                         return DecimalText(*d);
                                     // A value like 10/3: as the evaluator writes it.
                                     return FormatNumber(*value);
                                 },
                                 [&value](const FractionArithmetic&) { return FractionAnswerText(*value); },
                                 [&value](const LetterEquation& l) { return l.answerPrefix + Number(value->num); }},
                      q);
}

CarryPattern Carries(const Question& q)
{
    CarryPattern pattern;
    const auto* a = std::get_if<ArithmeticQuestion>(&q);
    if (!a)
        return pattern;
    const std::optional<Working> w = Work(*a);
    if (!w)
        return pattern;
    // Division steps, and steps with an operand ToDecimal cannot give, are skipped. count can
    // therefore be lower than the working's, and masks stay paired with ops by index.
    for (int i = 0; i < w->count; ++i) {
        const Step& s = w->steps[i];
        if (s.op == Op::Div)
            continue;
        const std::optional<Decimal> left = ToDecimal(s.left);
        const std::optional<Decimal> right = ToDecimal(s.right);
        if (!left || !right)
            continue;
        quint32 mask = 0;
        if (s.op == Op::Mul) {
            mask = MulCarries(left->units, right->units);
        } else {
            // For ＋ and － both operands are scaled to the same number of places so the columns
            // line up: units 15 with 1 place and 25 with 2 places become 150 and 25.
            const int places = std::max(left->places, right->places);
            const qint64 l = left->units * PowerOfTen(places - left->places);
            const qint64 r = right->units * PowerOfTen(places - right->places);
            mask = s.op == Op::Add ? AddCarries(l, r) : SubBorrows(l, r);
        }
        pattern.masks[pattern.count] = mask;
        pattern.ops[pattern.count] = s.op;
        ++pattern.count;
    }
    return pattern;
}

bool IsTrivial(const Question& q)
{
    if (const auto* l = std::get_if<LetterEquation>(&q)) {
        // For ax and x÷a, which have no b, a b of 0 does not make the equation trivial.
        if (l->x == 0 || (UsesConstant(l->form) && l->b == 0))
            return true;
        return l->form == EquationForm::BMinusX && l->b == l->x;
    }
    std::optional<Working> w;
    // A fraction question of one term is not worked here, since its Add-of-zero step would always
    // look trivial.
    if (const auto* a = std::get_if<ArithmeticQuestion>(&q))
        w = Work(*a);
    else if (const auto* f = std::get_if<FractionArithmetic>(&q); f && f->size > 1)
        w = Work(*f);
    if (!w)
        return false;
    for (int i = 0; i < w->count; ++i) {
        if (TrivialStep(w->steps[i]))
            return true;
    }
    return false;
}

QuestionKey KeyOf(const Question& q)
{
    return std::visit(Overloaded{[](const ArithmeticQuestion& a) {
                                     std::array<qint64, 3> codes{};
                                     for (int i = 0; i < a.size; ++i)
                                         codes[i] = Encode(a.numbers[i], i == a.blank);
                                     QuestionKey key = StructuredKey(1, a.size, a.ops, codes,
                                                                     a.size == 3 ? Work(a) : std::nullopt);
                                     key.v[8] = a.blank >= 0 ? 1 : 0;
                                     return key;
                                 },
                                 [](const FractionArithmetic& f) {
                                     std::array<qint64, 3> codes{};
                                     for (int i = 0; i < f.size; ++i)
                                         codes[i] = Encode(f.terms[i]);
                                     return StructuredKey(2, f.size, f.ops, codes,
                                                          f.size == 3 ? Work(f) : std::nullopt);
                                 },
                                 [](const LetterEquation& l) {
                                     QuestionKey key;
                                     // b＋x＝c is the same question as x＋b＝c.
                                     const EquationForm form =
                                         l.form == EquationForm::BPlusX ? EquationForm::XPlusB : l.form;
                                     // The letter is not in the key, so the same equation written
                                     // in y counts as the same question.
                                     key.v = {3, qint64(form), l.a, l.b, l.x, 0, 0, 0, 0};
                                     return key;
                                 }},
                      q);
}
