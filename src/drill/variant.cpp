/*
 * Builds variant papers by redrawing each readable question's numbers until the result has the
 * same QuestionShape, is not trivial unless the original was, and repeats no question already on
 * the paper. ShapeOf fingerprints each kind as three int lists. The Redraw overloads draw numbers
 * with the original digit counts and rebuild dividends so that divisions can come out whole.
 * MakeVariantPaper takes every original's key first, then varies the questions in order, each with
 * its own seeded stream, and copies those that cannot be read or varied.
 */
#include "drill/variant.h"

#include "drill/judge.h"
#include "drill/question_reader.h"

#include <numeric>

namespace {

// Draws per question before it is copied unchanged: a shape that only one draw in a
// few hundred fits (a whole quotient with its digits fixed) is still found.
constexpr int kAttempts = 3000;

// Combines one lambda per question kind into a single visitor for std::visit.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Counts the digits of the absolute value: 0 gives 1, and -305 gives 3.
int DigitCount(qint64 n)
{
    int digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10)
        ++digits;
    return digits;
}

// The smallest and largest whole number of so many digits (0 is left to the caller).
std::pair<qint64, qint64> DigitSpan(int digits)
{
    // One digit spans 1 to 9, not 0 to 9; three digits span 100 to 999.
    if (digits <= 1)
        return {1, 9};
    const qint64 low = PowerOfTen(digits - 1);
    return {low, low * 10 - 1};
}

// A whole number with as many digits as n; 0 stays 0.
qint64 DrawLike(qint64 n, DrillRandom& random)
{
    if (n == 0)
        return 0;
    const auto [low, high] = DigitSpan(DigitCount(n));
    return random.between(low, high);
}

// A number with as many digits before and after the point as d, the last one not 0; a
// whole part of 0 stays 0, and 0 stays 0.
Decimal DrawLike(const Decimal& d, DrillRandom& random)
{
    if (d.units == 0)
        return d;
    // Take 3.25, held as units 325 and places 2. The scale is 100, and the whole part 3 becomes
    // one of 1..9. The fraction is a draw of 0..9 times 10 plus 1..9, say 47, giving 7.47. Its
    // last digit is never 0, so the places stay 2.
    const qint64 scale = PowerOfTen(d.places);
    const qint64 whole = DrawLike(d.units / scale, random);
    qint64 fraction = 0;
    if (d.places > 0)
        fraction = random.between(0, scale / 10 - 1) * 10 + random.between(1, 9);
    return {whole * scale + fraction, d.places};
}

int Places(const Rational& r)
{
    // -1 where ToDecimal gives none, so such a step differs in shape from any step that has
    // places.
    const std::optional<Decimal> d = ToDecimal(r);
    return d ? d->places : -1;
}

void AddNumberShape(QList<int>& digits, const Decimal& d)
{
    // Four entries per number; the last tells whether it is below 1. For example, 0.25 has units
    // 25, which is below 100.
    digits << WholeDigits(d) << d.places << (d.units == 0) << (d.units < PowerOfTen(d.places));
}

void AddIntegerShape(QList<int>& digits, qint64 n)
{
    digits << DigitCount(n) << (n == 0);
}

QuestionShape ArithmeticShape(const ArithmeticQuestion& q, const Working& w)
{
    QuestionShape shape;
    shape.type = QuestionType::General;
    // The leading 1 tags arithmetic (fractions use 2, letter equations 3); a missing second sign
    // is -1.
    shape.layout = {1, q.size, int(q.ops[0]), q.size == 3 ? int(q.ops[1]) : -1, int(q.brackets), q.blank};
    for (int i = 0; i < q.size; ++i)
        AddNumberShape(shape.digits, q.numbers[i]);
    // With a blank, the shown result is a printed number too, so its digits belong to the shape.
    if (q.blank >= 0) {
        if (const std::optional<Decimal> shown = ToDecimal(w.last().result))
            AddNumberShape(shape.digits, *shown);
    }
    const CarryPattern carries = Carries(Question(q));
    for (int i = 0; i < carries.count; ++i)
        shape.working << int(carries.masks[i]);
    // Each step's places are compared, so a step that came out whole must come out whole again.
    for (int i = 0; i < w.count; ++i)
        shape.working << Places(w.steps[i].result);
    return shape;
}

int TermKind(const FractionNumber& n)
{
    // 0 whole, 1 proper, 2 improper, 3 mixed.
    if (!n.isFraction())
        return 0;
    if (n.whole > 0)
        return 3;
    return n.num < n.den ? 1 : 2;
}

