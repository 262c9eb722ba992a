/*
 * Decides whether a made question keeps its section's rules, and supplies the defaults, names,
 * descriptions and checks that sections use. MeetsRules dispatches on the section kind to the
 * arithmetic, fraction or letter-equation check. Each check rejects at the first broken rule and
 * ends by working the question out and testing its result and triviality. CheckSection and
 * CheckSections validate the numbers of the rules before anything is made; GeneratePaper calls
 * them first, so the question spaces may assume the ranges they check are in order.
 * DescribeSection builds the teacher's name for a section, which also appears in the generator's
 * refusal texts.
 */
#include "drill/generator_rules.h"

#include <algorithm>
#include <numeric>

namespace {

const QList<Op> kAllOps = {Op::Add, Op::Sub, Op::Mul, Op::Div};
const QList<Op> kAddSub = {Op::Add, Op::Sub};

// Every kind but Fraction and LetterEquation, so Decimal and MissingOperand count as arithmetic.
bool IsArithmeticKind(SectionKind kind)
{
    return kind != SectionKind::Fraction && kind != SectionKind::LetterEquation;
}

// TwoSteps questions have three numbers; every other kind has two.
int SizeOf(SectionKind kind)
{
    return kind == SectionKind::TwoSteps ? 3 : 2;
}

bool Meets(Requirement requirement, bool holds)
{
    // Either always holds, whatever the question does.
    switch (requirement) {
    case Requirement::Either: return true;
    case Requirement::Must: return holds;
    case Requirement::MustNot: return !holds;
    }
    // Reached only for a value outside the three enumerators.
    return true;
}

} // namespace

// First brackets the first two numbers, which matters only when the first sign binds less tightly:
// (a＋b)×c does, (a×b)＋c does not. Last brackets the last two: a○(b○c) matters when the inner sign
// binds less, or equally with an outer － or ÷, so a－(b＋c) differs from a－b＋c. An unbracketed
// question always passes.
bool BracketsMatter(const ArithmeticQuestion& q)
{
    if (q.brackets == Brackets::First)
        return Precedence(q.ops[0]) < Precedence(q.ops[1]);
    if (q.brackets == Brackets::Last) {
        const Op outer = q.ops[0];
        const Op inner = q.ops[1];
        return Precedence(inner) < Precedence(outer)
            || (Precedence(inner) == Precedence(outer) && (outer == Op::Sub || outer == Op::Div));
    }
    return true;
}

