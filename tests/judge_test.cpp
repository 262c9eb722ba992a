/*
 * Checks answer judging against tables of cases: the _data functions supply the rows, and each
 * test function judges one row, with the two fraction tables sharing AddFractionColumns and
 * CheckFractionRow. JudgeAnswer takes the stored answer, a question type and the typed boxes. It
 * returns a Judgement whose typed is the text recorded and whose mark is kMarkRight or kMarkWrong.
 * The last two tables cover ChooseFractionLayout, which picks the mixed layout from a stored
 * answer, and ParseQuestionType with IsFractionType, which read the stored type text.
 */
#include "drill/judge.h"

#include <QtTest>

namespace {

// The expected marks, and the two-character bar that judging puts between numerator and
// denominator when a right fraction is given in other terms than the stored one.
const QString R = kMarkRight;
const QString W = kMarkWrong;
const QString kBar2 = QStringLiteral("──");

// Answer texts as the paper editor stores them: three lines, each ending in CR LF.
const QString kThreeQuarters = QStringLiteral(" 3 \r\n──\r\n 4 \r\n");
// The whole part stands before the bar on the middle line.
const QString kTwoAndThreeQuarters = QStringLiteral(" 3 \r\n2──\r\n 4 \r\n");

} // namespace

class JudgeTest : public QObject {
    Q_OBJECT
private slots:
    void generalQuestions_data();
    void generalQuestions();
    void drawnFractions_data();
    void drawnFractions();
    void singleNumberFractions_data();
    void singleNumberFractions();
    void fractionLayout_data();
    void fractionLayout();
    void questionType_data();
    void questionType();
};

// Fraction rows: the stored answer, the three boxes as typed, and what judging records.
void AddFractionColumns()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");
}

void CheckFractionRow()
{
    // QFETCH and QTEST work here because the helper runs inside a data-driven test function and
    // reads that function's current row.
    QFETCH(QString, answer);
    QFETCH(QString, whole);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    AnswerBoxes boxes;
    boxes.whole = whole;
    boxes.numerator = numerator;
    boxes.denominator = denominator;
    // The key box holds text on purpose: a fraction is judged from whole, numerator and
    // denominator only.
    boxes.key = QStringLiteral("ignored");  // the answer box plays no part for fractions
    const Judgement j = JudgeAnswer(answer, int(QuestionType::Fraction), boxes);
    QTEST(j.typed, "typed");
    QTEST(j.mark, "mark");
}

void JudgeTest::generalQuestions_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");

    // Typed text is trimmed of ASCII blanks, then compared as text with ASCII letters folded for
    // every type. So 0.50 differs from 0.5, a full-width digit from its ASCII one, and an inner
    // space counts. The stored answer is not trimmed, and an unknown type such as 5 is judged like
    // type 0.
    QTest::addRow("exact") << "42" << 0 << "42" << "42" << R;
    QTest::addRow("blanks_around_typed") << "12" << 0 << " \t12  " << "12" << R;
    QTest::addRow("empty_box_wrong") << "12" << 0 << "" << "" << W;
    QTest::addRow("empty_box_empty_answer") << "" << 0 << "   " << "" << R;
    QTest::addRow("letter_case_folded") << "X=5" << 2 << "x=5" << "x=5" << R;
    QTest::addRow("answer_lower_typed_upper") << "y=3" << 2 << "Y=3" << "Y=3" << R;
    QTest::addRow("type0_folds_too") << "abc" << 0 << "ABC" << "ABC" << R;
    QTest::addRow("non_ascii_not_folded") << "ä" << 0 << "Ä" << "Ä" << W;
    QTest::addRow("fullwidth_digit") << "5" << 0 << "５" << "５" << W;
    QTest::addRow("inner_space") << "x=5" << 2 << "x = 5" << "x = 5" << W;
    QTest::addRow("trailing_zero") << "0.5" << 0 << "0.50" << "0.50" << W;
    QTest::addRow("answer_not_trimmed") << "12 " << 0 << "12" << "12" << W;
    QTest::addRow("other_type_like_general") << "7" << 5 << "7" << "7" << R;
    QTest::addRow("fullwidth_space_kept") << "12" << 0 << "12　" << "12　" << W;
}

void JudgeTest::generalQuestions()
{
    QFETCH(QString, answer);
    QFETCH(int, type);
    QFETCH(QString, key);
    AnswerBoxes boxes;
    boxes.key = key;
    // A fraction box is filled to show it plays no part for these types.
    boxes.numerator = QStringLiteral("ignored");
    const Judgement j = JudgeAnswer(answer, type, boxes);
    QTEST(j.typed, "typed");
    QTEST(j.mark, "mark");
}

