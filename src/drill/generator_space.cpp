/*
 * Gives each section a space of candidate questions that the generator can count, list by offset,
 * or draw from at random. A space is a list of segments. Each segment has an integer tag for one
 * combination of sign with blank, brackets or form, and three dimensions of places. decode turns a
 * flat offset into a place, and each subclass's build turns that place into a question. Draws aim
 * at questions likely to keep the rules but do not guarantee it, since the generator filters every
 * candidate through MeetsRules. Sizes saturate at the largest quint64 instead of wrapping.
 */
#include "drill/generator_space.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>

namespace {

constexpr quint64 kFull = std::numeric_limits<quint64>::max();

// On overflow the result is kFull, so a huge space reads as too large to list instead of wrapping
// to a small size.
quint64 SatMul(quint64 a, quint64 b)
{
    quint64 out;
    return __builtin_mul_overflow(a, b, &out) ? kFull : out;
}

quint64 SatAdd(quint64 a, quint64 b)
{
    quint64 out;
    return __builtin_add_overflow(a, b, &out) ? kFull : out;
}

// The numbers one place of a question may take: whole numbers of a range, or decimals
// of some places whose values lie in the range.
class Domain {
public:
    Domain() = default;
    explicit Domain(IntRange range) { add(range, 0); }
    // One part for each number of places, in increasing order.
    Domain(IntRange range, IntRange places)
    {
        for (qint64 p = places.low; p <= places.high; ++p)
            add(range, int(p));
    }

    quint64 size() const
    {
        quint64 total = 0;
        for (const Part& part : parts_)
            total = SatAdd(total, part.count);
        return total;
    }

    // The index walks the parts in order. For the range 0–1 with 1–2 places, the first part holds
    // 11 numbers (0.0 to 1.0), so index 15 falls in the second part as units 4 with 2 places, that
    // is 0.04. An index past the end gives a default Decimal.
    Decimal at(quint64 index) const
    {
        for (const Part& part : parts_) {
            if (index < part.count)
                return {part.lowUnits + qint64(index), part.places};
            index -= part.count;
        }
        return {};
    }

    // A part (number of places) first, all alike, then its units.
    Decimal draw(DrillRandom& random) const
    {
        if (parts_.isEmpty())
            return {};
        // The part is chosen uniformly, not by size, so one-place numbers are not swamped by the
        // many more two-place ones.
        const Part& part = parts_.at(qsizetype(random.below(quint64(parts_.size()))));
        return {part.lowUnits + qint64(random.below(part.count)), part.places};
    }

    // Reads the first part only, the one with the fewest places; for a whole-number domain this is
    // range.high.
    qint64 highUnits() const { return parts_.isEmpty() ? 0 : parts_.front().lowUnits + qint64(parts_.front().count) - 1; }

private:
    struct Part {
        int places = 0;
        qint64 lowUnits = 0;
        quint64 count = 0;
    };
    void add(IntRange range, int places)
    {
        if (range.low > range.high)
            return;
        const qint64 scale = PowerOfTen(places);
        // For the range 2–5 with 1 place: lowUnits = 20 and count = 3×10＋1 = 31, which covers 2.0
        // to 5.0.
        parts_.append({places, range.low * scale, quint64((range.high - range.low) * scale + 1)});
    }
    QList<Part> parts_;
};

Decimal Whole(qint64 n)
{
    return {n, 0};
}

// Two numbers and a sign, or a missing operand (the two numbers of its equation).
class BinarySpace : public QuestionSpace {
public:
    explicit BinarySpace(const Section& section)
    {
        const SectionRules& r = section.rules;
        const bool decimals = section.kind == SectionKind::Decimal;
        a_ = decimals ? Domain(OperandRange(r, 0), r.decimalPlaces) : Domain(OperandRange(r, 0));
        b_ = decimals ? Domain(OperandRange(r, 1), r.decimalPlaces) : Domain(OperandRange(r, 1));
        // An exact quotient is aimed at: divisor and quotient first, the dividend after.
        quotientMode_ = !decimals && r.exactDivision;
        const IntRange dividend = OperandRange(r, 0);
        const qint64 smallestDivisor = std::max<qint64>(1, OperandRange(r, 1).low);
        IntRange quotients{0, dividend.high / smallestDivisor};
        if (r.result)
            quotients = {std::max<qint64>(0, r.result->low), std::min(r.result->high, quotients.high)};
        q_ = Domain(quotients);

        // -1 stands for no blank. A missing operand gets one segment per allowed blank place.
        QList<int> blanks = {-1};
        if (section.kind == SectionKind::MissingOperand)
            blanks = r.blank == 0 ? QList<int>{0, 1} : QList<int>{r.blank - 1};
        for (Op op : SectionOperators(section)) {
            for (int blank : blanks) {
                Segment s;
                // blank＋1 lies in 0–2, so tag / 4 gives back the sign and tag % 4 － 1 gives back
                // the blank.
                s.tag = int(op) * 4 + blank + 1;
                // In quotient mode the places are divisor × quotient, so a listed division has a
                // whole quotient by construction.
                if (op == Op::Div && quotientMode_)
                    s.dims = {b_.size(), q_.size(), 1};
                else
                    s.dims = {a_.size(), b_.size(), 1};
                segments_.append(s);
            }
        }
    }

