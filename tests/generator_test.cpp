/*
 * Checks the question generator from outside: papers are drawn from each built-in preset and from
 * hand-made sections, and every question is checked on its stored text against its section's
 * rules. Each stored answer is then typed into boxes, judged, and worked again with the evaluator.
 * The helpers in the unnamed namespace redo column carrying, duplicate keys and question counts
 * independently of the generator, so the checks do not reuse the code under test. checkQuestion
 * and checkAnswer fail through QVERIFY, which returns only from themselves, so every caller tests
 * QTest::currentTestFailed after each call. The remaining slots cover seed repeatability, sharing
 * between sections, refusal texts with exact counts, carry masks, the program's own keys and
 * one-line forms.
 */
#include "drill/fraction_question.h"
#include "drill/generator.h"
#include "drill/judge.h"
#include "drill/presets.h"
#include "drill/question_reader.h"
#include "store/fraction.h"
#include "text/textfunctions.h"

#include <QSet>
#include <QtTest>

#include <cmath>
#include <numeric>

// Every built-in preset, over many seeds: each question keeps its section's rules, each
// stored answer is judged right when typed into the boxes the test room shows for its
// type, and agrees with the evaluator; no question comes twice; counts are met, or
// refused with the true number of questions there are.

namespace {

// Each seed from 1 to this number is multiplied by 7919 before use. So each preset gives 25
// papers, and the run time grows linearly with this value.
constexpr int kSeedsPerPreset = 25;

// These are the full-width signs the stored texts use, for example "38＋45＝". section() and split()
// on the stored text only match these, not the ASCII forms.
const QString kPlus = QStringLiteral("＋"), kMinus = QStringLiteral("－"), kTimes = QStringLiteral("×"),
              kDivide = QStringLiteral("÷"), kEquals = QStringLiteral("＝");

// The boxes a pupil types the stored answer into, as the test room shows them.
AnswerBoxes BoxesFor(const QString& answer, QuestionType type)
{
    // Any type but Fraction takes the whole answer text in its single key box.
    AnswerBoxes boxes;
    if (type != QuestionType::Fraction) {
        boxes.key = answer;
        return boxes;
    }
    // The layout chosen for the answer decides which box a lone whole number goes into.
    const bool mixed = ChooseFractionLayout(answer) == FractionLayout::Mixed;
    const FractionParts parts = SplitFractionAnswer(answer);
    // A whole-number answer to a fraction question fills the whole box under the mixed layout, and
    // otherwise fills only the numerator box, with the denominator left empty.
    if (!parts.isFraction) {
        (mixed ? boxes.whole : boxes.numerator) = parts.number;
        return boxes;
    }
    boxes.numerator = parts.numerator;
    boxes.denominator = parts.denominator;
    // The whole part is written only under the mixed layout, so a proper fraction fills just the
    // numerator and denominator boxes.
    if (mixed)
        boxes.whole = parts.whole;
    return boxes;
}

// Column arithmetic on the written numbers, done here apart from the program's own:
// whether any column of a＋b carries or of a－b borrows.
bool ColumnsCarry(QString a, QString b, bool subtract)
{
    // This counts the digits after the point: "12.5" gives 1 and "7" gives 0.
    auto fractionDigits = [](const QString& s) { return s.contains('.') ? s.size() - s.indexOf('.') - 1 : 0; };
    // Both numbers are padded to the same number of decimal places and the point is dropped, so
    // their columns line up. For "1.25" and "0.8", places is 2, "0.8" becomes "0.80", and the two
    // texts become "125" and "080".
    const qsizetype places = std::max(fractionDigits(a), fractionDigits(b));
    for (QString* s : {&a, &b}) {
        if (!s->contains('.') && places > 0)
            *s += '.';
        *s += QString(places - fractionDigits(*s), '0');
        s->remove('.');
    }
    // Zeros are added on the left to equal width, so a shorter number meets zeros in its missing
    // columns. For example, "100" and "1" become "100" and "001".
    const qsizetype width = std::max(a.size(), b.size());
    a = a.rightJustified(width, '0');
    b = b.rightJustified(width, '0');
    int carry = 0;
    bool any = false;
    // The loop scans from the units column leftwards, and each column's carry or borrow feeds the
    // next column.
    for (qsizetype i = width - 1; i >= 0; --i) {
        const int x = a.at(i).digitValue(), y = b.at(i).digitValue();
        if (subtract) {
            // A column borrows when its top digit, less any incoming borrow, is below the bottom
            // digit. For 52－27, the units give 2<7, so there is a borrow. The tens give 5−1=4,
            // which is not below 2.
            carry = x - carry < y ? 1 : 0;
        } else {
            // For 38＋45, the units give 8+5=13, which is at least 10, so there is a carry.
            carry = x + y + carry >= 10 ? 1 : 0;
        }
        // One carrying or borrowing column is enough to return true.
        any = any || carry;
    }
    return any;
}

// Text that does not parse gives NaN, and every comparison with NaN is false. So a range check on
// such text fails its QVERIFY, and IsZero and IsOne return false for it.
double Value(const QString& evaluated)
{
    bool ok = false;
    const double v = evaluated.toDouble(&ok);
    return ok ? v : std::nan("");
}

// The drawn fraction question as an arithmetic text for the evaluator.
QString FractionExpression(const FractionQuestion& q)
{
    // Operator i−1 is written before term i, so the terms and signs alternate as in the drawn
    // question.
    QString text;
    for (qsizetype i = 0; i < q.terms.size(); ++i) {
        if (i > 0)
            text += q.operators.at(i - 1);
        const FractionTerm& t = q.terms.at(i);
        // A whole term is written bare. A fraction is bracketed, with its whole part added, so the
        // evaluator takes "2又1/3" as (2+1/3) before any neighbouring sign applies.
        if (!t.isFraction())
            text += t.whole;
        else
            text += "(" + (t.whole.isEmpty() ? QString() : t.whole + "+") + t.numerator + "/" + t.denominator + ")";
    }
    return text;
}

// The texts of the numbers of a one-line question, in order.
QStringList NumberTexts(const QString& text)
{
    // Runs of digits and points are collected, and any other character ends a run. For "（ ）＋5＝12"
    // the result is ["5","12"], and for "12.5×3＝" it is ["12.5","3"].
    QStringList numbers;
    QString current;
    for (QChar c : text) {
        if (c.isDigit() || c == '.') {
            current += c;
        } else if (!current.isEmpty()) {
            numbers << current;
            current.clear();
        }
    }
    // This keeps the last number when the text ends on a digit, as the right side of a
    // missing-operand question does.
    if (!current.isEmpty())
        numbers << current;
    return numbers;
}

// What makes two questions the same, worked out here from the texts: the two numbers
// of ＋ and × in either order; b＋x＝c is x＋b＝c.
QString SameQuestionKey(const GeneratedQuestion& g)
{
    // For two fraction terms joined by ＋ or ×, each term becomes "whole|numerator|denominator" and
    // the two are sorted. So 1/5＋2/5 and 2/5＋1/5 give the same key.
    if (g.type == QuestionType::Fraction) {
        const FractionQuestion q = *ParseFractionQuestion(g.question);
        if (q.terms.size() == 2 && (q.operators.front() == kPlusSign || q.operators.front() == kTimesSign)) {
            QStringList terms;
            for (const FractionTerm& t : q.terms)
                terms << t.whole + "|" + t.numerator + "|" + t.denominator;
            terms.sort();
            return QString(q.operators.front()) + terms.join(';');
        }
        // Every other fraction question is keyed by its text, so a － or ÷ question keeps its
        // order.
        return g.question;
    }
    // One sign between two numbers (or a number and the blank, or the letter).
    const QString left = g.question.section(kEquals, 0, 0);
    const QString right = g.question.section(kEquals, 1);
    // Only the signs left of ＝ are counted, so a question with two operators is never reordered.
    const auto signs = std::count_if(left.begin(), left.end(), [](QChar c) { return OpOfSign(c).has_value(); });
    // Only a left side with exactly one sign, and that sign ＋ or ×, is split and sorted. "5＋（
    // ）＝12" gives the parts "5" and "（ ）", sorted, with "＝12" kept. That matches the key of "（
    // ）＋5＝12".
    for (const QString& sign : {kPlus, kTimes}) {
        QStringList parts = left.split(sign);
        if (signs == 1 && parts.size() == 2) {
            parts.sort();
            return sign + parts.join(';') + kEquals + right;
        }
    }
    // － and ÷ questions, and two-step questions, keep their full text as the key.
    return g.question;
}

// The test goes through Value, so "0.0" also counts as zero.
bool IsZero(const QString& n)
{
    return Value(n) == 0;
}

bool IsOne(const QString& n)
{
    return Value(n) == 1;
}

} // namespace

