/*
 * Tests the variant-paper maker. Each sample question is read with ReadQuestion and must write
 * back unchanged. It is then passed to MakeVariantPaper under thirty seeds. Each variant is
 * compared with the original: the same type, a different text, an answer JudgeAnswer accepts, the
 * same skeleton of digits and signs, a value that evaluates to its answer, and, for two-number
 * sums, differences and products, the same carrying columns. Questions that cannot be varied must
 * come back copied and listed in VariantPaper::unchanged. Whole papers check that list, the
 * summary text, that a seed repeats its output, and that no question is asked twice.
 */
#include "drill/fraction_question.h"
#include "drill/judge.h"
#include "drill/question_reader.h"
#include "drill/variant.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "text/textfunctions.h"

#include <QtTest>

#include <cmath>
#include <numeric>

// Variant papers: every question keeps its shape with new numbers and a right answer;
// what cannot be varied is copied unchanged and counted.

namespace {

// The full-width equals sign that divides a question into the left side that is worked out and the
// right side, as in "25＋17＝（ ）".
const QString kEquals = QStringLiteral("＝");

// Builds a drawn fraction question from its terms and the signs between them, with no trailing
// instruction text; terms.size() - 1 signs are expected.
QString Fraction(const QList<FractionTerm>& terms, const QList<QChar>& signs)
{
    return FormatFractionQuestion({terms, signs, {}});
}

// Dereferences the optional from ComposeFractionAnswer without a check, so the rows that use it
// must pass parts that compose.
QString Answer(const QString& whole, const QString& n, const QString& d)
{
    return *ComposeFractionAnswer(whole, n, d);
}

// The question with every digit written as "d": signs, brackets, blanks, letters and
// how many digits each number has, worked out here from the text alone.
QString Skeleton(const QString& text)
{
    QString out;
    for (QChar c : text)
        out += c.isDigit() ? QChar('d') : c;
    return out;
}

// The same for a drawn fraction question: each term's digits and the signs.
QString FractionSkeleton(const QString& text)
{
    // A question that does not parse as a drawn fraction gives a fixed marker text, so comparing
    // two skeletons still fails when only one of them parses.
    const std::optional<FractionQuestion> q = ParseFractionQuestion(text);
    if (!q)
        return QStringLiteral("not drawn");
    QString out;
    // Operator i - 1 is written before term i, giving e.g. "(d/d)＋(d/d)" for 1/5＋2/5 and
    // "d(d/d)－d(d/d)" for 2 1/3－1 1/6.
    for (qsizetype i = 0; i < q->terms.size(); ++i) {
        if (i > 0)
            out += q->operators.at(i - 1);
        const FractionTerm& t = q->terms.at(i);
        out += Skeleton(t.whole) + "(" + Skeleton(t.numerator) + "/" + Skeleton(t.denominator) + ")";
    }
    return out;
}

// Which columns of a＋b carry, of a－b borrow, of a×b (long multiplication) make ten.
quint32 ColumnMask(QString a, QString b, QChar sign)
{
    // Counts the digits after the decimal point: "1.25" gives 2 and "38" gives 0.
    auto places = [](const QString& s) { return s.contains('.') ? s.size() - s.indexOf('.') - 1 : 0; };
    // For addition and subtraction, both numbers are padded to the same count of decimal places so
    // the columns line up once the points are removed. For example, "1.25" and "0.8" become "1.25"
    // and "0.80", then "125" and "080". A number without a point first gets one, so "4" beside
    // "0.5" becomes "4.0". Multiplication skips this step, because long multiplication lines up
    // the digits without the point.
    if (sign != QChar(0xD7)) {
        const qsizetype p = std::max(places(a), places(b));
        for (QString* s : {&a, &b}) {
            if (!s->contains('.') && p > 0)
                *s += '.';
            *s += QString(p - places(*s), '0');
        }
    }
    a.remove('.');
    b.remove('.');
    QList<int> da, db;
    // Digits are stored units first, so index k is column k counted from the right, and bit k of
    // the mask marks that column.
    for (qsizetype i = a.size() - 1; i >= 0; --i)
        da << a.at(i).digitValue();
    for (qsizetype i = b.size() - 1; i >= 0; --i)
        db << b.at(i).digitValue();
    quint32 mask = 0;
    int carry = 0;
    // A product can have as many digits as both factors together, so multiplication scans
    // da.size() + db.size() columns. Addition and subtraction scan only the longer number's
    // columns; a final carry past that is not recorded.
    const qsizetype columns = sign == QChar(0xD7) ? da.size() + db.size() : std::max(da.size(), db.size());
    for (qsizetype k = 0; k < columns; ++k) {
        int sum = carry;
        if (sign == QChar(0xD7)) {
            // Column k of long multiplication gathers every digit product da[i]*db[k-i] plus the
            // carry from column k-1. For 42×3 (da=[2,4], db=[3]): column 0 sums 6; column 1 sums
            // 4×3=12, so bit 1 is set and 1 carries; column 2 sums 1. The mask is 2, meaning the
            // tens column makes ten.
            for (qsizetype i = 0; i <= k; ++i)
                if (i < da.size() && k - i < db.size())
                    sum += da.at(i) * db.at(k - i);
            carry = sum / 10;
            if (sum >= 10)
                mask |= 1u << k;
        } else if (sign == QChar(0xFF0D)) {
            // value() gives 0 past the end of the shorter number. A borrow lowers the next top
            // digit by one. For 52－27 (da=[2,5], db=[7,2]), column 0 has 2<7, so it borrows and
            // sets bit 0; column 1 compares 5-1=4 with 2 and does not borrow. The mask is 1.
            const int top = da.value(k) - carry, bottom = db.value(k);
            carry = top < bottom ? 1 : 0;
            if (carry)
                mask |= 1u << k;
        } else {
            // For 38＋45, column 0 sums 8+5=13, which sets bit 0 and carries 1; column 1 sums
            // 1+3+4=8. The mask is 1. For 34＋45 no column reaches ten, so the mask is 0.
            sum += da.value(k) + db.value(k);
            carry = sum >= 10 ? 1 : 0;
            if (carry)
                mask |= 1u << k;
        }
    }
    return mask;
}

// Splits a text into its runs of digits, keeping a decimal point only after at least one digit.
// "1.25＋0.8＝" gives "1.25" and "0.8"; "（36－18）÷3" gives "36", "18" and "3".
QStringList Numbers(const QString& text)
{
    QStringList numbers;
    QString current;
    // The extra trailing space makes the loop flush a number that ends the text.
    for (QChar c : text + ' ') {
        if (c.isDigit() || (c == '.' && !current.isEmpty())) {
            current += c;
        } else if (!current.isEmpty()) {
            numbers << current;
            current.clear();
        }
    }
    return numbers;
}

// A fraction answer as an arithmetic text: a mixed number as whole+numerator/denominator.
QString AnswerExpression(const QString& answer)
{
    // A plain number stays as it is. A proper fraction becomes "3/5", and a mixed number "1 1/2"
    // becomes "1+1/2", so EvalArithmetic can give its value.
    const FractionParts p = SplitFractionAnswer(answer);
    if (!p.isFraction)
        return p.number;
    return (p.whole.isEmpty() ? QString() : p.whole + "+") + p.numerator + "/" + p.denominator;
}

// Classifies an answer as 0 for a plain number, 1 for a fraction with no whole part, and 2 for a
// mixed number. A variant must keep its original's class.
int AnswerKind(const QString& answer)
{
    const FractionParts p = SplitFractionAnswer(answer);
    return !p.isFraction ? 0 : (p.whole.isEmpty() ? 1 : 2);
}

// Rewrites a parsed fraction question as plain arithmetic for EvalArithmetic. Each fraction term
// is bracketed so its whole part is added before the operators apply: 2 1/3－1 1/6 becomes
// "(2+1/3)－(1+1/6)", and a whole term such as 6 stays bare.
QString Expression(const FractionQuestion& q)
{
    QString text;
    for (qsizetype i = 0; i < q.terms.size(); ++i) {
        if (i > 0)
            text += q.operators.at(i - 1);
        const FractionTerm& t = q.terms.at(i);
        text += t.isFraction() ? "(" + (t.whole.isEmpty() ? "" : t.whole + "+") + t.numerator + "/" + t.denominator + ")"
                               : t.whole;
    }
    return text;
}

// Puts an equation's solution in place of every ASCII letter on the left side. A × is added when a
// digit comes just before the letter, so "3x＋5" with "7" becomes "3×7＋5". Full-width and non-Latin
// letters are left alone.
QString Substituted(const QString& left, const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < left.size(); ++i) {
        const QChar c = left.at(i);
        if (c.isLetter() && c.unicode() < 0x80)
            out += (i > 0 && left.at(i - 1).isDigit() ? QStringLiteral("×") : QString()) + value;
        else
            out += c;
    }
    return out;
}

