// Causes of mistakes: every label on the wrong answer that slip produces, and the wrong
// answers that must get no label at all (a teacher takes a label as a fact).
#include "drill/mistakecause.h"

#include <QtTest>

// Lets MistakeCause serve as a QTest data column and be compared by QTEST.
Q_DECLARE_METATYPE(MistakeCause)

namespace {
// The editor's stored layout: numerator line, bar line, denominator line, each ended by CRLF; the
// mixed form puts the whole number in front of the bar.
const QString kProper34 = QStringLiteral(" 3 \r\n──\r\n 4 \r\n");     // 3/4 as the editor stores it
const QString kMixed2_34 = QStringLiteral(" 3 \r\n2──\r\n 4 \r\n");   // 2 3/4
// Question type codes as stored with each paper question: general, fraction, letter equation.
const QString kGeneral = QStringLiteral("0");
const QString kFraction = QStringLiteral("1");
const QString kLetter = QStringLiteral("2");
// A wrong fraction as judging records it: numerator, two CRs, denominator.
QString boxes(const QString& numerator, const QString& denominator)
{
    // The whole number does not go here; it travels in the separate "whole" column.
    return numerator + QStringLiteral("\r\r") + denominator;
}
} // namespace

class MistakeCauseTest : public QObject {
    Q_OBJECT
private slots:
    void diagnoses_data();
    void diagnoses();
    void namesAndKeys();
};