// Each slot named with _data fills the table of rows that the slot of the same name runs once per
// row.
class GeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void builtInPresetsKeepTheirRules_data();
    void builtInPresetsKeepTheirRules();
    void sameSeedSamePaper();
    void sectionsShareNoQuestion();
    void refusesWithTheTrueNumber_data();
    void refusesWithTheTrueNumber();
    void meetsACountOfExactlyTheMaximum();
    void refusesImpossibleRules_data();
    void refusesImpossibleRules();
    void carryingAsATeacherMeansIt_data();
    void carryingAsATeacherMeansIt();
    void sameQuestionEitherWayRound_data();
    void sameQuestionEitherWayRound();
    void rulesOfTheOtherKinds_data();
    void rulesOfTheOtherKinds();
    void oneLineForms();

private:
    // Both helpers report through QVERIFY and return nothing, so a caller can only learn of a
    // failure from QTest::currentTestFailed.
    void checkQuestion(const Section& section, const GeneratedQuestion& g);
    void checkAnswer(const GeneratedQuestion& g);
};

// There is one row per built-in preset, named by grade and name, and each row holds the preset's
// index into BuiltInPresets().
void GeneratorTest::builtInPresetsKeepTheirRules_data()
{
    QTest::addColumn<int>("preset");
    const QList<Preset> presets = BuiltInPresets();
    for (int i = 0; i < presets.size(); ++i)
        QTest::addRow("%s", qPrintable(presets.at(i).grade + presets.at(i).name)) << i;
}

void GeneratorTest::builtInPresetsKeepTheirRules()
{
    QFETCH(int, preset);
    const Preset p = BuiltInPresets().at(preset);
    // A paper that is not refused must hold exactly the sum of its sections' counts.
    int total = 0;
    for (const Section& s : p.sections)
        total += s.count;
    // The seeds used are 7919, 15838 and so on up to 25×7919.
    for (quint64 seed = 1; seed <= kSeedsPerPreset; ++seed) {
        const GeneratedPaper paper = GeneratePaper(p.sections, seed * 7919);
        QVERIFY2(paper.ok(), qPrintable(paper.refusal));
        QCOMPARE(paper.questions.size(), total);
        QSet<QString> seen;
        for (const GeneratedQuestion& g : paper.questions) {
            // g.section indexes the preset's sections, so each question is checked against the
            // rules of the section it came from.
            checkQuestion(p.sections.at(g.section), g);
            // The loop stops at the first failure, so one bad rule does not report on every later
            // question.
            if (QTest::currentTestFailed())
                return;
            checkAnswer(g);
            if (QTest::currentTestFailed())
                return;
            // seen is rebuilt for each seed, so duplicates are only looked for within one paper.
            const QString key = SameQuestionKey(g);
            QVERIFY2(!seen.contains(key), qPrintable("twice: " + g.question));
            seen.insert(key);
        }
    }
}