// QuestionItem keeps its type as text, so the numeric type is turned into a string here, as a
// loaded paper would hold it.
QuestionItem Item(int number, const QString& q, const QString& a, int type)
{
    return {number, q, a, QString::number(type)};
}

} // namespace

class VariantTest : public QObject {
    Q_OBJECT
private slots:
    // Uses the same rows as keepsTheShape, so every question that is varied is also checked to
    // round-trip through ReadQuestion.
    void readsAndWritesBack_data();
    void readsAndWritesBack();
    void keepsTheShape_data();
    void keepsTheShape();
    void copiesWhatCannotBeVaried_data();
    void copiesWhatCannotBeVaried();
    void paperCountsTheUnchanged();
    void samplePapers();
};

void VariantTest::readsAndWritesBack_data()
{
    keepsTheShape_data();
}

// A question read into numbers is written back as it stood, answer included.
void VariantTest::readsAndWritesBack()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, type);
    // The read question must print back character for character, brackets, blanks and answer form
    // (such as "x=7", "X=20" or a bare "8") included, and keep its type number.
    const std::optional<Question> q = ReadQuestion(question, answer, type);
    QVERIFY(q.has_value());
    QCOMPARE(QuestionText(*q), question);
    QCOMPARE(AnswerText(*q), answer);
    QCOMPARE(int(TypeOf(*q)), type);
}