void MistakeCauseTest::diagnoses_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<MistakeCause>("cause");
    using C = MistakeCause;

    // Dropped carries, in addition and in multiplication by one digit.
    QTest::addRow("carry_25_17") << "25＋17＝" << "42" << kGeneral << "32" << "" << C::DroppedCarry;
    QTest::addRow("carry_answer_brackets") << "25＋17＝（）" << "42" << kGeneral << "32" << "" << C::DroppedCarry;
    QTest::addRow("carry_ascii_signs_spaces") << " 25 + 17 = " << "42" << kGeneral << "32" << "" << C::DroppedCarry;
    QTest::addRow("carry_ones_of_two") << "58＋67＝" << "125" << kGeneral << "115" << "" << C::DroppedCarry;
    QTest::addRow("carry_top_not_written") << "58＋67＝" << "125" << kGeneral << "25" << "" << C::DroppedCarry;
    QTest::addRow("carry_decimals") << "2.5＋1.7＝" << "4.2" << kGeneral << "3.2" << "" << C::DroppedCarry;
    QTest::addRow("carry_times_digit") << "27×3＝" << "81" << kGeneral << "61" << "" << C::DroppedCarry;
    QTest::addRow("carry_digit_first") << "3×27＝" << "81" << kGeneral << "61" << "" << C::DroppedCarry;
    // 9＋1 writes 0 and drops the carry, leaving 1 in the tens: 10; the carry label is the one
    // chosen.
    QTest::addRow("carry_wins_over_place") << "19＋1＝" << "20" << kGeneral << "10" << "" << C::DroppedCarry;

    // Borrows: the smaller digit taken from the larger, or the borrow not paid back.
    QTest::addRow("borrow_43_18") << "43－18＝" << "25" << kGeneral << "35" << "" << C::WrongBorrow;
    QTest::addRow("borrow_smaller_from_larger") << "41－17＝" << "24" << kGeneral << "36" << "" << C::WrongBorrow;
    QTest::addRow("borrow_not_paid_back") << "41－17＝" << "24" << kGeneral << "34" << "" << C::WrongBorrow;
    QTest::addRow("borrow_through_zero") << "100－1＝" << "99" << kGeneral << "199" << "" << C::WrongBorrow;
    QTest::addRow("borrow_decimals") << "4.3－1.8＝" << "2.5" << kGeneral << "3.5" << "" << C::WrongBorrow;
    QTest::addRow("borrow_ascii_minus") << "43-18=" << "25" << kGeneral << "35" << "" << C::WrongBorrow;

    // Another operation worked instead.
    QTest::addRow("times_as_plus") << "6×3＝" << "18" << kGeneral << "9" << "" << C::WrongOperation;
    QTest::addRow("divide_as_minus") << "12÷4＝" << "3" << kGeneral << "8" << "" << C::WrongOperation;
    QTest::addRow("plus_as_times") << "7＋5＝" << "12" << kGeneral << "35" << "" << C::WrongOperation;
    // 18 is both 9＋9 and 81 with its digits swapped; the operation label is checked first and
    // wins.
    QTest::addRow("operation_before_swap") << "9×9＝" << "81" << kGeneral << "18" << "" << C::WrongOperation;
    // 7＋1＝8 would fit another operation, but with 1 as an operand the slip is labelled one off;
    // the same holds for 7÷1 read as 7－1 further down.
    QTest::addRow("times_one_off_by_one") << "7×1＝" << "7" << kGeneral << "8" << "" << C::OffByOne;
    // An answer stored as a long decimal is still compared: 10－3＝7 gives the operation label.
    QTest::addRow("endless_division") << "10÷3＝" << "3.33333333333333" << kGeneral << "7" << "" << C::WrongOperation;

    // Slips that show in the numbers.
    QTest::addRow("off_by_one_up") << "7＋8＝" << "15" << kGeneral << "16" << "" << C::OffByOne;
    QTest::addRow("off_by_one_down") << "45－19＝" << "26" << kGeneral << "25" << "" << C::OffByOne;
    QTest::addRow("swapped_42_24") << "6×7＝" << "42" << kGeneral << "24" << "" << C::SwappedDigits;
    QTest::addRow("swapped_decimal_digits") << "1÷4＝" << "0.25" << kGeneral << "0.52" << "" << C::SwappedDigits;
    QTest::addRow("place_value_dropped_zero") << "30×40＝" << "1200" << kGeneral << "120" << "" << C::PlaceValue;
    QTest::addRow("place_value_extra_zero") << "50×20＝" << "1000" << kGeneral << "10000" << "" << C::PlaceValue;
    // 0.06 read as 0.6, 2.5 typed as 25, and 2.5×4 read as 1 all give the point label.
    QTest::addRow("point_misplaced") << "0.3×0.2＝" << "0.06" << kGeneral << "0.6" << "" << C::DecimalPoint;
    QTest::addRow("point_forgotten") << "25÷10＝" << "2.5" << kGeneral << "25" << "" << C::DecimalPoint;
    QTest::addRow("point_of_question") << "2.5×4＝" << "10" << kGeneral << "1" << "" << C::DecimalPoint;
    // With two operators, 39 typed as 93 still gets the swapped-digits label.
    QTest::addRow("several_signs_swapped") << "25＋17－3＝" << "39" << kGeneral << "93" << "" << C::SwappedDigits;

    // Letter equations: the same letter, the number slipped.
    QTest::addRow("letter_off_by_one") << "x＋3＝8" << "X=5" << kLetter << "x=6" << "" << C::OffByOne;
    QTest::addRow("letter_swapped") << "x－8＝34" << "X=42" << kLetter << "X=24" << "" << C::SwappedDigits;

    // Fraction answers.
    QTest::addRow("whole_part_wrong") << "" << kMixed2_34 << kFraction << boxes("3", "4") << "1" << C::WrongWholePart;
    QTest::addRow("whole_part_missing") << "" << kMixed2_34 << kFraction << boxes("3", "4") << "" << C::WrongWholePart;
    QTest::addRow("whole_part_added") << "" << kProper34 << kFraction << boxes("3", "4") << "1" << C::WrongWholePart;
    QTest::addRow("fraction_swapped") << "" << kProper34 << kFraction << boxes("4", "3") << "" << C::SwappedFraction;
    QTest::addRow("mixed_fraction_swapped") << "" << kMixed2_34 << kFraction << boxes("4", "3") << "2" << C::SwappedFraction;
    // A decimal answer of the fraction type: 25 in the numerator box alone lost the point, and 3.5
    // typed in the whole box is one off from 2.5.
    QTest::addRow("single_number_point") << "" << "2.5" << kFraction << boxes("25", "") << "" << C::DecimalPoint;
    QTest::addRow("single_number_whole_box") << "" << "2.5" << kFraction << boxes("", "") << "3.5" << C::OffByOne;

    // No label: the cause cannot be told, or there is no slip of arithmetic at all.
    QTest::addRow("unrelated_number") << "25＋17＝" << "42" << kGeneral << "50" << "" << C::None;
    // 114 needs both a dropped carry (115) and a one-off slip, so no label.
    QTest::addRow("two_slips") << "58＋67＝" << "125" << kGeneral << "114" << "" << C::None;
    QTest::addRow("off_by_ten") << "43－18＝" << "25" << kGeneral << "15" << "" << C::None;
    QTest::addRow("times_zero_kept_number") << "5×0＝" << "0" << kGeneral << "5" << "" << C::None;
    QTest::addRow("divide_by_one_as_minus") << "7÷1＝" << "7" << kGeneral << "6" << "" << C::OffByOne;
    QTest::addRow("concatenated") << "1＋1＝" << "2" << kGeneral << "11" << "" << C::None;
    // An equal value in another form, full-width digits or an inner space get no label.
    QTest::addRow("same_value_other_form") << "6×7＝" << "42" << kGeneral << "42.0" << "" << C::None;
    QTest::addRow("fullwidth_digits") << "6×7＝" << "42" << kGeneral << "４２" << "" << C::None;
    QTest::addRow("inner_space") << "6×7＝" << "42" << kGeneral << "4 2" << "" << C::None;
    QTest::addRow("nothing_typed") << "6×7＝" << "42" << kGeneral << "" << "" << C::None;
    QTest::addRow("letters_typed") << "6×7＝" << "42" << kGeneral << "ab" << "" << C::None;
    // The stored answer is checked against the question: when it is wrong (43 or 41 for 25＋17), no
    // label is given, even for 32, which would otherwise be a dropped carry.
    QTest::addRow("paper_answer_slip") << "25＋17＝" << "43" << kGeneral << "42" << "" << C::None;
    QTest::addRow("paper_slip_no_carry_claim") << "25＋17＝" << "41" << kGeneral << "32" << "" << C::None;
    QTest::addRow("negative_answer_sign") << "5－8＝" << "-3" << kGeneral << "3" << "" << C::None;
    QTest::addRow("comparison_signs") << "3○2" << "＞" << kGeneral << "＜" << "" << C::None;
    QTest::addRow("bad_type") << "6×7＝" << "42" << "x" << "24" << "" << C::None;
    QTest::addRow("letter_other_letter") << "x＋3＝8" << "X=5" << kLetter << "y=6" << "" << C::None;
    QTest::addRow("letter_number_only") << "x＋3＝8" << "X=5" << kLetter << "6" << "" << C::None;
    QTest::addRow("fraction_other") << "" << kProper34 << kFraction << boxes("3", "5") << "" << C::None;
    // Equal fractions (6/8 for 3/4), an improper form of the mixed answer, or two slips at once
    // get no label.
    QTest::addRow("fraction_equal_with_whole") << "" << kProper34 << kFraction << boxes("6", "8") << "1" << C::None;
    QTest::addRow("mixed_equal_fraction") << "" << kMixed2_34 << kFraction << boxes("6", "8") << "2" << C::None;
    QTest::addRow("mixed_improper") << "" << kMixed2_34 << kFraction << boxes("11", "4") << "" << C::None;
    QTest::addRow("swapped_and_whole_wrong") << "" << kMixed2_34 << kFraction << boxes("4", "3") << "1" << C::None;
    QTest::addRow("fraction_letters") << "" << kProper34 << kFraction << boxes("x", "y") << "" << C::None;
    QTest::addRow("fraction_empty") << "" << kProper34 << kFraction << boxes("", "") << "" << C::None;
    // Text not in the judged two-CR form gets no label.
    QTest::addRow("fraction_right_form_recorded") << "" << kProper34 << kFraction << "6──8" << "" << C::None;
    QTest::addRow("single_number_two_boxes") << "" << "2.5" << kFraction << boxes("25", "10") << "" << C::None;
    // At eighteen digits, a difference of one gets no label.
    QTest::addRow("huge_numbers") << "123456789012345678＋1＝" << "123456789012345679" << kGeneral
                                  << "123456789012345680" << "" << C::None;
}