// The rules of the section, checked on the stored text.
void GeneratorTest::checkQuestion(const Section& s, const GeneratedQuestion& g)
{
    const QString what = g.question + " / " + g.answer;
    const SectionRules& r = s.rules;
    // The type is passed as an int, and the question is required to read back from its own stored
    // text and answer.
    const std::optional<Question> q = ReadQuestion(g.question, g.answer, int(g.type));
    QVERIFY2(q.has_value(), qPrintable("unreadable: " + what));

    if (s.kind == SectionKind::LetterEquation) {
        QCOMPARE(g.type, QuestionType::LetterEquation);
        const LetterEquation& l = std::get<LetterEquation>(*q);
        // An empty list of forms allows every form.
        QVERIFY2(r.forms.isEmpty() || r.forms.contains(l.form), qPrintable(what));
        QVERIFY2(r.solution.contains(l.x), qPrintable(what));
        if (UsesCoefficient(l.form))
            QVERIFY2(l.a >= 2 && OperandRange(r, 0).contains(l.a), qPrintable(what));
        if (UsesConstant(l.form))
            QVERIFY2(OperandRange(r, 1).contains(l.b) && (r.allowTrivial || l.b != 0), qPrintable(what));
        QVERIFY2(g.question.contains(r.letter), qPrintable(what));
        return;
    }

    if (s.kind == SectionKind::Fraction) {
        QCOMPARE(g.type, QuestionType::Fraction);
        // The result of the parse is used without a check here, because any text the generator
        // stores for a fraction section is required to parse.
        const FractionQuestion drawn = *ParseFractionQuestion(g.question);
        QCOMPARE(drawn.terms.size(), 2);
        QVERIFY2(SectionOperators(s).contains(*OpOfSign(drawn.operators.front())), qPrintable(what));
        QSet<QString> denominators;
        int wholes = 0;
        for (const FractionTerm& t : drawn.terms) {
            if (!t.isFraction()) {
                QVERIFY2(r.wholeTerms, qPrintable(what));
                ++wholes;
                continue;
            }
            const int n = t.numerator.toInt(), d = t.denominator.toInt();
            QVERIFY2(r.denominators.contains(d), qPrintable(what));
            // Each fraction term must be proper and in lowest terms: 2/4 fails on gcd 2, and 5/5
            // fails on n<d.
            QVERIFY2(n >= 1 && n < d && std::gcd(n, d) == 1, qPrintable("not proper in lowest terms: " + what));
            QVERIFY2(!t.isMixed() || r.mixedTerms, qPrintable(what));
            // The denominator texts are gathered in a set. It holds one entry when the two
            // fractions share a denominator and two when they differ.
            denominators.insert(t.denominator);
        }
        QVERIFY2(wholes <= 1, qPrintable(what));
        if (r.sameDenominator == Requirement::Must)
            QVERIFY2(denominators.size() == 1, qPrintable(what));
        if (r.sameDenominator == Requirement::MustNot)
            QVERIFY2(denominators.size() == 2, qPrintable(what));
        const FractionParts answer = SplitFractionAnswer(g.answer);
        // An answer counts as mixed when it is a fraction with a whole part, such as 2又8/15.
        const bool mixed = answer.isFraction && !answer.whole.isEmpty();
        if (r.mixedAnswers == Requirement::Must)
            QVERIFY2(mixed, qPrintable(what));
        if (r.mixedAnswers == Requirement::MustNot)
            QVERIFY2(answer.isFraction && answer.whole.isEmpty(), qPrintable(what));
        if (!r.allowTrivial)
            QVERIFY2(answer.number != "0", qPrintable(what));
        return;
    }

    // Every remaining kind stores General questions. Only MissingOperand has a blank, and only
    // TwoSteps has three numbers.
    QCOMPARE(g.type, QuestionType::General);
    const ArithmeticQuestion& a = std::get<ArithmeticQuestion>(*q);
    const bool missing = s.kind == SectionKind::MissingOperand;
    QCOMPARE(a.blank >= 0, missing);
    QCOMPARE(a.size, s.kind == SectionKind::TwoSteps ? 3 : 2);

    // The written numbers of the question, the blank's answer put in.
    const QString left = g.question.section(kEquals, 0, 0);
    // The blank is filled with the answer so that its number is range-checked too. "（ ）＋5＝12" with
    // the answer 7 gives "7＋5", and so the numbers 7 and 5.
    const QString filled = missing ? QString(left).replace(a.blankText, g.answer) : left;
    const QStringList numbers = NumberTexts(filled);
    QCOMPARE(numbers.size(), a.size);
    for (int i = 0; i < numbers.size(); ++i) {
        const QString& n = numbers.at(i);
        // The number at position i is checked against OperandRange(r, i).
        const IntRange range = OperandRange(r, i);
        QVERIFY2(Value(n) >= range.low && Value(n) <= range.high, qPrintable("number out of range: " + what));
        if (s.kind == SectionKind::Decimal) {
            // places counts the digits after the point, so "2.05" gives 2. A trailing zero such as
            // "2.50" fails the check.
            const int places = int(n.size() - n.indexOf('.') - 1);
            QVERIFY2(n.contains('.') && r.decimalPlaces.contains(places) && !n.endsWith('0'), qPrintable(what));
        } else {
            QVERIFY2(!n.contains('.'), qPrintable(what));
        }
    }
    // The signs are collected in order, and each one must be among the section's operators.
    QStringList signs;
    for (QChar c : left) {
        if (const std::optional<Op> op = OpOfSign(c)) {
            signs << QString(c);
            QVERIFY2(SectionOperators(s).contains(*op), qPrintable(what));
        }
    }
    // For a missing operand, the result is the right side of the question; otherwise it is the
    // stored answer.
    const QString result = missing ? g.question.section(kEquals, 1) : g.answer;
    if (r.result)
        QVERIFY2(Value(result) >= r.result->low && Value(result) <= r.result->high, qPrintable("result: " + what));
    // With exact division, the quotient must have no decimal point.
    if (s.kind == SectionKind::Division && r.exactDivision)
        QVERIFY2(!g.answer.contains('.'), qPrintable(what));
    if (s.kind == SectionKind::TwoSteps) {
        // Brackets are recognised by the full-width opening bracket.
        const bool brackets = left.contains(QStringLiteral("（"));
        if (r.brackets == Requirement::Must)
            QVERIFY2(brackets, qPrintable(what));
        if (r.brackets == Requirement::MustNot)
            QVERIFY2(!brackets, qPrintable(what));
        if (r.exactDivision) {
            // every quotient whole: each division of the question, worked alone
            QVERIFY2(!EvalArithmetic(left).contains('.'), qPrintable(what));
        }
    }
    // The carry rule applies only to two-number ＋ and － questions, and it is worked out by
    // ColumnsCarry. For example, 34＋45 does not carry, so it fails a section whose carry is Must.
    if (a.size == 2) {
        const QString& x = numbers.at(0);
        const QString& y = numbers.at(1);
        const QString sign = signs.front();
        if (r.carry != Requirement::Either && (sign == kPlus || sign == kMinus)) {
            const bool carries = ColumnsCarry(x, y, sign == kMinus);
            QVERIFY2(carries == (r.carry == Requirement::Must), qPrintable("carry rule: " + what));
        }
        if (!r.allowTrivial) {
            // The trivial cases are ＋0; －0 and a－a; ×0 and ×1. The final branch covers the
            // remaining sign, ÷, where 0÷b, a÷1 and a÷a are trivial.
            bool trivial = false;
            if (sign == kPlus)
                trivial = IsZero(x) || IsZero(y);
            else if (sign == kMinus)
                trivial = IsZero(y) || Value(x) == Value(y);
            else if (sign == kTimes)
                trivial = IsZero(x) || IsZero(y) || IsOne(x) || IsOne(y);
            else
                trivial = IsZero(x) || IsOne(y) || Value(x) == Value(y);
            QVERIFY2(!trivial, qPrintable("trivial: " + what));
        }
    } else if (!r.allowTrivial) {
        // Three-number questions are only checked for a zero operand.
        for (const QString& n : numbers)
            QVERIFY2(!IsZero(n), qPrintable("trivial: " + what));
    }
}

