/*
 * Table-driven QtTest cases for the fraction answer text and its helpers. ComposeFractionAnswer
 * turns whole, numerator and denominator fields into a three-line text with a bar, and
 * SplitFractionAnswer reads such a text back into its parts. One case composes and then splits to
 * check that the two agree, and the last two cases cover SplitLines and TrimBlanks. Each `_data`
 * slot declares columns and adds rows, and QtTest then runs the paired slot once per row, reading
 * the row's values with QFETCH.
 */
#include "store/fraction.h"
#include "text/lines.h"

#include <QtTest>

namespace {
// Expected bars are built by repeating this box-drawing character, so the rows give a bar's width
// as a count.
const QString B = QString(QChar(0x2500));  // one bar character
QString lines(const QString& a, const QString& b, const QString& c)
{
    // Every line, the last one included, ends with CRLF, so a composed answer is expected to end
    // with a line break too.
    return a + "\r\n" + b + "\r\n" + c + "\r\n";
}
} // namespace

class FractionTest : public QObject {
    Q_OBJECT
private slots:
    void composes_data();
    void composes();
    void splits_data();
    void splits();
    void splitsWhatItComposes_data();
    void splitsWhatItComposes();
    void splitLines_data();
    void splitLines();
    void trimBlanks_data();
    void trimBlanks();
};

void FractionTest::composes_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<bool>("formed");
    QTest::addColumn<QString>("answer");
    // Rows with formed false expect nullopt: a numerator with no denominator, or a denominator
    // with no numerator, is refused. Blank fields alone give an empty answer, and a whole alone
    // gives just the trimmed whole.
    QTest::addRow("all_blank") << "" << " " << "" << true << "";
    QTest::addRow("whole_alone") << " 2.5 " << "" << "  " << true << "2.5";
    QTest::addRow("numerator_missing") << "" << "" << "4" << false << "";
    QTest::addRow("denominator_missing") << "2" << "3" << " " << false << "";
    QTest::addRow("proper_3_4") << "" << "3" << "4" << true << lines(" 3 ", B.repeated(2), " 4 ");
    // Proper fractions pad each number with one blank on each side, and the bar is as wide as the
    // longer number with a minimum of two: 12 over 5 gives two, 123 over 45 gives three, and 7
    // over 9 still gives two.
    QTest::addRow("proper_m2") << "" << "12" << "5" << true << lines(" 12 ", B.repeated(2), " 5 ");
    QTest::addRow("proper_m3") << "" << "123" << "45" << true << lines(" 123 ", B.repeated(3), " 45 ");
    QTest::addRow("proper_m1") << "" << "7" << "9" << true << lines(" 7 ", B.repeated(2), " 9 ");
    // Blanks typed in a field count in its length but not in the line.
    QTest::addRow("proper_leading_blanks") << "" << "  7" << "9" << true << lines(" 7 ", B.repeated(3), " 9 ");
    // In a mixed number the whole starts the bar line, and the other lines are indented by its
    // width. With a two-digit part the bar grows to three, unlike the proper 12 over 5 row, which
    // has two.
    QTest::addRow("mixed_2_1_3") << "2" << "1" << "3" << true << lines("  1 ", "2" + B.repeated(2), "  3 ");
    QTest::addRow("mixed_d_shorter") << "1" << "12" << "5" << true << lines("  12 ", "1" + B.repeated(3), "   5  ");
    QTest::addRow("mixed_d_longer") << "3" << "5" << "12" << true << lines("   5  ", "3" + B.repeated(3), "  12 ");
    QTest::addRow("mixed_long_whole") << "12" << "1" << "4" << true << lines("   1 ", "12" + B.repeated(2), "   4 ");
    // A 50-digit numerator stays whole on its line, but the bar stops at 20.
    QTest::addRow("bar_capped_at_20") << "" << QString(50, '9') << "1" << true
                                      << lines(" " + QString(50, '9') + " ", B.repeated(20), " 1 ");
    // A 30-character whole still appears in full on the bar line, but the indent of the numerator
    // and denominator lines stops at 20 blanks.
    QTest::addRow("padding_capped_at_20") << QString(30, '1') << "1" << "2" << true
                                          << lines(QString(20, ' ') + "1 ", QString(30, '1') + B.repeated(2),
                                                   QString(20, ' ') + "2 ");
    // A line break pasted into the numerator field does not split it across lines: the numerator
    // stays on one line, with blanks where the break was.
    QTest::addRow("pasted_line_break") << "" << "1\r\n2" << "3" << true << lines(" 1  2 ", B.repeated(3), " 3 ");
}