QuestionShape FractionShape(const FractionArithmetic& q, const Working& w)
{
    QuestionShape shape;
    shape.type = QuestionType::Fraction;
    shape.layout = {2, q.size};
    for (int i = 0; i + 1 < q.size; ++i)
        shape.layout << int(q.ops[i]);
    for (int i = 0; i < q.size; ++i) {
        const FractionNumber& n = q.terms[i];
        shape.digits << TermKind(n);
        AddIntegerShape(shape.digits, n.whole);
        if (n.isFraction()) {
            AddIntegerShape(shape.digits, n.num);
            AddIntegerShape(shape.digits, n.den);
            // Whether the fraction is in lowest terms.
            shape.digits << (std::gcd(n.num, n.den) == 1);
        }
    }
    // One flag for each pair of fraction terms, i before j, telling whether they share a
    // denominator.
    for (int i = 0; i < q.size; ++i) {
        for (int j = i + 1; j < q.size; ++j) {
            if (q.terms[i].isFraction() && q.terms[j].isFraction())
                shape.working << (q.terms[i].den == q.terms[j].den);
        }
    }
    const Rational& value = w.last().result;
    // Answer kind: 0 whole, 1 below 1, 2 any other.
    shape.working << (value.isInteger() ? 0 : (Compare(value, Integer(1)) < 0 ? 1 : 2));
    return shape;
}

QuestionShape LetterShape(const LetterEquation& q, qint64 c)
{
    QuestionShape shape;
    shape.type = QuestionType::LetterEquation;
    // The letter's code is in the layout, so a variant keeps the same letter.
    shape.layout = {3, int(q.form), q.letter.unicode()};
    if (UsesCoefficient(q.form))
        AddIntegerShape(shape.digits, q.a);
    if (UsesConstant(q.form))
        AddIntegerShape(shape.digits, q.b);
    AddIntegerShape(shape.digits, q.x);
    AddIntegerShape(shape.digits, c);
    return shape;
}

// A dividend of as many digits as `like`, made from the divisor and a quotient.
std::optional<qint64> DividendLike(qint64 like, qint64 divisor, DrillRandom& random)
{
    if (divisor <= 0)
        return std::nullopt;
    const auto [low, high] = DigitSpan(DigitCount(like));
    // Take like = 57, which spans 10..99. With divisor 7, first = 16 / 7 = 2 and last = 99 / 7 =
    // 14, so the dividend is 7 times 2..14, from 14 to 98. A divisor of 200 gives first 1 and last
    // 0, and so none.
    const qint64 first = (low + divisor - 1) / divisor;
    const qint64 last = high / divisor;
    if (first > last)
        return std::nullopt;
    return divisor * random.between(first, last);
}

bool IsWhole(const Decimal& d)
{
    return d.places == 0;
}

// A 1 stays 1 too: ×1 and ÷1 are what such a question is about.
Decimal OperandLike(const Decimal& d, DrillRandom& random)
{
    return d == Decimal{1, 0} ? d : DrawLike(d, random);
}

ArithmeticQuestion Redraw(const ArithmeticQuestion& original, DrillRandom& random)
{
    ArithmeticQuestion q = original;
    for (int i = 0; i < q.size; ++i)
        q.numbers[i] = OperandLike(original.numbers[i], random);
    if (q.blank >= 0 && q.ops[0] == Op::Div) {
        // a÷b＝c: a is made from b and c, c with the digits of the shown result.
        const std::optional<Working> w = Work(original);
        const std::optional<Decimal> shown = w ? ToDecimal(w->last().result) : std::nullopt;
        // Only when both the shown result and the new divisor are whole. For example, divisor 6
        // with a shown 12 redrawn as 35 gives 210. A dividend whose digit count changed is thrown
        // out later by the shape check in VaryQuestion.
        if (shown && IsWhole(*shown) && IsWhole(q.numbers[1])) {
            const qint64 c = DrawLike(shown->units, random);
            q.numbers[0] = {q.numbers[1].units * c, 0};
        }
        return q;
    }
    // A division of two whole numbers that came out whole: aim at a whole quotient.
    const std::optional<Working> w = Work(original);
    if (!w)
        return q;
    // The first step is ops[1] on the second and third numbers when a three-number question does
    // not work its first two first.
    const int at = q.size == 3 && !WorksFirstTwoFirst(q.brackets, q.ops[0], q.ops[1]) ? 1 : 0;
    const Op first = q.ops[at];
    // Only when that first step came out whole in the original and both of its operands are whole.
    if (first == Op::Div && w->steps[0].result.isInteger() && IsWhole(q.numbers[at]) && IsWhole(q.numbers[at + 1])) {
        if (const std::optional<qint64> dividend = DividendLike(original.numbers[at].units, q.numbers[at + 1].units, random))
            q.numbers[at].units = *dividend;
    }
    return q;
}

FractionArithmetic Redraw(const FractionArithmetic& original, DrillRandom& random)
{
    FractionArithmetic q = original;
    for (int i = 0; i < q.size; ++i) {
        const FractionNumber& was = original.terms[i];
        FractionNumber& n = q.terms[i];
        n.whole = DrawLike(was.whole, random);
        if (!was.isFraction())
            continue;
        n.den = DrawLike(was.den, random);
        // A term whose original denominator matches an earlier fraction's takes that term's new
        // denominator, so shared denominators stay shared.
        for (int j = 0; j < i; ++j) {
            if (original.terms[j].isFraction() && original.terms[j].den == was.den)
                n.den = q.terms[j].den;
        }
        n.num = DrawLike(was.num, random);
        // A proper fraction stays proper: 3/8 redrawn as 7/4 takes a numerator of 1..3 instead.
        if (was.num < was.den && n.num >= n.den && n.den > 1)
            n.num = random.between(PowerOfTen(DigitCount(was.num) - 1), n.den - 1);
    }
    return q;
}