void VariantTest::keepsTheShape_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("type");
    // Type 0 rows are general arithmetic; their names tell which shape or carrying pattern each
    // one covers.
    QTest::addRow("carry_units") << "38＋45＝" << "83" << 0;
    QTest::addRow("no_carry") << "34＋45＝" << "79" << 0;
    QTest::addRow("borrow_units") << "52－27＝" << "25" << 0;
    QTest::addRow("borrow_twice") << "100－1＝" << "99" << 0;
    QTest::addRow("times_carry_tens") << "42×3＝" << "126" << 0;
    QTest::addRow("division_whole") << "360÷8＝" << "45" << 0;
    QTest::addRow("decimal_division") << "4.8÷2＝" << "2.4" << 0;
    QTest::addRow("decimal_tenths_carry") << "1.25＋0.8＝" << "2.05" << 0;
    QTest::addRow("pure_decimals") << "0.5＋0.25＝" << "0.75" << 0;
    QTest::addRow("brackets_first") << "（36－18）÷3＝" << "6" << 0;
    QTest::addRow("brackets_last") << "8×（2＋3）＝" << "40" << 0;
    QTest::addRow("minus_brackets") << "120－（45＋30）＝" << "45" << 0;
    QTest::addRow("no_brackets_three") << "6＋4×5＝" << "26" << 0;
    QTest::addRow("answer_bracket_after_equals") << "25＋17＝（ ）" << "42" << 0;
    QTest::addRow("no_equals") << "25＋17" << "42" << 0;
    QTest::addRow("blank_first") << "（ ）＋5＝12" << "7" << 0;
    QTest::addRow("blank_divisor") << "12÷（ ）＝4" << "3" << 0;
    QTest::addRow("blank_factor_square") << "□×6＝42" << "7" << 0;
    QTest::addRow("trivial_kept_trivial") << "7×1＝" << "7" << 0;
    // Type 2 rows are equations. Their answers may name the letter in either case or give only the
    // number, and the variant must follow that form.
    QTest::addRow("equation_ax_plus_b") << "3x＋5＝26" << "x=7" << 2;
    QTest::addRow("equation_divide_upper_answer") << "x÷4＝5" << "X=20" << 2;
    QTest::addRow("equation_b_minus_x_bare_answer") << "45－x＝37" << "8" << 2;
    QTest::addRow("equation_letter_y") << "5＋y＝13" << "y=8" << 2;
    // Type 1 rows are drawn fractions. They cover same and different denominators, a mixed answer,
    // mixed terms, a whole-number factor and three terms.
    const QChar plus = kPlusSign, minus = kMinusSign, times = kTimesSign;
    QTest::addRow("fraction_same_denominator")
        << Fraction({{"", "1", "5"}, {"", "2", "5"}}, {plus}) << Answer("", "3", "5") << 1;
    QTest::addRow("fraction_other_denominators")
        << Fraction({{"", "1", "2"}, {"", "1", "3"}}, {plus}) << Answer("", "5", "6") << 1;
    QTest::addRow("fraction_mixed_answer")
        << Fraction({{"", "3", "4"}, {"", "3", "4"}}, {plus}) << Answer("1", "1", "2") << 1;
    QTest::addRow("fraction_mixed_terms")
        << Fraction({{"2", "1", "3"}, {"1", "1", "6"}}, {minus}) << Answer("1", "1", "6") << 1;
    QTest::addRow("fraction_times_whole")
        << Fraction({{"", "2", "3"}, {"6", "", ""}}, {times}) << Answer("4", "", "") << 1;
    QTest::addRow("fraction_three_terms")
        << Fraction({{"", "1", "2"}, {"", "1", "3"}, {"", "1", "6"}}, {plus, plus}) << Answer("1", "", "") << 1;
}