    std::optional<Question> draw(DrillRandom& random) const override
    {
        const int s = randomSegment(random);
        if (s < 0)
            return std::nullopt;
        const Op op = Op(segments_.at(s).tag / 4);
        if (op == Op::Div && quotientMode_)
            return make(segments_.at(s), b_.draw(random), q_.draw(random));
        return make(segments_.at(s), a_.draw(random), b_.draw(random));
    }

protected:
    std::optional<Question> build(const Segment& segment, const Place& place) const override
    {
        const Op op = Op(segment.tag / 4);
        if (op == Op::Div && quotientMode_)
            return make(segment, b_.at(place[0]), q_.at(place[1]));
        return make(segment, a_.at(place[0]), b_.at(place[1]));
    }

private:
    // In quotient mode the dividend is divisor × quotient. If that product overflows, the result
    // is nullopt, which callers skip.
    std::optional<Question> make(const Segment& segment, Decimal first, Decimal second) const
    {
        ArithmeticQuestion q;
        q.ops[0] = Op(segment.tag / 4);
        q.blank = segment.tag % 4 - 1;
        if (q.ops[0] == Op::Div && quotientMode_) {
            // first is the divisor, second the quotient
            qint64 dividend;
            if (__builtin_mul_overflow(first.units, second.units, &dividend))
                return std::nullopt;
            q.numbers = {Whole(dividend), first, Decimal{}};
        } else {
            q.numbers = {first, second, Decimal{}};
        }
        return q;
    }

    Domain a_, b_, q_;
    bool quotientMode_ = false;
};

// All divisors of n in [low, high]; none for a large n, where looking would take too long.
QList<qint64> DivisorsIn(qint64 n, qint64 low, qint64 high)
{
    QList<qint64> out;
    if (n <= 0 || n > 100'000'000)
        return out;
    for (qint64 d = 1; d * d <= n; ++d) {
        if (n % d != 0)
            continue;
        for (qint64 x : {d, n / d}) {
            if (x >= low && x <= high && !out.contains(x))
                out.append(x);
        }
    }
    return out;
}

class TwoStepSpace : public QuestionSpace {
public:
    // One segment per ordered pair of signs and bracket placing, kept only when the bracket rule
    // allows it and the brackets change the working. Either keeps both the bracketed and the plain
    // placings. The tag packs the first sign, the second sign and the brackets in base 4, which
    // make reads back.
    explicit TwoStepSpace(const Section& section)
        : rules_(section.rules)
    {
        for (int i = 0; i < 3; ++i)
            domains_[i] = Domain(OperandRange(rules_, i));
        const QList<Op> ops = SectionOperators(section);
        for (Op first : ops) {
            for (Op second : ops) {
                for (Brackets b : {Brackets::None, Brackets::First, Brackets::Last}) {
                    ArithmeticQuestion probe;
                    probe.size = 3;
                    probe.ops = {first, second};
                    probe.brackets = b;
                    // Keep only placings that the rules allow and that change the working.
                    const bool wanted = b == Brackets::None ? rules_.brackets != Requirement::Must
                                                            : rules_.brackets != Requirement::MustNot;
                    if (!wanted || !BracketsMatter(probe))
                        continue;
                    Segment s;
                    s.tag = int(first) * 16 + int(second) * 4 + int(b);
                    s.dims = {domains_[0].size(), domains_[1].size(), domains_[2].size()};
                    segments_.append(s);
                }
            }
        }
    }