// The stored answer: right when typed, and the question's own value.
void GeneratorTest::checkAnswer(const GeneratedQuestion& g)
{
    const QString what = g.question + " / " + g.answer;
    // The answer is typed into the boxes BoxesFor gives for its type, as a pupil would type it.
    const Judgement typed = JudgeAnswer(g.answer, int(g.type), BoxesFor(g.answer, g.type));
    QVERIFY2(typed.right(), qPrintable("typed answer judged wrong: " + what));

    if (g.type == QuestionType::Fraction) {
        // The evaluator works exactly, so the stored answer worked as a sum has the
        // same text as the question worked.
        const FractionQuestion drawn = *ParseFractionQuestion(g.question);
        // The drawn question is rebuilt as an arithmetic text and evaluated. Its value as a double
        // only decides whether a whole part is expected.
        const QString evaluated = EvalArithmetic(FractionExpression(drawn));
        const double expected = Value(evaluated);
        const FractionParts parts = SplitFractionAnswer(g.answer);
        // A whole-number answer must be an integer text identical to the evaluator's text.
        if (!parts.isFraction) {
            QVERIFY2(!parts.number.contains('.'), qPrintable(what));
            QCOMPARE(parts.number, evaluated);
            return;
        }
        const int n = parts.numerator.toInt(), d = parts.denominator.toInt();
        // The answer is rebuilt as "w+n/d" and must evaluate to the same text as the question
        // does.
        const QString stored = (parts.whole.isEmpty() ? QString() : parts.whole + "+") + parts.numerator + "/" + parts.denominator;
        QVERIFY2(EvalArithmetic(stored) == evaluated, qPrintable("value: " + what + " / " + evaluated));
        QVERIFY2(n >= 1 && n < d && std::gcd(n, d) == 1, qPrintable("not lowest terms: " + what));
        // A whole part must be present exactly when the value is at least 1. For 3/5, expected is
        // 0.6, so there is no whole part.
        QCOMPARE(parts.whole.isEmpty(), expected < 1);
        if (parts.whole.isEmpty()) {
            // the same fraction not in lowest terms counts as right too
            AnswerBoxes doubled;
            doubled.numerator = QString::number(n * 2);
            doubled.denominator = QString::number(d * 2);
            QVERIFY2(JudgeAnswer(g.answer, int(g.type), doubled).right(), qPrintable(what));
        }
        return;
    }
    const QString left = g.question.section(kEquals, 0, 0);
    const QString right = g.question.section(kEquals, 1);
    if (g.type == QuestionType::LetterEquation) {
        // put the solution back: "3x" is 3×x
        const QString value = g.answer.section('=', 1);
        QString substituted;
        // Each ASCII letter is replaced by the value, with × put in after a digit. So "3x＋5" with
        // 7 becomes "3×7＋5", and full-width signs and brackets pass through unchanged.
        for (qsizetype i = 0; i < left.size(); ++i) {
            const QChar c = left.at(i);
            if (c.isLetter() && c.unicode() < 0x80)
                substituted += (i > 0 && left.at(i - 1).isDigit() ? kTimes : QString()) + value;
            else
                substituted += c;
        }
        QCOMPARE(EvalArithmetic(substituted), right);
        // For the letter x, the answer must begin with the upper-case "X=". For any other letter,
        // the empty prefix always matches.
        QVERIFY(g.answer.startsWith(left.contains('x') ? "X=" : ""));
        AnswerBoxes lower;
        // An answer typed in lower case must also be judged right.
        lower.key = g.answer.toLower();
        QVERIFY2(JudgeAnswer(g.answer, int(g.type), lower).right(), qPrintable(what));
        return;
    }
    // A non-empty right side here means a missing-operand question, because plain and two-step
    // questions end in ＝.
    if (!right.isEmpty()) {
        // a missing operand: the answer put into the blank makes the equation true
        const ArithmeticQuestion a = std::get<ArithmeticQuestion>(*ReadQuestion(g.question, g.answer, 0));
        QString filled = left;
        // The answer is put into the blank, and the filled left side must evaluate to the right
        // side's text.
        filled.replace(a.blankText, g.answer);
        QCOMPARE(EvalArithmetic(filled), right);
        return;
    }
    // Exactly the text the editor computes for the question, decimals included (8.2－1.1
    // is 7.1, not a binary neighbour of it), and so exactly what a pupil types.
    QCOMPARE(g.answer, EvalArithmetic(g.question));
    // A decimal answer has no trailing zero, such as "7.10".
    if (g.answer.contains('.'))
        QVERIFY2(!g.answer.endsWith('0'), qPrintable(what));
}