void JudgeTest::drawnFractions_data()
{
    AddFractionColumns();

    const QString a = kThreeQuarters;
    // A right answer is recorded as the stored text when typed exactly, as numerator, kBar2 and
    // denominator when equal in other terms, and as the typed decimal when given as a value. A
    // wrong one records the numerator, two CRs and the denominator, leaving the whole box out.
    QTest::addRow("exact") << a << "" << "3" << "4" << a << R;
    QTest::addRow("exact_with_blanks") << a << " " << " 3 " << "4 " << a << R;
    QTest::addRow("equal_fraction") << a << "" << "6" << "8" << "6" + kBar2 + "8" << R;
    // 0.75 is taken as the value of 3/4 when the denominator is empty or 1.
    QTest::addRow("value_no_denominator") << a << "" << "0.75" << "" << "0.75" << R;
    QTest::addRow("value_over_one") << a << "" << "0.75" << "1" << "0.75" << R;
    QTest::addRow("wrong_value") << a << "" << "0.7" << "" << "0.7\r\r" << W;
    QTest::addRow("other_fraction") << a << "" << "3" << "5" << "3\r\r5" << W;
    // Any whole number spoils a proper fraction, even with equal parts: 1 and 3/4 is wrong.
    QTest::addRow("whole_box_spoils_equal") << a << "1" << "3" << "4" << "3\r\r4" << W;
    QTest::addRow("whole_box_spoils_cross") << a << "1" << "6" << "8" << "6\r\r8" << W;
    QTest::addRow("all_empty") << a << "" << "" << "" << "\r\r" << W;
    QTest::addRow("letters_never_right") << a << "" << "x" << "y" << "x\r\ry" << W;
    QTest::addRow("letter_numerator_no_denominator") << a << "" << "x" << "" << "x\r\r" << W;

    const QString m = kTwoAndThreeQuarters;
    // A mixed answer is right only as exactly 2, 3 and 4, or as 2.75. 2 and 6/8, 11/4 and a bare
    // 3/4 are wrong. A wrong decimal in the whole box records only the two CRs, because both other
    // boxes are empty.
    QTest::addRow("mixed_exact") << m << "2" << "3" << "4" << m << R;
    QTest::addRow("mixed_as_decimal") << m << "2.75" << "" << "" << "2.75" << R;
    QTest::addRow("mixed_decimal_wrong") << m << "2.7" << "" << "" << "\r\r" << W;
    QTest::addRow("mixed_equal_fraction") << m << "2" << "6" << "8" << "6\r\r8" << W;
    QTest::addRow("mixed_improper") << m << "" << "11" << "4" << "11\r\r4" << W;
    QTest::addRow("mixed_missing_whole") << m << "" << "3" << "4" << "3\r\r4" << W;

    // Bare line ends and a longer bar are the same fraction.
    const QString lf = QStringLiteral("12\n───\n5");
    QTest::addRow("lf_lines") << lf << "" << "24" << "10" << "24" + kBar2 + "10" << R;
    const QString cr = QStringLiteral("  12 \r1───\r  5 ");
    // The whole 1 with 12 over 5 is exact, so the stored text with its CR line ends is recorded.
    QTest::addRow("cr_lines_mixed") << cr << "1" << "12" << "5" << cr << R;
    // Four lines count as a drawn fraction too; the fourth is not looked at.
    const QString four = QStringLiteral("1\r\n──\r\n2\r\nx\r\n");
    QTest::addRow("four_lines") << four << "" << "2" << "4" << "2" + kBar2 + "4" << R;
}

void JudgeTest::drawnFractions()
{
    CheckFractionRow();
}