namespace {

// A missing range accepts any value. Bounds are inclusive and compared as rationals, so 3.75 lies
// within 0–10.
bool InRange(const std::optional<IntRange>& range, const Rational& value)
{
    return !range || (Compare(Integer(range->low), value) <= 0 && Compare(value, Integer(range->high)) <= 0);
}

// Outside the Decimal kind, a number must be whole with its units in range. A decimal needs an
// allowed number of places and a last digit that is not 0: units 120 with 2 places (1.20) is
// refused, while units 375 with 2 places (3.75) is tested by value.
bool NumberFits(const Section& section, const Decimal& d, int i)
{
    const IntRange range = OperandRange(section.rules, i);
    if (section.kind != SectionKind::Decimal)
        return d.places == 0 && range.contains(d.units);
    const IntRange& places = section.rules.decimalPlaces;
    if (!places.contains(d.places) || d.units % 10 == 0)
        return false;
    return InRange(range, ValueOf(d));
}

bool MeetsArithmetic(const Section& section, const ArithmeticQuestion& q)
{
    const SectionRules& rules = section.rules;
    const SectionKind kind = section.kind;
    // The number count must match the kind, and a blank is set exactly when the kind is
    // MissingOperand.
    if (q.size != SizeOf(kind) || (q.blank >= 0) != (kind == SectionKind::MissingOperand))
        return false;
    const QList<Op> ops = SectionOperators(section);
    // A question of size n has n－1 signs, and each must be one the section allows.
    for (int i = 0; i + 1 < q.size; ++i) {
        if (!ops.contains(q.ops[i]))
            return false;
    }
    for (int i = 0; i < q.size; ++i) {
        if (!NumberFits(section, q.numbers[i], i))
            return false;
    }
    // rules.blank 1 or 2 stands for q.blank 0 or 1, and 0 accepts either place.
    if (kind == SectionKind::MissingOperand && rules.blank != 0 && q.blank != rules.blank - 1)
        return false;
    // Three numbers need brackets that change the working and that agree with the bracket rule;
    // two numbers are never bracketed.
    if (q.size == 3) {
        if (!BracketsMatter(q) || !Meets(rules.brackets, q.brackets != Brackets::None))
            return false;
    } else if (q.brackets != Brackets::None) {
        return false;
    }

    // A question that Work cannot evaluate is refused.
    const std::optional<Working> w = Work(q);
    if (!w)
        return false;
    // Decimal sections, and sections without exact division, let a quotient have up to
    // decimalPlaces.high places. Otherwise 0 places are allowed, so with exact division 7÷2 = 3.5
    // is refused.
    const int quotientPlaces =
        kind == SectionKind::Decimal || !rules.exactDivision ? int(rules.decimalPlaces.high) : 0;
    for (int i = 0; i < w->count; ++i) {
        const Step& s = w->steps[i];
        if (s.op == Op::Div && !ToDecimal(s.result, quotientPlaces))
            return false;
        // Every step's result, for any sign, must also convert by ToDecimal's one-argument form.
        if (!ToDecimal(s.result))
            return false;
    }
    // Only the final result is range-checked; intermediate steps are not.
    if (!InRange(rules.result, w->last().result))
        return false;
    // The carry rule looks at the whole question through Carries(q).any(), so one carrying column
    // in any step counts.
    if (CarryApplies(kind) && !Meets(rules.carry, Carries(q).any()))
        return false;
    return rules.allowTrivial || !IsTrivial(q);
}

// Only two-term questions with an allowed sign pass. A whole term must be allowed, at least 1, and
// within the first range. A fraction term must be proper, in lowest terms and over an allowed
// denominator, and it may have a whole part only when mixed terms are on.
bool MeetsFraction(const Section& section, const FractionArithmetic& q)
{
    const SectionRules& rules = section.rules;
    if (q.size != 2 || !SectionOperators(section).contains(q.ops[0]))
        return false;
    const IntRange wholes = OperandRange(rules, 0);
    int fractions = 0;
    bool sameDen = true;
    qint64 firstDen = 0;
    for (int i = 0; i < q.size; ++i) {
        const FractionNumber& n = q.terms[i];
        if (!n.isFraction()) {
            if (!rules.wholeTerms || !wholes.contains(n.whole) || n.whole < 1)
                return false;
            continue;
        }
        if (!rules.denominators.contains(n.den) || n.num < 1 || n.num >= n.den || std::gcd(n.num, n.den) != 1)
            return false;
        if (n.whole != 0 && (!rules.mixedTerms || n.whole < 1 || !wholes.contains(n.whole)))
            return false;
        if (fractions == 0)
            firstDen = n.den;
        else if (n.den != firstDen)
            sameDen = false;
        ++fractions;
    }
    // With two terms this demands at least one fraction, so a question with two whole numbers is
    // refused.
    if (fractions == 0 || (fractions < q.size - 1))
        return false;  // at most one whole number
    if (rules.sameDenominator == Requirement::Must && !sameDen)
        return false;
    // Different denominators need two fractions, so a fraction with a whole term fails MustNot. It
    // passes Must, because sameDen stays true.
    if (rules.sameDenominator == Requirement::MustNot && (fractions < 2 || sameDen))
        return false;
    const std::optional<Working> w = Work(q);
    if (!w)
        return false;
    const Rational& value = w->last().result;
    // Mixed means a non-integer above 1. For 1/2＋1/2 = 1, Must fails because the value is an
    // integer, and MustNot fails because the value is not below 1.
    const bool mixed = !value.isInteger() && Compare(value, Integer(1)) > 0;
    if (rules.mixedAnswers == Requirement::Must && !mixed)
        return false;
    if (rules.mixedAnswers == Requirement::MustNot && Compare(value, Integer(1)) >= 0)
        return false;
    if (!InRange(rules.result, value))
        return false;
    return rules.allowTrivial || !IsTrivial(q);
}

// Forms with a coefficient need a of at least 2 within the first range, and the other forms need a
// = 1. Forms with a constant need b within the second range, and the others need b = 0. RightSide
// must yield c, and any result range applies to c.
bool MeetsLetter(const Section& section, const LetterEquation& q)
{
    const SectionRules& rules = section.rules;
    const QList<EquationForm> forms = rules.forms;
    if (!forms.isEmpty() && !forms.contains(q.form))
        return false;
    if (q.letter != rules.letter)
        return false;
    if (UsesCoefficient(q.form) ? (q.a < 2 || !OperandRange(rules, 0).contains(q.a)) : q.a != 1)
        return false;
    if (UsesConstant(q.form) ? !OperandRange(rules, 1).contains(q.b) : q.b != 0)
        return false;
    if (!rules.solution.contains(q.x))
        return false;
    const std::optional<qint64> c = RightSide(q);
    if (!c || (rules.result && !rules.result->contains(*c)))
        return false;
    return rules.allowTrivial || !IsTrivial(q);
}

// Called only when carry is not Either, so anything but Must gets the negated word. Addition and
// multiplication speak of carrying, subtraction of borrowing, and the mixed kinds of both.
QString CarryWord(SectionKind kind, Requirement carry)
{
    const bool must = carry == Requirement::Must;
    switch (kind) {
    case SectionKind::Addition:
    case SectionKind::Multiplication: return must ? QStringLiteral("进位") : QStringLiteral("不进位");
    case SectionKind::Subtraction: return must ? QStringLiteral("退位") : QStringLiteral("不退位");
    default: return must ? QStringLiteral("进位或退位") : QStringLiteral("不进位、不退位");
    }
}

// Both sign families name the four operations. A single sign gets its own name, and two signs of
// one family get the family name.
QString OpsName(const QList<Op>& ops)
{
    const bool addSub = ops.contains(Op::Add) || ops.contains(Op::Sub);
    const bool mulDiv = ops.contains(Op::Mul) || ops.contains(Op::Div);
    if (addSub && mulDiv)
        return QStringLiteral("四则运算");
    if (mulDiv)
        return ops.size() == 1 ? (ops.front() == Op::Mul ? QStringLiteral("乘法") : QStringLiteral("除法"))
                               : QStringLiteral("乘除法");
    return ops.size() == 1 ? (ops.front() == Op::Add ? QStringLiteral("加法") : QStringLiteral("减法"))
                           : QStringLiteral("加减法");
}

// The kinds whose description starts with a rounded "以内" bound.
bool UsesUpperBound(SectionKind kind)
{
    switch (kind) {
    case SectionKind::Addition:
    case SectionKind::Subtraction:
    case SectionKind::AddSub:
    case SectionKind::FourOps:
    case SectionKind::TwoSteps:
    case SectionKind::MissingOperand: return true;
    default: return false;
    }
}

// Counts from 1, like the part numbers in GeneratePaper.
QString Prefix(int index)
{
    return QStringLiteral("第%1部分：").arg(index + 1);
}

} // namespace