void GeneratorTest::sameSeedSamePaper()
{
    // The paper takes the first section of built-in presets 1 and 15, so it mixes two kinds of
    // question.
    const QList<Section> sections = {BuiltInPresets().at(1).sections.front(), BuiltInPresets().at(15).sections.front()};
    // The same seed must give identical questions and answers in the same order.
    const GeneratedPaper a = GeneratePaper(sections, 424242);
    const GeneratedPaper b = GeneratePaper(sections, 424242);
    const GeneratedPaper c = GeneratePaper(sections, 424243);
    QVERIFY(a.ok());
    QCOMPARE(a.questions.size(), b.questions.size());
    for (int i = 0; i < a.questions.size(); ++i) {
        QCOMPARE(a.questions.at(i).question, b.questions.at(i).question);
        QCOMPARE(a.questions.at(i).answer, b.questions.at(i).answer);
    }
    int same = 0;
    for (int i = 0; i < a.questions.size(); ++i)
        same += a.questions.at(i).question == c.questions.at(i).question;
    // The neighbouring seed must match in fewer than half of the positions. With integer division,
    // 30 questions allow at most 14 matches.
    QVERIFY(same < a.questions.size() / 2);
}

// Two sections that ask for the same questions share them out.
void GeneratorTest::sectionsShareNoQuestion()
{
    Section s;
    s.kind = SectionKind::Multiplication;
    s.rules = DefaultRules(s.kind);
    // With factors from 2 to 9 there are 8×9/2 = 36 unordered pairs, and none of them is trivial.
    s.rules.operands = {{2, 9}};
    s.count = 18;
    // The two sections of 18 questions ask for all 36 pairs between them, so the second section
    // can only use what the first left.
    const GeneratedPaper paper = GeneratePaper({s, s}, 5);
    QVERIFY2(paper.ok(), qPrintable(paper.refusal));
    QSet<QString> seen;
    for (const GeneratedQuestion& g : paper.questions) {
        const QString key = SameQuestionKey(g);
        QVERIFY2(!seen.contains(key), qPrintable(g.question));
        seen.insert(key);
    }
    // Exactly 36 distinct keys means every pair appeared once.
    QCOMPARE(seen.size(), 36);
}

namespace {

// How many different questions a＋b (or a－b) there are with a and b in [low, high], the
// result at most `most`, no ＋0, －0 or a－a, and carrying or not: counted here by hand.
int CountByHand(bool subtract, int low, int high, int most, Requirement carry)
{
    // Addition pairs are stored as (smaller, larger), so 3＋5 and 5＋3 count once, while subtraction
    // keeps its order.
    QSet<QPair<int, int>> questions;
    for (int a = low; a <= high; ++a) {
        for (int b = low; b <= high; ++b) {
            const int result = subtract ? a - b : a + b;
            // This excludes negative results, results above most, ＋0 and －0, 0＋b, and a－a, which
            // are the cases the generator treats as trivial.
            if (result < 0 || result > most || b == 0 || (!subtract && a == 0) || (subtract && a == b))
                continue;
            // Carrying is judged by this file's own ColumnsCarry rather than the program's
            // Carries.
            const bool carries = ColumnsCarry(QString::number(a), QString::number(b), subtract);
            if (carry != Requirement::Either && carries != (carry == Requirement::Must))
                continue;
            questions.insert(subtract ? qMakePair(a, b) : qMakePair(std::min(a, b), std::max(a, b)));
        }
    }
    return int(questions.size());
}

// The same bound caps the operands and the result, matching the range CountByHand counts over.
Section Additive(SectionKind kind, int high, Requirement carry, int count)
{
    Section s;
    s.kind = kind;
    s.rules = DefaultRules(kind);
    s.rules.operands = {{0, high}};
    s.rules.result = IntRange{0, high};
    s.rules.carry = carry;
    s.count = count;
    return s;
}

} // namespace