void MistakeCauseTest::diagnoses()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, whole);
    // QTEST compares the result with the "cause" column of the current row.
    QTEST(DiagnoseMistake({question, answer, type, typed, whole}), "cause");
}

void MistakeCauseTest::namesAndKeys()
{
    QSet<QString> names;
    for (const MistakeCause cause : AllMistakeCauses()) {
        // Every listed cause has a name and a hint; since MistakeCauseName(None) is empty, None
        // cannot be among AllMistakeCauses.
        QVERIFY(!MistakeCauseName(cause).isEmpty());
        QVERIFY(!MistakeCauseHint(cause).isEmpty());
        names.insert(MistakeCauseName(cause));
        QCOMPARE(MistakeCauseFromKey(MistakeCauseKey(cause)), cause);
    }
    // A set as large as the list means no two causes share a name.
    QCOMPARE(names.size(), AllMistakeCauses().size());
    QCOMPARE(MistakeCauseName(MistakeCause::DroppedCarry), QStringLiteral("进位错误"));
    QCOMPARE(MistakeCauseName(MistakeCause::None), QString());
    QCOMPARE(MistakeCauseLine(MistakeCause::SwappedDigits), QStringLiteral("错因：数字颠倒（两个数字写反了，如42写成24）"));
    QCOMPARE(MistakeCauseLine(MistakeCause::None), QString());
    // Unknown and empty keys both fall back to None.
    QCOMPARE(MistakeCauseFromKey(QStringLiteral("no_such_key")), MistakeCause::None);
    QCOMPARE(MistakeCauseFromKey(QString()), MistakeCause::None);
}

QTEST_GUILESS_MAIN(MistakeCauseTest)
#include "mistakecause_test.moc"