    std::optional<Question> draw(DrillRandom& random) const override
    {
        const int s = randomSegment(random);
        if (s < 0)
            return std::nullopt;
        ArithmeticQuestion q = make(segments_.at(s));
        for (int i = 0; i < 3; ++i)
            q.numbers[i] = domains_[i].draw(random);
        // Only draws are aimed at whole quotients. Listed questions keep their literal numbers,
        // and MeetsRules drops any with an inexact quotient.
        if (rules_.exactDivision && !AimAtWholeQuotients(q, random))
            return std::nullopt;
        return q;
    }

protected:
    std::optional<Question> build(const Segment& segment, const Place& place) const override
    {
        ArithmeticQuestion q = make(segment);
        for (int i = 0; i < 3; ++i)
            q.numbers[i] = domains_[i].at(place[i]);
        return q;
    }

private:
    static ArithmeticQuestion make(const Segment& segment)
    {
        ArithmeticQuestion q;
        q.size = 3;
        q.ops = {Op(segment.tag / 16), Op(segment.tag / 4 % 4)};
        q.brackets = Brackets(segment.tag % 4);
        return q;
    }

    // Division steps made to come out whole: a literal dividend is made from divisor and
    // quotient, a divisor standing after a worked step is chosen among its divisors.
    bool AimAtWholeQuotients(ArithmeticQuestion& q, DrillRandom& random) const
    {
        // at is the index of the left number of the step worked first, and inner is that step's
        // sign.
        const bool firstTwo = WorksFirstTwoFirst(q.brackets, q.ops[0], q.ops[1]);
        const int at = firstTwo ? 0 : 1;
        const Op inner = q.ops[at];
        const Op outer = q.ops[1 - at];
        // An inner division has its dividend replaced by divisor × k, with k from 0 up to the
        // domain's top over the divisor. A divisor of 7 under a top of 50 gives dividends 0, 7, …,
        // 49.
        if (inner == Op::Div) {
            const qint64 divisor = q.numbers[at + 1].units;
            if (divisor <= 0)
                return false;
            const qint64 k = random.between(0, domains_[at].highUnits() / divisor);
            q.numbers[at].units = divisor * k;
        }
        if (outer != Op::Div)
            return true;
        // An outer division needs the first step's result to be whole before a divisor or dividend
        // can be fitted to it.
        const std::optional<Working> w = Work(q);
        if (!w || !w->steps[0].result.isInteger())
            return false;
        const qint64 r = w->steps[0].result.num;
        // When the first two are worked first, c is chosen among the divisors of r within c's
        // range, so r = 0 finds none and the draw fails. Otherwise a becomes r × m; for r = 6
        // under a top of 50, m runs from 1 to 8.
        if (firstTwo) {
            const IntRange c = OperandRange(rules_, 2);
            const QList<qint64> divisors = DivisorsIn(r, std::max<qint64>(1, c.low), c.high);
            if (divisors.isEmpty())
                return false;
            q.numbers[2].units = divisors.at(qsizetype(random.below(quint64(divisors.size()))));
        } else {
            if (r <= 0)
                return false;
            q.numbers[0].units = r * random.between(1, std::max<qint64>(1, domains_[0].highUnits() / r));
        }
        return true;
    }

    SectionRules rules_;
    std::array<Domain, 3> domains_;
};

class FractionSpace : public QuestionSpace {
public:
    // terms_ holds every proper reduced fraction over each allowed denominator, with whole parts
    // when mixed terms are on, and then whole numbers when whole terms are on. There is one
    // segment per sign, covering ordered pairs of terms.
    explicit FractionSpace(const Section& section)
        : rules_(section.rules)
    {
        const IntRange wholes = OperandRange(rules_, 0);
        const IntRange& d = rules_.denominators;
        for (qint64 den = d.low; den <= d.high; ++den) {
            for (qint64 num = 1; num < den; ++num) {
                if (std::gcd(num, den) != 1)
                    continue;
                addTerm({0, num, den});
                if (rules_.mixedTerms) {
                    for (qint64 w = std::max<qint64>(1, wholes.low); w <= wholes.high; ++w)
                        addTerm({w, num, den});
                }
            }
        }
        if (rules_.wholeTerms) {
            for (qint64 w = std::max<qint64>(1, wholes.low); w <= wholes.high; ++w)
                addTerm({w, 0, 0});
        }
        for (Op op : SectionOperators(section)) {
            Segment s;
            s.tag = int(op);
            s.dims = {quint64(terms_.size()), quint64(terms_.size()), 1};
            segments_.append(s);
        }
    }