void GeneratorTest::refusesWithTheTrueNumber_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("refusal");
    // Each requested count of 500 or 9999 exceeds the hand count, so the refusal must name exactly
    // that count.
    const int noCarry = CountByHand(false, 0, 20, 20, Requirement::MustNot);
    QTest::addRow("20_no_carry_addition")
        << Additive(SectionKind::Addition, 20, Requirement::MustNot, 500)
        << QStringLiteral("第1部分：20以内不进位的加法最多只有%1道不同的题目，请减少题目数量或放宽出题要求。").arg(noCarry);
    QTest::addRow("20_borrowing_subtraction")
        << Additive(SectionKind::Subtraction, 20, Requirement::Must, 500)
        << QStringLiteral("第1部分：20以内退位的减法最多只有%1道不同的题目，请减少题目数量或放宽出题要求。")
               .arg(CountByHand(true, 0, 20, 20, Requirement::Must));
    // A space too large to list at once: found by drawing, then listed to count.
    QTest::addRow("200_no_carry_addition")
        << Additive(SectionKind::Addition, 200, Requirement::MustNot, 9999)
        << QStringLiteral("第1部分：200以内不进位的加法最多只有%1道不同的题目，请减少题目数量或放宽出题要求。")
               .arg(CountByHand(false, 0, 200, 200, Requirement::MustNot));
    // The factors 1 to 9 give 45 unordered pairs, and the 9 pairs containing 1 are trivial,
    // leaving 36.
    Section table;
    table.kind = SectionKind::Multiplication;
    table.rules = DefaultRules(table.kind);
    table.rules.operands = {{1, 9}};
    table.count = 40;
    QTest::addRow("times_table") << table
                                 << QStringLiteral("第1部分：乘法最多只有36道不同的题目，请减少题目数量或放宽出题要求。");
    // With operands and result no greater than 5, no units column can reach 10, so no question can
    // carry and nothing fits.
    Section none = Additive(SectionKind::Addition, 5, Requirement::Must, 1);
    QTest::addRow("nothing_fits") << none
                                  << QStringLiteral("第1部分：找不到符合要求的10以内进位的加法题目，请放宽出题要求。");
}

void GeneratorTest::refusesWithTheTrueNumber()
{
    QFETCH(Section, section);
    QFETCH(QString, refusal);
    // A refused paper must carry no questions at all.
    const GeneratedPaper paper = GeneratePaper({section}, 99);
    QCOMPARE(paper.refusal, refusal);
    QVERIFY(paper.questions.isEmpty());

    // Earlier sections' questions are left out of the count, and said so.
    if (QTest::currentDataTag() == QByteArray("20_no_carry_addition")) {
        Section first = section;
        first.count = 40;
        const int all = CountByHand(false, 0, 20, 20, Requirement::MustNot);
        QCOMPARE(GeneratePaper({first, section}, 3).refusal,
                 QStringLiteral("第2部分：除去前面各部分已经出过的40道，20以内不进位的加法最多只有%1道不同的题目，"
                                "请减少题目数量或放宽出题要求。")
                     .arg(all - 40));
    }
}

void GeneratorTest::meetsACountOfExactlyTheMaximum()
{
    // A count equal to the hand count must be met in full for three seeds, so no reachable
    // question can be missed.
    const int most = CountByHand(false, 0, 20, 20, Requirement::MustNot);
    for (quint64 seed : {1, 2, 3}) {
        const GeneratedPaper paper = GeneratePaper({Additive(SectionKind::Addition, 20, Requirement::MustNot, most)}, seed);
        QVERIFY2(paper.ok(), qPrintable(paper.refusal));
        QCOMPARE(paper.questions.size(), most);
    }
}

void GeneratorTest::refusesImpossibleRules_data()
{
    QTest::addColumn<QList<Section>>("sections");
    QTest::addColumn<QString>("refusal");
    // base is valid, and each row breaks one rule of a copy.
    Section base = Additive(SectionKind::AddSub, 20, Requirement::Either, 10);
    QTest::addRow("no_sections") << QList<Section>{} << QStringLiteral("请至少添加一部分题目。");
    Section s = base;
    s.count = 0;
    QTest::addRow("count_zero") << QList<Section>{s} << QStringLiteral("第1部分：题目数量至少是1道。");
    s = base;
    s.rules.operands = {{0, 20}, {30, 10}};
    // The broken section is placed second so the message must name part 2.
    QTest::addRow("range_upside_down") << QList<Section>{base, s} << QStringLiteral("第2部分：第2个数的最小值大于最大值。");
    s = base;
    s.rules.result = IntRange{20, 0};
    QTest::addRow("result_upside_down") << QList<Section>{s} << QStringLiteral("第1部分：得数的最小值大于最大值。");
    s = base;
    s.rules.operands = {{0, 10'000'000}};
    QTest::addRow("too_large") << QList<Section>{s} << QStringLiteral("第1部分：第1个数的范围只能在0到999999之间。");
    s.kind = SectionKind::Fraction;
    s.rules = DefaultRules(s.kind);
    s.rules.denominators = {1, 9};
    QTest::addRow("denominator_one") << QList<Section>{s}
                                     << QStringLiteral("第1部分：分母只能在2到100之间，且最小值不能大于最大值。");
    s.kind = SectionKind::Decimal;
    s.rules = DefaultRules(s.kind);
    s.rules.decimalPlaces = {1, 7};
    QTest::addRow("decimal_places") << QList<Section>{s} << QStringLiteral("第1部分：小数的位数只能是1到4位。");
    s.kind = SectionKind::LetterEquation;
    s.rules = DefaultRules(s.kind);
    // A character above ASCII is used as the letter.
    s.rules.letter = QChar(0x672A);
    QTest::addRow("letter") << QList<Section>{s} << QStringLiteral("第1部分：方程里的字母只能是一个英文字母。");
    Section big = base;
    // Each section alone is within the limit, but 2×6000 = 12000 is over the total of 10000.
    big.count = 6000;
    QTest::addRow("paper_too_long") << QList<Section>{big, big}
                                    << QStringLiteral("一次最多出10000道题，现在一共是12000道。");
}