LetterEquation Redraw(const LetterEquation& original, DrillRandom& random)
{
    LetterEquation q = original;
    if (UsesCoefficient(q.form)) {
        do
            q.a = DrawLike(original.a, random);
        while (q.a < 2);  // a coefficient of 1 is not written
    }
    if (UsesConstant(q.form))
        q.b = DrawLike(original.b, random);
    q.x = DrawLike(original.x, random);
    // For x÷a, x is rebuilt as a multiple of the drawn a with x's digit count, so the quotient
    // stays whole.
    if (q.form == EquationForm::XDivA) {
        if (const std::optional<qint64> x = DividendLike(original.x, q.a, random))
            q.x = *x;
    }
    return q;
}

} // namespace

std::optional<QuestionShape> ShapeOf(const Question& q)
{
    // Each kind gets a shape only once it can be worked; a question that cannot be worked has
    // none.
    return std::visit(Overloaded{[](const ArithmeticQuestion& a) -> std::optional<QuestionShape> {
                                     const std::optional<Working> w = Work(a);
                                     if (!w)
                                         return std::nullopt;
                                     return ArithmeticShape(a, *w);
                                 },
                                 [](const FractionArithmetic& f) -> std::optional<QuestionShape> {
                                     const std::optional<Working> w = Work(f);
                                     if (!w)
                                         return std::nullopt;
                                     return FractionShape(f, *w);
                                 },
                                 [](const LetterEquation& l) -> std::optional<QuestionShape> {
                                     const std::optional<qint64> c = RightSide(l);
                                     if (!c)
                                         return std::nullopt;
                                     return LetterShape(l, *c);
                                 }},
                      q);
}

std::optional<Question> VaryQuestion(const Question& original, DrillRandom& random, const QuestionKeySet& taken)
{
    const std::optional<QuestionShape> shape = ShapeOf(original);
    if (!shape)
        return std::nullopt;
    // A trivial original may yield a trivial variant; any other original may not.
    const bool trivial = IsTrivial(original);
    const QuestionKey own = KeyOf(original);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Every attempt redraws from the original, not from the last candidate.
        const Question candidate = std::visit([&random](const auto& q) { return Question(Redraw(q, random)); }, original);
        // A candidate that cannot be worked gets no shape, and so never equals the original's.
        if (ShapeOf(candidate) != shape || (!trivial && IsTrivial(candidate)))
            continue;
        const QuestionKey key = KeyOf(candidate);
        // The key must differ from the original's, and from every question already on the paper or
        // taken by an earlier variant.
        if (key == own || taken.count(key))
            continue;
        return candidate;
    }
    return std::nullopt;
}

QString VariantSummaryText(const VariantPaper& paper)
{
    const qsizetype total = paper.questions.size();
    if (paper.unchanged.isEmpty())
        return QStringLiteral("变式卷共%1道题，每道题都换了新的数。").arg(total);
    constexpr qsizetype kListed = 20;
    QStringList numbers;
    for (qsizetype i = 0; i < paper.unchanged.size() && i < kListed; ++i)
        numbers << QString::number(paper.unchanged.at(i));
    const QString more = paper.unchanged.size() > kListed ? QStringLiteral("等") : QString();
    return QStringLiteral("变式卷共%1道题，其中%2道题无法变式，按原题照抄：第%3题%4。")
        .arg(total)
        .arg(paper.unchanged.size())
        .arg(numbers.join(QStringLiteral("、")), more);
}

VariantPaper MakeVariantPaper(const QList<QuestionItem>& items, quint64 seed)
{
    // A first pass takes the key of every readable question, so no variant repeats any question of
    // the paper, later ones included.
    QList<std::optional<Question>> read;
    QuestionKeySet taken;
    for (const QuestionItem& item : items) {
        const std::optional<int> type = ParseQuestionType(item.type);
        std::optional<Question> q = type ? ReadQuestion(item.question, item.answer, *type) : std::nullopt;
        if (q)
            taken.insert(KeyOf(*q));
        read.append(q);
    }
    VariantPaper paper;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QuestionItem& item = items.at(i);
        const int type = ParseQuestionType(item.type).value_or(0);
        if (read.at(i)) {
            // A stream of its own, derived from the seed and the index, keeps each question's
            // draws apart from those that earlier questions used.
            DrillRandom random(DrillRandom::Derive(seed, quint64(i)));
            if (const std::optional<Question> v = VaryQuestion(*read.at(i), random, taken)) {
                // Taken at once, so a later variant cannot come out the same.
                taken.insert(KeyOf(*v));
                paper.questions.append({QuestionText(*v), AnswerText(*v), type});
                continue;
            }
        }
        // Unreadable and unfitting questions keep their text and are listed by their number from
        // 1.
        paper.questions.append({item.question, item.answer, type});
        paper.unchanged.append(int(i) + 1);
    }
    return paper;
}