// One digit includes 0. Three digits give PowerOfTen(2) = 100 up to 999.
IntRange DigitsRange(int digits)
{
    if (digits <= 1)
        return {0, 9};
    const qint64 low = PowerOfTen(digits - 1);
    return {low, low * 10 - 1};
}

// Kinds that leave operators empty rely on SectionOperators for their signs, and Multiplication
// has no result range by default.
SectionRules DefaultRules(SectionKind kind)
{
    SectionRules r;
    switch (kind) {
    case SectionKind::Addition:
    case SectionKind::Subtraction:
    case SectionKind::AddSub:
    case SectionKind::FourOps:
        r.operands = {{0, 100}};
        r.result = IntRange{0, 100};
        break;
    case SectionKind::Multiplication: r.operands = {{1, 9}}; break;
    case SectionKind::Division:
        r.operands = {{1, 81}, {1, 9}};
        r.result = IntRange{1, 9};
        break;
    case SectionKind::TwoSteps:
        r.operands = {{1, 50}};
        r.result = IntRange{0, 100};
        r.operators = kAllOps;
        break;
    case SectionKind::MissingOperand:
        r.operands = {{0, 20}};
        r.result = IntRange{0, 20};
        r.operators = kAddSub;
        break;
    case SectionKind::Decimal:
        r.operands = {{0, 100}};
        r.decimalPlaces = {1, 2};
        r.operators = kAddSub;
        break;
    case SectionKind::Fraction:
        r.operands = {{1, 5}};
        r.operators = kAddSub;
        break;
    case SectionKind::LetterEquation:
        r.operands = {{2, 9}, {1, 50}};
        r.solution = {1, 20};
        break;
    }
    return r;
}