void VariantTest::keepsTheShape()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(int, type);
    const std::optional<Question> original = ReadQuestion(question, answer, type);
    QVERIFY(original.has_value());
    QStringList seenQuestions;
    // Thirty seeds per question are enough for the later check that at least three different
    // variants appear.
    for (quint64 seed = 1; seed <= 30; ++seed) {
        // A question that can be varied must never be counted as unchanged, and it must keep its
        // type and always get new text.
        const VariantPaper paper = MakeVariantPaper({Item(1, question, answer, type)}, seed);
        QCOMPARE(paper.questions.size(), 1);
        QVERIFY2(paper.unchanged.isEmpty(), qPrintable(question));
        const NewQuestion& v = paper.questions.front();
        const QString what = v.question + " / " + v.answer;
        QCOMPARE(v.type, type);
        QVERIFY2(v.question != question, qPrintable(what));
        seenQuestions << v.question;

        // right when typed, in the boxes of its type
        AnswerBoxes boxes;
        // Fills the answer boxes as a pupil would type the variant's answer. A whole-number
        // fraction answer goes in the whole box when the layout is Mixed and in the numerator box
        // otherwise. A fraction fills numerator and denominator, and its whole part only in the
        // Mixed layout. Other types use the single key box.
        if (type == 1) {
            const FractionParts p = SplitFractionAnswer(v.answer);
            const bool mixed = ChooseFractionLayout(v.answer) == FractionLayout::Mixed;
            if (!p.isFraction)
                (mixed ? boxes.whole : boxes.numerator) = p.number;
            else {
                boxes.numerator = p.numerator;
                boxes.denominator = p.denominator;
                boxes.whole = mixed ? p.whole : QString();
            }
        } else {
            boxes.key = v.answer;
        }
        QVERIFY2(JudgeAnswer(v.answer, type, boxes).right(), qPrintable(what));

        // For fractions the shape also covers which pairs of fraction terms share a denominator.
        // If 1/5＋2/5 had equal denominators, the variant's must be equal too, and 1/2＋1/3's must
        // stay different.
        if (type == 1) {
            QCOMPARE(FractionSkeleton(v.question), FractionSkeleton(question));
            const FractionQuestion was = *ParseFractionQuestion(question);
            const FractionQuestion now = *ParseFractionQuestion(v.question);
            for (qsizetype i = 0; i < was.terms.size(); ++i) {
                for (qsizetype j = i + 1; j < was.terms.size(); ++j) {
                    if (was.terms[i].isFraction() && was.terms[j].isFraction())
                        QCOMPARE(now.terms[i].denominator == now.terms[j].denominator,
                                 was.terms[i].denominator == was.terms[j].denominator);
                }
            }
            // The variant's answer must equal the variant's own expression in value, not just in
            // form.
            QCOMPARE(EvalArithmetic(AnswerExpression(v.answer)), EvalArithmetic(Expression(now)));
            QCOMPARE(AnswerKind(v.answer), AnswerKind(answer));
            continue;
        }
        // Both texts must match digit for digit apart from the digits themselves, so each number
        // keeps its number of digits and every sign, bracket and blank stays in place.
        QCOMPARE(Skeleton(v.question), Skeleton(question));
        const QString left = v.question.section(kEquals, 0, 0);
        const QString right = v.question.section(kEquals, 1);
        if (type == 2) {
            // A prefix such as "x=" or "X=" in the original answer must start the variant's answer
            // too. Only the value after it is put in place of the letter, and the left side must
            // then evaluate to the right side.
            const QString prefix = answer.contains('=') ? answer.section('=', 0, 0) + "=" : QString();
            QVERIFY2(v.answer.startsWith(prefix), qPrintable(what));
            QCOMPARE(EvalArithmetic(Substituted(left, v.answer.mid(prefix.size()))), right);
            continue;
        }
        const ArithmeticQuestion a = std::get<ArithmeticQuestion>(*original);
        // A question with a blank: the variant's answer put into the blank must make the left side
        // equal the right side.
        if (a.blank >= 0) {
            QString filled = left;
            filled.replace(a.blankText, v.answer);
            QCOMPARE(EvalArithmetic(filled), right);
            // The original's numbers are taken with its own answer in the blank, so the two carry
            // masks compare complete sums. For "（ ）＋5＝12" that is "7＋5" against the variant's
            // filled left side.
            const QStringList was = Numbers(QString(question.section(kEquals, 0, 0)).replace(a.blankText, answer));
            const QStringList now = Numbers(filled);
            // The first character that OpOfSign recognises picks the operation. Division is left
            // out of the carry comparison because ColumnMask handles only addition, subtraction
            // and long multiplication.
            const QChar sign = *std::find_if(left.begin(), left.end(), [](QChar c) { return OpOfSign(c).has_value(); });
            if (sign != kDivideSign)
                QCOMPARE(ColumnMask(now.at(0), now.at(1), sign), ColumnMask(was.at(0), was.at(1), sign));
            continue;
        }
        // Questions without a blank: the stored answer must be what the whole question evaluates
        // to, and a decimal answer must stay decimal.
        QCOMPARE(v.answer, EvalArithmetic(v.question));
        QCOMPARE(v.answer.contains('.'), answer.contains('.'));
        const QStringList was = Numbers(question);
        const QStringList now = Numbers(v.question);
        // Carry patterns are compared only for two-number questions; bracketed three-number ones
        // are checked on value alone.
        if (was.size() == 2) {
            const QChar sign = *std::find_if(left.begin(), left.end(), [](QChar c) { return OpOfSign(c).has_value(); });
            if (sign != kDivideSign)
                QCOMPARE(ColumnMask(now.at(0), now.at(1), sign), ColumnMask(was.at(0), was.at(1), sign));
        }
        // A question that multiplies by 1 must keep that factor in its variants, for example 7×1
        // stays a ×1 question.
        if (question.contains(QStringLiteral("×1＝")))
            QVERIFY(v.question.contains(QStringLiteral("×1＝")));
    }
    // new numbers each time, not one variant over and over
    seenQuestions.removeDuplicates();
    // Removing duplicates across the thirty seeds leaves the count of distinct variants, which
    // must be at least three.
    QVERIFY2(seenQuestions.size() >= 3, qPrintable(seenQuestions.join(' ')));
}