    std::optional<Question> draw(DrillRandom& random) const override
    {
        const int s = randomSegment(random);
        if (s < 0 || terms_.isEmpty())
            return std::nullopt;
        const FractionNumber& first = terms_.at(qsizetype(random.below(quint64(terms_.size()))));
        // Under Must, a fraction is paired with a term of its own denominator. byDen_ has that
        // denominator because the first term was added through addTerm. A whole first term is
        // paired freely.
        if (rules_.sameDenominator == Requirement::Must && first.isFraction()) {
            const QList<qsizetype>& same = byDen_.at(first.den);
            return make(segments_.at(s), first, terms_.at(same.at(qsizetype(random.below(quint64(same.size()))))));
        }
        return make(segments_.at(s), first, terms_.at(qsizetype(random.below(quint64(terms_.size())))));
    }

protected:
    std::optional<Question> build(const Segment& segment, const Place& place) const override
    {
        return make(segment, terms_.at(qsizetype(place[0])), terms_.at(qsizetype(place[1])));
    }

private:
    // The index is recorded before the append, so it is the new term's position in terms_.
    void addTerm(const FractionNumber& n)
    {
        if (n.isFraction())
            byDen_[n.den].append(terms_.size());
        terms_.append(n);
    }

    static Question make(const Segment& segment, const FractionNumber& a, const FractionNumber& b)
    {
        FractionArithmetic q;
        q.size = 2;
        q.terms = {a, b, FractionNumber{}};
        q.ops[0] = Op(segment.tag);
        return q;
    }

    SectionRules rules_;
    QList<FractionNumber> terms_;
    std::map<qint64, QList<qsizetype>> byDen_;
};

class LetterSpace : public QuestionSpace {
public:
    // Coefficients start at 2 whatever the first range says. A form without a coefficient or
    // constant has 1 in that dimension.
    explicit LetterSpace(const Section& section)
        : rules_(section.rules)
    {
        const IntRange a = OperandRange(rules_, 0);
        coefficients_ = {std::max<qint64>(2, a.low), a.high};
        constants_ = OperandRange(rules_, 1);
        QList<EquationForm> forms = rules_.forms;
        if (forms.isEmpty()) {
            for (int f = 0; f < kEquationFormCount; ++f)
                forms.append(EquationForm(f));
        }
        for (EquationForm form : forms) {
            Segment s;
            s.tag = int(form);
            s.dims = {Count(rules_.solution), UsesCoefficient(form) ? Count(coefficients_) : 1,
                      UsesConstant(form) ? Count(constants_) : 1};
            segments_.append(s);
        }
    }

    std::optional<Question> draw(DrillRandom& random) const override
    {
        const int s = randomSegment(random);
        if (s < 0)
            return std::nullopt;
        LetterEquation q = make(segments_.at(s));
        if (UsesCoefficient(q.form))
            q.a = random.between(coefficients_.low, coefficients_.high);
        q.x = random.between(rules_.solution.low, rules_.solution.high);
        // x is a multiple of a within the solution range. With solution 1–20 and a = 3, the
        // multiplier runs from ceil(1/3) = 1 to 20/3 = 6, so x lies in 3–18. No multiple in range
        // drops the draw.
        if (q.form == EquationForm::XDivA) {
            // x a multiple of a
            const qint64 low = (rules_.solution.low + q.a - 1) / q.a;
            const qint64 high = rules_.solution.high / q.a;
            if (low > high)
                return std::nullopt;
            q.x = q.a * random.between(low, high);
        }
        // b is capped at x for XMinusB and at a·x for AXMinusB, and held at least x for BMinusX.
        // An empty range drops the draw.
        if (UsesConstant(q.form)) {
            qint64 high = constants_.high;
            qint64 low = constants_.low;
            if (q.form == EquationForm::XMinusB)
                high = std::min(high, q.x);
            else if (q.form == EquationForm::AXMinusB)
                high = std::min(high, q.a * q.x);
            else if (q.form == EquationForm::BMinusX)
                low = std::max(low, q.x);
            if (low > high)
                return std::nullopt;
            q.b = random.between(low, high);
        }
        return q;
    }

protected:
    // Each place is an offset from the low end of its range. Listing XDivA includes every x, not
    // only multiples of a, which leaves the rule check to drop the rest.
    std::optional<Question> build(const Segment& segment, const Place& place) const override
    {
        LetterEquation q = make(segment);
        q.x = rules_.solution.low + qint64(place[0]);
        if (UsesCoefficient(q.form))
            q.a = coefficients_.low + qint64(place[1]);
        if (UsesConstant(q.form))
            q.b = constants_.low + qint64(place[2]);
        return q;
    }

private:
    // An empty range counts 0, which gives its segment size 0.
    static quint64 Count(const IntRange& r) { return r.low > r.high ? 0 : quint64(r.high - r.low + 1); }