void GeneratorTest::refusesImpossibleRules()
{
    QFETCH(QList<Section>, sections);
    QFETCH(QString, refusal);
    QCOMPARE(GeneratePaper(sections, 1).refusal, refusal);
}

void GeneratorTest::carryingAsATeacherMeansIt_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    // Bit i is set when column i, counted from the last digit, carries or borrows. 38＋45 carries
    // in the units (0b1), and 999＋1 carries in three columns (0b111).
    QTest::addColumn<quint32>("mask");
    QTest::addRow("38+45") << "38＋45＝" << "83" << quint32(0b1);
    QTest::addRow("34+45") << "34＋45＝" << "79" << quint32(0);
    QTest::addRow("60+50_tens") << "60＋50＝" << "110" << quint32(0b10);
    QTest::addRow("999+1_every_column") << "999＋1＝" << "1000" << quint32(0b111);
    QTest::addRow("52-27") << "52－27＝" << "25" << quint32(0b1);
    QTest::addRow("45-23") << "45－23＝" << "22" << quint32(0);
    QTest::addRow("100-1_borrows_twice") << "100－1＝" << "99" << quint32(0b11);
    // 42×3: 2×3=6 does not carry, but 4×3=12 carries out of the tens, giving 0b10.
    QTest::addRow("42x3_tens") << "42×3＝" << "126" << quint32(0b10);
    QTest::addRow("12x3") << "12×3＝" << "36" << quint32(0);
    QTest::addRow("16x3_units") << "16×3＝" << "48" << quint32(0b1);
    // Columns count from the last decimal place. 1.25＋0.8: 5+0 does not carry, and 2+8 carries out
    // of the tenths, giving 0b10.
    QTest::addRow("decimal_tenths") << "1.25＋0.8＝" << "2.05" << quint32(0b10);
    QTest::addRow("decimal_borrow") << "3.2－1.5＝" << "1.7" << quint32(0b1);
    // The blank is worked with its answer, 7＋5, which carries in the units.
    QTest::addRow("missing_operand") << "（ ）＋5＝12" << "7" << quint32(0b1);
}

void GeneratorTest::carryingAsATeacherMeansIt()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(quint32, mask);
    const std::optional<Question> q = ReadQuestion(question, answer, 0);
    QVERIFY(q.has_value());
    const CarryPattern carries = Carries(*q);
    // A two-number question has one mask.
    QCOMPARE(carries.count, 1);
    QCOMPARE(carries.masks[0], mask);
}

void GeneratorTest::sameQuestionEitherWayRound_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstAnswer");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondAnswer");
    // The type values are 0 for general, 1 for fraction and 2 for letter equations, as passed to
    // ReadQuestion.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("same");
    QTest::addRow("a+b_b+a") << "3＋5＝" << "8" << "5＋3＝" << "8" << 0 << true;
    QTest::addRow("axb_bxa") << "3×5＝" << "15" << "5×3＝" << "15" << 0 << true;
    QTest::addRow("a-b_b-a") << "8－5＝" << "3" << "5－3＝" << "2" << 0 << false;
    QTest::addRow("blank_either_side") << "（ ）＋5＝12" << "7" << "5＋（ ）＝12" << "7" << 0 << true;
    QTest::addRow("blank_other_number") << "（ ）＋5＝12" << "7" << "7＋（ ）＝12" << "5" << 0 << false;
    QTest::addRow("brackets_first_or_last") << "（2＋3）×4＝" << "20" << "4×（2＋3）＝" << "20" << 0 << true;
    QTest::addRow("inner_turned") << "（2＋3）×4＝" << "20" << "（3＋2）×4＝" << "20" << 0 << true;
    QTest::addRow("x+b_b+x") << "x＋5＝12" << "x=7" << "5＋x＝12" << "x=7" << 2 << true;
    // The terms are written as {whole, numerator, denominator}, and the answer is given in the
    // multi-line layout.
    QTest::addRow("fractions_turned") << FormatFractionQuestion({{{"", "1", "5"}, {"", "2", "5"}}, {kPlusSign}, {}})
                                      << " 3 \r\n──\r\n 5 \r\n"
                                      << FormatFractionQuestion({{{"", "2", "5"}, {"", "1", "5"}}, {kPlusSign}, {}})
                                      << " 3 \r\n──\r\n 5 \r\n" << 1 << true;
}

void GeneratorTest::sameQuestionEitherWayRound()
{
    QFETCH(QString, first);
    QFETCH(QString, firstAnswer);
    QFETCH(QString, second);
    QFETCH(QString, secondAnswer);
    QFETCH(int, type);
    QFETCH(bool, same);
    const std::optional<Question> a = ReadQuestion(first, firstAnswer, type);
    const std::optional<Question> b = ReadQuestion(second, secondAnswer, type);
    QVERIFY(a && b);
    // This checks the program's own KeyOf, not this file's SameQuestionKey.
    QCOMPARE(KeyOf(*a) == KeyOf(*b), same);
}