void VariantTest::copiesWhatCannotBeVaried_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    // The type column is text here, so a type that is not a number can be fed in as a paper might
    // hold it.
    QTest::addColumn<QString>("type");
    QTest::addRow("comparison") << "3○2" << "＞" << "0";
    QTest::addRow("only_zeros") << "0＋0＝" << "0" << "0";
    QTest::addRow("text_question") << "比一比：3＋2○6" << "＜" << "0";
    QTest::addRow("answer_not_its_own") << "25＋17＝" << "43" << "0";
    QTest::addRow("empty_answer") << "25＋17＝" << "" << "0";
    QTest::addRow("repeating_quotient") << "10÷3＝" << "3.33333333333333" << "0";
    QTest::addRow("four_numbers") << "1＋2＋3＋4＝" << "10" << "0";
    QTest::addRow("two_blanks") << "（ ）＋（ ）＝5" << "" << "0";
    QTest::addRow("decimal_equation") << "x＋3.5＝10" << "x=6.5" << "2";
    QTest::addRow("letter_twice") << "x＋x＝16" << "x=8" << "2";
    QTest::addRow("fraction_typed_line_by_line") << "1\r\n──\r\n2\r\n＋\r\n1\r\n──\r\n4＝" << " 3 \r\n──\r\n 4 \r\n" << "1";
    QTest::addRow("fraction_to_decimal")
        << FormatFractionQuestion({{{"", "3", "4"}}, {}, QStringLiteral("（化成小数）")}) << "0.75" << "1";
    // A mixed number too large for 64 bits: its value overflowed while being read.
    QTest::addRow("fraction_too_large")
        << FormatFractionQuestion({{{"999999999999999", "1", "999999999999999"}, {"", "1", "2"}}, {kPlusSign}, {}})
        << "1" << "1";
    // A type that is not a number is expected back as type 0 in the copied question.
    QTest::addRow("type_not_a_number") << "25＋17＝" << "42" << "x";
}