QString KindName(SectionKind kind)
{
    switch (kind) {
    case SectionKind::Addition: return QStringLiteral("加法");
    case SectionKind::Subtraction: return QStringLiteral("减法");
    case SectionKind::AddSub: return QStringLiteral("加减混合");
    case SectionKind::Multiplication: return QStringLiteral("乘法");
    case SectionKind::Division: return QStringLiteral("除法");
    case SectionKind::FourOps: return QStringLiteral("四则混合");
    case SectionKind::TwoSteps: return QStringLiteral("两步计算");
    case SectionKind::MissingOperand: return QStringLiteral("填未知数");
    case SectionKind::Decimal: return QStringLiteral("小数计算");
    case SectionKind::Fraction: return QStringLiteral("分数计算");
    case SectionKind::LetterEquation: return QStringLiteral("简易方程");
    }
    return QString();
}

// Kinds with fixed signs ignore rules.operators. TwoSteps falls back to all four signs;
// MissingOperand, Decimal and Fraction fall back to ＋ and －.
QList<Op> SectionOperators(const Section& section)
{
    switch (section.kind) {
    case SectionKind::Addition: return {Op::Add};
    case SectionKind::Subtraction: return {Op::Sub};
    case SectionKind::AddSub: return kAddSub;
    case SectionKind::Multiplication: return {Op::Mul};
    case SectionKind::Division: return {Op::Div};
    case SectionKind::FourOps: return kAllOps;
    case SectionKind::LetterEquation: return {};
    case SectionKind::TwoSteps:
        return section.rules.operators.isEmpty() ? kAllOps : section.rules.operators;
    default: return section.rules.operators.isEmpty() ? kAddSub : section.rules.operators;
    }
}

// An index past the list takes the last range, so operands {{1, 9}} give 1–9 for i = 2. An empty
// list gives 0–100.
IntRange OperandRange(const SectionRules& rules, int i)
{
    if (rules.operands.isEmpty())
        return {0, 100};
    return rules.operands.at(std::min<qsizetype>(i, rules.operands.size() - 1));
}

bool CarryApplies(SectionKind kind)
{
    return IsArithmeticKind(kind) && kind != SectionKind::Division;
}

QString DescribeSection(const Section& section)
{
    const SectionRules& rules = section.rules;
    QString prefix;
    if (UsesUpperBound(section.kind)) {
        // The largest number of the question, rounded up the way teachers count: 18
        // makes "20以内".
        qint64 upper = rules.result ? rules.result->high : 0;
        // The bound covers the result's high end and the high end of every operand range the kind
        // uses.
        for (int i = 0; i < SizeOf(section.kind); ++i)
            upper = std::max(upper, OperandRange(rules, i).high);
        // The first bound not below upper is taken. A value above the last bound keeps its own
        // number unrounded.
        for (qint64 bound : {10, 20, 30, 50, 100, 200, 500, 1000, 10000, 100000, 1000000}) {
            if (upper <= bound) {
                upper = bound;
                break;
            }
        }
        prefix = QString::number(upper) + QStringLiteral("以内");
    }
    QString name;
    switch (section.kind) {
    case SectionKind::Addition:
    case SectionKind::Subtraction:
    case SectionKind::AddSub:
    case SectionKind::Multiplication:
    case SectionKind::Division:
    case SectionKind::FourOps: name = OpsName(SectionOperators(section)); break;
    case SectionKind::TwoSteps: name = QStringLiteral("两步计算"); break;
    case SectionKind::MissingOperand: name = OpsName(SectionOperators(section)) + QStringLiteral("填空"); break;
    case SectionKind::Decimal: name = QStringLiteral("小数") + OpsName(SectionOperators(section)); break;
    case SectionKind::Fraction:
        // The denominator word appears only for Must or MustNot; Either adds nothing.
        name = (rules.sameDenominator == Requirement::Must
                    ? QStringLiteral("同分母")
                    : (rules.sameDenominator == Requirement::MustNot ? QStringLiteral("异分母") : QString()))
            + QStringLiteral("分数") + OpsName(SectionOperators(section));
        break;
    case SectionKind::LetterEquation: name = QStringLiteral("简易方程"); break;
    }
    // The carry word goes in only where carrying means something and the rule is set.
    if (CarryApplies(section.kind) && rules.carry != Requirement::Either)
        return prefix + CarryWord(section.kind, rules.carry) + QStringLiteral("的") + name;
    return prefix + name;
}