void JudgeTest::singleNumberFractions_data()
{
    AddFractionColumns();

    // A plain stored number is matched by value: 4/2 and 1 2/2 both make 2, 3/2 and 1 1/2 make
    // 1.5, and a right answer records the stored text or the decimal.
    QTest::addRow("numerator_alone") << "2" << "" << "2" << "" << "2" << R;
    QTest::addRow("denominator_alone") << "2" << "" << "" << "2" << "2" << R;
    QTest::addRow("whole_alone") << "2" << "2" << "" << "" << "2" << R;
    QTest::addRow("fraction_of_value") << "2" << "" << "4" << "2" << "2" << R;
    QTest::addRow("mixed_of_value") << "2" << "1" << "2" << "2" << "2" << R;
    QTest::addRow("decimal_as_fraction") << "1.5" << "" << "3" << "2" << "1.5" << R;
    QTest::addRow("decimal_as_mixed") << "1.5" << "1" << "1" << "2" << "1.5" << R;
    QTest::addRow("wrong_fraction") << "2" << "" << "3" << "2" << "3\r\r2" << W;
    QTest::addRow("wrong_mixed") << "2" << "1" << "1" << "3" << "1\r\r3" << W;
    QTest::addRow("wrong_number") << "2" << "" << "3" << "" << "3\r\r" << W;
    QTest::addRow("empty") << "2" << "" << "" << "" << "\r\r" << W;
    QTest::addRow("letters_never_right") << "2" << "" << "a" << "b" << "a\r\rb" << W;
    // The stored text may carry blanks and a line break; the trimmed line still counts.
    QTest::addRow("stored_blanks_numerator") << " 2 \r\n" << "" << "2" << "" << " 2 \r\n" << R;
    QTest::addRow("stored_blanks_whole") << " 2 " << "2" << "" << "" << " 2 " << R;
    // Padded, the stored 2 is not matched by a denominator alone, while unpadded it is. A
    // numerator beside a whole with no denominator is wrong.
    QTest::addRow("stored_blanks_denominator_only") << " 2 " << "" << "" << "2" << "\r\r2" << W;
    QTest::addRow("numerator_with_whole") << "2" << "1" << "2" << "" << "2\r\r" << W;
}

void JudgeTest::singleNumberFractions()
{
    CheckFractionRow();
}

void JudgeTest::fractionLayout_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("mixed");

    // Mixed for a drawn answer with a whole part on the bar line, blanks aside, or for a decimal
    // above one. 1.0, 0.5, .5, 12, an empty text and three lines without a bar are not.
    QTest::addRow("proper") << kThreeQuarters << false;
    QTest::addRow("mixed") << kTwoAndThreeQuarters << true;
    QTest::addRow("mixed_padded_bar") << QStringLiteral(" 12 \r\n  1───  \r\n 5 \r\n") << true;
    QTest::addRow("bar_only_padded") << QStringLiteral("1\r\n   ──   \r\n2\r\n") << false;
    QTest::addRow("no_bar") << QStringLiteral("1\r\n2\r\n3\r\n") << false;
    QTest::addRow("decimal_over_one") << "1.5" << true;
    QTest::addRow("decimal_under_one") << "0.5" << false;
    QTest::addRow("decimal_one") << "1.0" << false;
    QTest::addRow("whole_number") << "12" << false;
    QTest::addRow("leading_point") << ".5" << false;
    QTest::addRow("padded_decimal") << " 2.5 \r\n" << true;
    QTest::addRow("empty") << "" << false;
    QTest::addRow("two_lines_decimal") << "3.5\r\n1" << true;
}

void JudgeTest::fractionLayout()
{
    QFETCH(QString, answer);
    QFETCH(bool, mixed);
    QCOMPARE(ChooseFractionLayout(answer) == FractionLayout::Mixed, mixed);
}

void JudgeTest::questionType_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    // Stored types read as whole numbers once ASCII blanks are trimmed; anything else gives no
    // type.
    QTest::addRow("general") << "0" << true << 0;
    QTest::addRow("fraction") << "1" << true << 1;
    QTest::addRow("letters") << "2" << true << 2;
    QTest::addRow("missing") << "" << false << 0;
    QTest::addRow("word") << "abc" << false << 0;
    QTest::addRow("decimal") << "1.0" << false << 0;
    // ASCII blanks around the digits are blanks; a full-width space or a no-break space is
    // text, so the type is no whole number (the editor and the test room read it alike).
    QTest::addRow("ascii blanks around") << " 1\t" << true << 1;
    QTest::addRow("leading full-width space") << "\u30001" << false << 0;
    QTest::addRow("trailing full-width space") << "1\u3000" << false << 0;
    QTest::addRow("leading no-break space") << "\u00A01" << false << 0;
    QTest::addRow("full-width digit") << "\uFF11" << false << 0;
    QTest::addRow("other number") << "7" << true << 7;
}

void JudgeTest::questionType()
{
    QFETCH(QString, stored);
    QFETCH(bool, valid);
    const std::optional<int> type = ParseQuestionType(stored);
    QCOMPARE(type.has_value(), valid);
    if (valid)
        QTEST(*type, "value");
    // IsFractionType holds exactly for a parsed 1, so it is checked on every row, invalid ones
    // too; *type is read only when valid is true.
    QCOMPARE(IsFractionType(stored), valid && *type == 1);
}

// Judging needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(JudgeTest)
#include "judge_test.moc"