void VariantTest::copiesWhatCannotBeVaried()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, type);
    // Each of these questions must come back as the paper's only question, copied word for word
    // with its answer, and its number 1 must be listed as unchanged.
    const VariantPaper paper = MakeVariantPaper({{1, question, answer, type}}, 7);
    QCOMPARE(paper.unchanged, QList<int>{1});
    QCOMPARE(paper.questions.size(), 1);
    QCOMPARE(paper.questions.front().question, question);
    QCOMPARE(paper.questions.front().answer, answer);
    QCOMPARE(paper.questions.front().type, type == "x" ? 0 : type.toInt());
}

void VariantTest::paperCountsTheUnchanged()
{
    // Questions 2 (a comparison) and 4 (only zeros) cannot be varied. The other three can.
    const QList<QuestionItem> items = {Item(1, "38＋45＝", "83", 0), Item(2, "3○2", "＞", 0),
                                       Item(3, "3x＋5＝26", "x=7", 2), Item(4, "0＋0＝", "0", 0),
                                       Item(5, "（36－18）÷3＝", "6", 0)};
    // Two papers made from the same items with the same seed 11 must be identical question by
    // question.
    const VariantPaper a = MakeVariantPaper(items, 11);
    const VariantPaper b = MakeVariantPaper(items, 11);
    QCOMPARE(a.unchanged, (QList<int>{2, 4}));
    // The summary names the count of questions and lists the copied ones by number, joined with
    // the list comma.
    QCOMPARE(VariantSummaryText(a), QStringLiteral("变式卷共5道题，其中2道题无法变式，按原题照抄：第2、4题。"));
    // A paper where every question was varied gets the other summary text.
    QCOMPARE(VariantSummaryText(MakeVariantPaper({items.front()}, 1)), QStringLiteral("变式卷共1道题，每道题都换了新的数。"));
    QCOMPARE(a.questions.size(), items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(a.questions.at(i).question, b.questions.at(i).question);
        QCOMPARE(a.questions.at(i).type, items.at(i).type.toInt());
    }
    // The new paper asks no question twice, and none of the old paper's: once the
    // one-digit products of ten or more run out, the rest is copied and counted.
    const QList<QuestionItem> same(40, Item(1, "7×8＝", "56", 0));
    // Forty copies of 7×8: each variant must be new and different from the others. Once new ones
    // run out, the copied questions must be exactly the ones listed in unchanged, counted from 1.
    const VariantPaper many = MakeVariantPaper(same, 3);
    QSet<QString> questions;
    for (qsizetype i = 0; i < many.questions.size(); ++i) {
        const QString& q = many.questions.at(i).question;
        QCOMPARE(q == "7×8＝", many.unchanged.contains(int(i) + 1));
        if (q != "7×8＝") {
            QVERIFY(!questions.contains(q));
            questions.insert(q);
        }
    }
    QVERIFY(!many.unchanged.isEmpty());
    // At least twenty different new questions must come before the copying starts.
    QVERIFY(questions.size() >= 20);
}

// The papers installed with the program: whatever can be read is varied.
void VariantTest::samplePapers()
{
    // The data folder path is fixed when the test is built; every paper file listed in the
    // first-grade folder is loaded.
    const QString folder = QStringLiteral(ZENTARO_DATA_DIR "/ShiJuan/一年级/");
    for (const QString& name : ListPapersIn(folder)) {
        PaperDocument doc;
        QVERIFY(doc.load(folder + name + ".tpz"));
        const QList<QuestionItem> items = doc.listQuestions().items;
        // The paper must come back the same length. Its unchanged list must be exactly the
        // questions ReadQuestion cannot read, in paper order.
        const VariantPaper paper = MakeVariantPaper(items, 2024);
        QCOMPARE(paper.questions.size(), items.size());
        QList<int> unreadable;
        for (const QuestionItem& item : items) {
            if (!ReadQuestion(item.question, item.answer, item.type.toInt()))
                unreadable << item.number;
        }
        QCOMPARE(paper.unchanged, unreadable);
        // No installed paper may have more than two unreadable questions.
        QVERIFY2(unreadable.size() <= 2, qPrintable(name));
    }
}

// No application object is created, as these tests use no windows.
QTEST_APPLESS_MAIN(VariantTest)
#include "variant_test.moc"