// Rules the built-in presets leave at their defaults, each on a section of its own.
void GeneratorTest::rulesOfTheOtherKinds_data()
{
    QTest::addColumn<Section>("section");
    // s is reused, and each row overwrites the fields it needs.
    Section s = Additive(SectionKind::AddSub, 100, Requirement::Must, 30);
    QTest::addRow("add_sub_carrying") << s;
    s = Additive(SectionKind::AddSub, 100, Requirement::MustNot, 30);
    QTest::addRow("add_sub_not_carrying") << s;
    s = Additive(SectionKind::FourOps, 100, Requirement::Either, 60);
    QTest::addRow("four_ops") << s;
    s = Additive(SectionKind::MissingOperand, 50, Requirement::Either, 30);
    s.rules.operators = {Op::Mul, Op::Div};
    s.rules.blank = 2;
    QTest::addRow("missing_times_divide_second") << s;
    s = Additive(SectionKind::MissingOperand, 100, Requirement::MustNot, 30);
    s.rules.blank = 1;
    QTest::addRow("missing_first_no_carry") << s;
    s = Additive(SectionKind::Division, 100, Requirement::Either, 30);
    s.rules.operands = {{1, 100}, {2, 20}};
    s.rules.exactDivision = false;
    s.rules.decimalPlaces = {1, 1};
    QTest::addRow("division_with_decimal_quotients") << s;
    s = Additive(SectionKind::Decimal, 10, Requirement::Must, 30);
    s.rules.decimalPlaces = {2, 3};
    QTest::addRow("decimals_carrying_two_three_places") << s;
    s = Additive(SectionKind::Decimal, 10, Requirement::Either, 30);
    s.rules.operators = {Op::Div};
    // Resetting the result leaves division results free of the default bound.
    s.rules.result.reset();
    QTest::addRow("decimal_division") << s;
    s = Additive(SectionKind::TwoSteps, 100, Requirement::Either, 30);
    s.rules.brackets = Requirement::Must;
    s.rules.operators = {Op::Mul, Op::Div};
    QTest::addRow("two_steps_times_divide_brackets") << s;
    s = Additive(SectionKind::TwoSteps, 100, Requirement::Either, 30);
    s.rules.allowTrivial = true;
    QTest::addRow("two_steps_trivial_allowed") << s;
    // Changing the kind resets the rules to that kind's defaults before the fraction rules are
    // set.
    s.kind = SectionKind::Fraction;
    s.rules = DefaultRules(s.kind);
    s.count = 30;
    s.rules.mixedAnswers = Requirement::Must;
    s.rules.sameDenominator = Requirement::Either;
    QTest::addRow("fractions_mixed_answers") << s;
    // The later fraction row keeps the earlier settings and changes only the answers and the
    // signs.
    s.rules.mixedAnswers = Requirement::MustNot;
    s.rules.operators = {Op::Add, Op::Sub, Op::Mul, Op::Div};
    QTest::addRow("fractions_proper_answers_all_signs") << s;
    s.kind = SectionKind::LetterEquation;
    s.rules = DefaultRules(s.kind);
    s.rules.forms = {EquationForm::XDivA, EquationForm::BMinusX};
    s.rules.letter = 'y';
    // Two-digit solutions, with the letter y.
    s.rules.solution = {10, 99};
    QTest::addRow("equations_two_forms_letter_y") << s;
}

void GeneratorTest::rulesOfTheOtherKinds()
{
    QFETCH(Section, section);
    // There are ten seeds per row, and each paper must meet its count in full.
    for (quint64 seed = 1; seed <= 10; ++seed) {
        const GeneratedPaper paper = GeneratePaper({section}, seed);
        QVERIFY2(paper.ok(), qPrintable(paper.refusal));
        QCOMPARE(paper.questions.size(), section.count);
        for (const GeneratedQuestion& g : paper.questions) {
            checkQuestion(section, g);
            if (QTest::currentTestFailed())
                return;
            if (section.kind == SectionKind::LetterEquation) {
                // The answer starts with the letter upper-cased, as "Y=".
                QVERIFY(g.answer.startsWith("Y="));
                continue;  // the hand check of checkAnswer reads x only
            }
            checkAnswer(g);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

void GeneratorTest::oneLineForms()
{
    // A one-line mixed term joins the whole part to the fraction with 又.
    const QString question = FormatFractionQuestion({{{"", "1", "5"}, {"2", "1", "3"}}, {kPlusSign}, {}});
    QCOMPARE(OneLineQuestion(question, QuestionType::Fraction), QStringLiteral("1/5＋2又1/3＝"));
    // The multi-line layout of a mixed answer becomes the same one-line form.
    QCOMPARE(OneLineAnswer(QStringLiteral("  8 \r\n2──\r\n  15 \r\n"), QuestionType::Fraction),
             QStringLiteral("2又8/15"));
    QCOMPARE(OneLineAnswer(QStringLiteral(" 3 \r\n──\r\n 5 \r\n"), QuestionType::Fraction), QStringLiteral("3/5"));
    QCOMPARE(OneLineAnswer(QStringLiteral("2"), QuestionType::Fraction), QStringLiteral("2"));
    QCOMPARE(OneLineQuestion(QStringLiteral("25＋17＝"), QuestionType::General), QStringLiteral("25＋17＝"));
}

// The test runs without an application object, because every slot only works on data.
QTEST_APPLESS_MAIN(GeneratorTest)
#include "generator_test.moc"