// Returns the first failing rule only. Operand ranges are checked only for the entries given; the
// result range is checked only for order.
std::optional<QString> CheckSection(const Section& section, int index)
{
    const SectionRules& r = section.rules;
    const QString at = Prefix(index);
    if (section.count < 1)
        return at + QStringLiteral("题目数量至少是1道。");
    if (section.count > kMaxSectionCount)
        return at + QStringLiteral("一次最多出%1道题。").arg(kMaxSectionCount);
    for (qsizetype i = 0; i < r.operands.size(); ++i) {
        const IntRange& range = r.operands.at(i);
        if (range.low < 0 || range.high > kMaxOperand)
            return at + QStringLiteral("第%1个数的范围只能在0到%2之间。").arg(i + 1).arg(kMaxOperand);
        if (range.low > range.high)
            return at + QStringLiteral("第%1个数的最小值大于最大值。").arg(i + 1);
    }
    if (r.result && r.result->low > r.result->high)
        return at + QStringLiteral("得数的最小值大于最大值。");
    // Decimal places are checked only where they are used: decimal sections, or quotients allowed
    // to be decimals.
    if (section.kind == SectionKind::Decimal || !r.exactDivision) {
        const IntRange& p = r.decimalPlaces;
        if (p.low < 1 || p.high > kMaxDecimalRulePlaces || p.low > p.high)
            return at + QStringLiteral("小数的位数只能是1到%1位。").arg(kMaxDecimalRulePlaces);
    }
    if (section.kind == SectionKind::Fraction) {
        const IntRange& d = r.denominators;
        if (d.low < 2 || d.high > kMaxDenominator || d.low > d.high)
            return at + QStringLiteral("分母只能在2到%1之间，且最小值不能大于最大值。").arg(kMaxDenominator);
    }
    if (section.kind == SectionKind::LetterEquation) {
        if (r.solution.low < 0 || r.solution.high > kMaxOperand || r.solution.low > r.solution.high)
            return at + QStringLiteral("方程的解的范围不对（应在0到%1之间，最小值不大于最大值）。").arg(kMaxOperand);
        // Only an ASCII letter passes, so letters from other scripts are refused.
        if (!(r.letter.unicode() < 0x80 && r.letter.isLetter()))
            return at + QStringLiteral("方程里的字母只能是一个英文字母。");
    }
    if (section.kind == SectionKind::MissingOperand && (r.blank < 0 || r.blank > 2))
        return at + QStringLiteral("括号的位置不对。");
    return std::nullopt;
}

// The total is also capped, so two sections of 6000 each pass on their own but fail together.
// Checking stops at the first section with a refusal.
std::optional<QString> CheckSections(const QList<Section>& sections)
{
    if (sections.isEmpty())
        return QStringLiteral("请至少添加一部分题目。");
    qint64 total = 0;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (const std::optional<QString> refusal = CheckSection(sections.at(i), int(i)))
            return refusal;
        total += sections.at(i).count;
    }
    if (total > kMaxSectionCount)
        return QStringLiteral("一次最多出%1道题，现在一共是%2道。").arg(kMaxSectionCount).arg(total);
    return std::nullopt;
}

bool MeetsRules(const Section& section, const Question& question)
{
    // A question whose variant does not match the section's kind fails rather than being
    // converted.
    if (IsArithmeticKind(section.kind)) {
        const auto* q = std::get_if<ArithmeticQuestion>(&question);
        return q && MeetsArithmetic(section, *q);
    }
    if (section.kind == SectionKind::Fraction) {
        const auto* q = std::get_if<FractionArithmetic>(&question);
        return q && MeetsFraction(section, *q);
    }
    const auto* q = std::get_if<LetterEquation>(&question);
    return q && MeetsLetter(section, *q);
}