    LetterEquation make(const Segment& segment) const
    {
        LetterEquation q;
        q.form = EquationForm(segment.tag);
        q.letter = rules_.letter;
        // The answer prefix is the letter in upper case followed by "=".
        q.answerPrefix = QString(rules_.letter.toUpper()) + QLatin1Char('=');
        q.a = 1;
        q.b = 0;
        return q;
    }

    SectionRules rules_;
    IntRange coefficients_;
    IntRange constants_;
};

} // namespace

quint64 QuestionSpace::segmentSize(int segment) const
{
    const Place& dims = segments_.at(segment).dims;
    // The product saturates, so an overflowing segment reads as kFull.
    return SatMul(SatMul(dims[0], dims[1]), dims[2]);
}

quint64 QuestionSpace::size() const
{
    quint64 total = 0;
    for (int s = 0; s < segments(); ++s)
        total = SatAdd(total, segmentSize(s));
    return total;
}

// The offset is read in mixed radix, with the last dimension changing fastest. For dims {3, 4, 5},
// offset 37 gives place 2, then 37／5 = 7 gives 3, then 7／4 = 1 gives 1, and (1×4＋3)×5＋2 = 37. A
// zero dimension or an offset past the segment gives nullopt.
std::optional<Question> QuestionSpace::decode(int segment, quint64 offset) const
{
    const Segment& s = segments_.at(segment);
    Place place{};
    for (int d = 2; d >= 0; --d) {
        if (s.dims[d] == 0)
            return std::nullopt;
        place[d] = offset % s.dims[d];
        offset /= s.dims[d];
    }
    if (offset != 0)
        return std::nullopt;
    return build(s, place);
}

// Picks a uniform place in a random non-empty segment; the subclasses here override this with
// aimed draws.
std::optional<Question> QuestionSpace::draw(DrillRandom& random) const
{
    const int s = randomSegment(random);
    if (s < 0)
        return std::nullopt;
    return build(segments_.at(s), randomPlace(segments_.at(s), random));
}

QuestionSpace::Place QuestionSpace::randomPlace(const Segment& segment, DrillRandom& random) const
{
    return {random.below(segment.dims[0]), random.below(segment.dims[1]), random.below(segment.dims[2])};
}

int QuestionSpace::randomSegment(DrillRandom& random) const
{
    // With total size above 0 at least one segment is non-empty, so the redraw loop below ends.
    if (segments_.isEmpty() || size() == 0)
        return -1;
    int s;
    do
        s = int(random.below(quint64(segments_.size())));
    while (segmentSize(s) == 0);
    return s;
}

// BinarySpace covers every kind not named here: the one-sign and four-sign kinds, MissingOperand
// and Decimal.
std::unique_ptr<QuestionSpace> MakeQuestionSpace(const Section& section)
{
    switch (section.kind) {
    case SectionKind::TwoSteps: return std::make_unique<TwoStepSpace>(section);
    case SectionKind::Fraction: return std::make_unique<FractionSpace>(section);
    case SectionKind::LetterEquation: return std::make_unique<LetterSpace>(section);
    default: return std::make_unique<BinarySpace>(section);
    }
}