void FractionTest::composes()
{
    QFETCH(QString, whole);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    QFETCH(bool, formed);
    QFETCH(QString, answer);
    const std::optional<QString> got = ComposeFractionAnswer(whole, numerator, denominator);
    QCOMPARE(got.has_value(), formed);
    // The text is compared only when a value is expected, because dereferencing an empty optional
    // is undefined.
    if (formed)
        QCOMPARE(*got, answer);
}

void FractionTest::splits_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("isFraction");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("denominator");
    QTest::addRow("single_number") << " 2.5 " << false << "2.5" << "" << "" << "";
    QTest::addRow("empty") << "" << false << "" << "" << "" << "";
    // A text that is not a fraction comes back in number, trimmed but otherwise as given; its line
    // breaks are kept.
    QTest::addRow("two_lines") << "1\r\n2" << false << "1\r\n2" << "" << "" << "";
    QTest::addRow("proper") << lines(" 3 ", B + B, " 4 ") << true << "" << "3" << "" << "4";
    QTest::addRow("mixed") << lines("  1 ", "2" + B + B, "  3 ") << true << "" << "1" << "2" << "3";
    // A lone CR and a lone LF each end a line, just as CRLF does.
    QTest::addRow("lone_cr_and_lf") << " 3 \r" + B + B + "\n 4 " << true << "" << "3" << "" << "4";
    QTest::addRow("blank_before_bar") << lines(" 3 ", "  " + B + B, " 4 ") << true << "" << "3" << "" << "4";
    // A digit between bar characters is not read as a whole, and a middle line without any bar
    // (the no_bar row) still gives a fraction, so any three-line text is split this way.
    QTest::addRow("bar_without_whole_after") << lines(" 3 ", B + "5" + B, " 4 ") << true << "" << "3" << "" << "4";
    QTest::addRow("no_bar") << lines("3", "x", "4") << true << "" << "3" << "" << "4";
}

void FractionTest::splits()
{
    QFETCH(QString, answer);
    QFETCH(bool, isFraction);
    QFETCH(QString, number);
    QFETCH(QString, numerator);
    QFETCH(QString, whole);
    QFETCH(QString, denominator);
    const FractionParts parts = SplitFractionAnswer(answer);
    QCOMPARE(parts.isFraction, isFraction);
    QCOMPARE(parts.number, number);
    QCOMPARE(parts.numerator, numerator);
    QCOMPARE(parts.whole, whole);
    QCOMPARE(parts.denominator, denominator);
}

void FractionTest::splitsWhatItComposes_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("numerator");
    QTest::addColumn<QString>("denominator");
    QTest::addRow("proper") << "" << " 12 " << "5";
    QTest::addRow("mixed") << "3" << "5" << "12";
    QTest::addRow("mixed_wide") << "123" << "1234" << "7";
}

void FractionTest::splitsWhatItComposes()
{
    QFETCH(QString, whole);
    QFETCH(QString, numerator);
    QFETCH(QString, denominator);
    // Every row here composes to a value, so the optional is dereferenced without a check.
    const FractionParts parts = SplitFractionAnswer(*ComposeFractionAnswer(whole, numerator, denominator));
    QVERIFY(parts.isFraction);
    // Fields are compared trimmed because composing drops their outer blanks, for example the
    // numerator " 12 ".
    QCOMPARE(parts.whole, whole.trimmed());
    QCOMPARE(parts.numerator, numerator.trimmed());
    QCOMPARE(parts.denominator, denominator.trimmed());
}

void FractionTest::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("empty") << "" << QStringList();
    QTest::addRow("one") << "a" << QStringList{"a"};
    // A final break adds no empty line, while LF followed by CR counts as two breaks and yields an
    // empty line between them.
    QTest::addRow("final_break_adds_none") << "a\r\n" << QStringList{"a"};
    QTest::addRow("mixed_breaks") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
    QTest::addRow("lf_cr_is_two_breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    // Empty lines before and between are kept, and of the two trailing breaks only the last is
    // dropped, giving four entries.
    QTest::addRow("empty_lines_kept") << "\r\n\r\nx\r\n\r\n" << QStringList{"", "", "x", ""};
}

void FractionTest::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void FractionTest::trimBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::addRow("spaces_tabs_breaks") << " \t\r\n12 \r\n" << "12";
    // Control characters such as 0x01 and 0x1F are trimmed like spaces. The ideographic space and
    // the no-break space are kept, unlike QString::trimmed, which treats both as whitespace.
    QTest::addRow("control_chars") << QString(QChar(1)) + "a b" + QChar(0x1F) << "a b";
    QTest::addRow("full_width_space_kept") << "\u3000x\u3000" << "\u3000x\u3000";
    QTest::addRow("nbsp_kept") << "\u00A0x" << "\u00A0x";
    QTest::addRow("all_blank") << " \t " << "";
}

void FractionTest::trimBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimBlanks(text), trimmed);
}

QTEST_GUILESS_MAIN(FractionTest)
#include "fraction_test.moc"
