/*
 * Tests the fraction-line question form: FormatFractionQuestion draws terms and signs as three
 * CRLF-separated lines, numerators above a bar line above denominators, and ParseFractionQuestion
 * reads such text back into a FractionQuestion of terms, operators and an optional tail. Most
 * tests check that parsing inverts formatting, on fixed rows, on random questions and on the
 * installed sample paper. The parser must also accept other paddings and refuse other layouts.
 * Further tests check that symbol normalising and the sheet's paragraph split leave the form
 * intact, and check the single-line form from FractionQuestionOneLine.
 */
#include "drill/fraction_question.h"
#include "drill/question_sheet.h"
#include "store/paper.h"
#include "text/textfunctions.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Joins the three lines with CRLF and no break after the last, the shape the formatter produces.
QString Lines(const QString& top, const QString& bar, const QString& bottom)
{
    return top + "\r\n" + bar + "\r\n" + bottom;
}

// In these helpers an empty whole part means a plain fraction, and an empty numerator and
// denominator mean a whole number.
FractionTerm Frac(const QString& n, const QString& d)
{
    return {QString(), n, d};
}
FractionTerm Mixed(const QString& w, const QString& n, const QString& d)
{
    return {w, n, d};
}
FractionTerm Whole(const QString& w)
{
    return {w, QString(), QString()};
}

} // namespace

// Lets FractionQuestion values be used in test data columns.
Q_DECLARE_METATYPE(FractionQuestion)

class FractionQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void parsesWhatItFormats_data();
    void parsesWhatItFormats();
    void parsesRandomQuestionsBack();
    void readsOtherPaddings_data();
    void readsOtherPaddings();
    void refusesOtherForms_data();
    void refusesOtherForms();
    void readsTheSamplePaper();
    void survivesTheEditorAndTheSheet();
    void oneLine_data();
    void oneLine();
};

void FractionQuestionTest::formats_data()
{
    QTest::addColumn<FractionQuestion>("question");
    QTest::addColumn<QString>("text");
    // The bar of a one-digit fraction is two bar characters (four columns); the digit
    // stands in the third column, as in the installed sample paper.
    QTest::addRow("same_denominators") << FractionQuestion{{Frac("1", "5"), Frac("2", "5")}, {kPlusSign}, {}}
                                       << Lines("  1       2", "── ＋ ── ＝", "  5       5");
    QTest::addRow("two_digit_denominator")
        << FractionQuestion{{Frac("3", "10"), Frac("1", "2")}, {kMinusSign}, {}}
        << Lines("  3       1", "── － ── ＝", " 10       2");
    // A three-digit denominator gets a bar of three bar characters, and both numbers are padded to
    // stand within its columns.
    QTest::addRow("three_digits") << FractionQuestion{{Frac("7", "100")}, {}, {}}
                                  << Lines("   7", "─── ＝", "  100");
    // × and ÷ take one column, so the gap around them is three columns wide.
    QTest::addRow("times_whole_number") << FractionQuestion{{Frac("2", "3"), Whole("6")}, {kTimesSign}, {}}
                                        << Lines("  2", "── × 6 ＝", "  3");
    QTest::addRow("whole_first") << FractionQuestion{{Whole("12"), Frac("3", "4")}, {kDivideSign}, {}}
                                 << Lines("       3", "12 ÷ ── ＝", "       4");
    // A mixed number's whole part stands on the bar line before the bar.
    QTest::addRow("mixed_numbers") << FractionQuestion{{Mixed("2", "1", "3"), Mixed("1", "1", "6")}, {kMinusSign}, {}}
                                   << Lines("   1        1", "2── － 1── ＝", "   3        6");
    QTest::addRow("three_terms")
        << FractionQuestion{{Frac("1", "2"), Frac("1", "3"), Frac("1", "6")}, {kPlusSign, kMinusSign}, {}}
        << Lines("  1       1       1", "── ＋ ── － ── ＝", "  2       3       6");
    QTest::addRow("tail") << FractionQuestion{{Frac("3", "4")}, {}, QStringLiteral("（化成小数）")}
                          << Lines("  3", "── ＝（化成小数）", "  4");
}

void FractionQuestionTest::formats()
{
    QFETCH(FractionQuestion, question);
    QFETCH(QString, text);
    QCOMPARE(FormatFractionQuestion(question), text);
}

void FractionQuestionTest::parsesWhatItFormats_data()
{
    // Reuses the formatting table, so every formatted row must parse back to its question.
    formats_data();
}

void FractionQuestionTest::parsesWhatItFormats()
{
    QFETCH(FractionQuestion, question);
    QFETCH(QString, text);
    const std::optional<FractionQuestion> parsed = ParseFractionQuestion(text);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, question);
}

// Any question of up to three terms of up to five digits reads back as written.
void FractionQuestionTest::parsesRandomQuestionsBack()
{
    // A fixed seed makes the 2000 rounds the same on every run.
    QRandomGenerator random(20240612);
    const QList<QChar> signs = {kPlusSign, kMinusSign, kTimesSign, kDivideSign};
    // A number from 1 to 99999 divided by a power of ten up to 10^4 has one to five digits and may
    // be zero, as 345 / 1000 gives "0".
    auto digits = [&random] { return QString::number(random.bounded(1, 100000) / int(std::pow(10, random.bounded(5)))); };
    for (int round = 0; round < 2000; ++round) {
        FractionQuestion q;
        // One to three terms, each after the first preceded by an operator, so operators always
        // number one fewer than terms.
        const int terms = random.bounded(1, 4);
        for (int t = 0; t < terms; ++t) {
            switch (random.bounded(3)) {
            case 0: q.terms.append(Whole(digits())); break;
            case 1: q.terms.append(Frac(digits(), digits())); break;
            default: q.terms.append(Mixed(digits(), digits(), digits())); break;
            }
            if (t > 0)
                q.operators.append(signs.at(random.bounded(4)));
        }
        // A question of whole numbers alone draws no bar: it is not in this form.
        if (std::none_of(q.terms.begin(), q.terms.end(), [](const FractionTerm& t) { return t.isFraction(); }))
            q.terms[0] = Frac(digits(), digits());
        const QString text = FormatFractionQuestion(q);
        const std::optional<FractionQuestion> parsed = ParseFractionQuestion(text);
        QVERIFY2(parsed.has_value(), qPrintable(text));
        QCOMPARE(*parsed, q);
    }
}

void FractionQuestionTest::readsOtherPaddings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FractionQuestion>("question");
    const FractionQuestion oneFifthPlusTwo{{Frac("1", "5"), Frac("2", "5")}, {kPlusSign}, {}};
    QTest::addRow("numbers_at_bar_start") << Lines("1       2", "── ＋ ── ＝", "5       5") << oneFifthPlusTwo;
    QTest::addRow("trailing_blanks_and_break")
        << Lines("  1       2   ", "── ＋ ── ＝  ", "  5       5 ") + "\r\n" << oneFifthPlusTwo;
    QTest::addRow("lone_line_feeds") << QStringLiteral("  1       2\n── ＋ ── ＝\n  5       5\n\n") << oneFifthPlusTwo;
    // Ideographic spaces count as blanks just as ASCII spaces do.
    QTest::addRow("ideographic_spaces") << Lines("  1　　　 2", "──　＋　──　＝", "  5　　　 5") << oneFifthPlusTwo;
    QTest::addRow("ascii_equals") << Lines("  1       2", "── ＋ ── =", "  5       5") << oneFifthPlusTwo;
    // A whole-number term may be a decimal, unlike the whole part of a mixed number, which is
    // refused further down.
    QTest::addRow("decimal_whole_term")
        << Lines("         1", "0.5 × ── ＝", "         2")
        << FractionQuestion{{Whole("0.5"), Frac("1", "2")}, {kTimesSign}, {}};
    // Found by fuzzing: blanks of both kinds around the tail all go, so it draws back the same.
    QTest::addRow("mixed_blanks_around_tail")
        << Lines("  3", "── ＝　  （化成小数）　 \t　", "  4")
        << FractionQuestion{{Frac("3", "4")}, {}, QStringLiteral("（化成小数）")};
}

void FractionQuestionTest::readsOtherPaddings()
{
    QFETCH(QString, text);
    QFETCH(FractionQuestion, question);
    const std::optional<FractionQuestion> parsed = ParseFractionQuestion(text);
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, question);
}

void FractionQuestionTest::refusesOtherForms_data()
{
    QTest::addColumn<QString>("text");
    // The editor's own way of typing, one part per line.
    QTest::addRow("line_by_line") << QStringLiteral("1\r\n──\r\n2\r\n＋\r\n1\r\n──\r\n4＝");
    QTest::addRow("two_lines") << QStringLiteral("  1\r\n── ＝");
    QTest::addRow("no_bar") << Lines("1", "2 ＋ 3 ＝", "4");
    QTest::addRow("no_equals") << Lines("  1       2", "── ＋ ──", "  5       5");
    QTest::addRow("sign_first") << Lines("       2", "－ ── ＝", "       5");
    QTest::addRow("two_signs") << Lines("  1         2", "── ＋ ＋ ── ＝", "  5         5");
    QTest::addRow("two_terms_no_sign") << Lines("  1    2", "──   ── ＝", "  5    5");
    // A number must stand both above and below each bar; one missing on either line refuses the
    // whole question.
    QTest::addRow("missing_numerator") << Lines("          2", "── ＋ ── ＝", "  5       5");
    QTest::addRow("missing_denominator") << Lines("  1       2", "── ＋ ── ＝", "  5");
    // Digits over a sign, or running across two bars, belong to no single bar and are refused.
    QTest::addRow("number_over_a_sign") << Lines("  1   7   2", "── ＋ ── ＝", "  5       5");
    QTest::addRow("number_over_two_bars") << Lines("  1111111111", "── ＋ ── ＝", "  5       5");
    QTest::addRow("two_numbers_over_a_bar") << Lines(" 1 1      2", "─── ＋ ── ＝", "  5       5");
    QTest::addRow("letter_numerator") << Lines("  x", "── ＝", "  5");
    QTest::addRow("brackets") << Lines("   1       2", "（── ＋ ──）＝", "   5       5");
    QTest::addRow("letters_on_bar_line") << Lines("  1", "── x ＝", "  5");
    QTest::addRow("decimal_whole_of_mixed") << Lines("     1", "1.5── ＝", "     2");
    // A tab in a number line is refused, though the tail may end in one.
    QTest::addRow("tab") << Lines("\t1", "── ＝", "  5");
    QTest::addRow("empty") << QString();
    // Found by fuzzing: no fraction, a bar in the tail, an ideographic blank last line.
    QTest::addRow("bar_only_in_tail") << Lines("", "2 ＋ 3 ＝ ──", "　");
    QTest::addRow("bar_only_in_tail_lone_breaks") << QStringLiteral("   \n2=.─\r  　 ");
}

void FractionQuestionTest::refusesOtherForms()
{
    QFETCH(QString, text);
    // Each of these layouts must give no value at all, not a partial question.
    QVERIFY(!ParseFractionQuestion(text).has_value());
}

// The sample paper installed with the program is in this form. Its questions with ＋
// and － are written exactly as here; around × it leaves four columns instead of three.
void FractionQuestionTest::readsTheSamplePaper()
{
    PaperDocument doc;
    QVERIFY(doc.load(QStringLiteral(ZENTARO_DATA_DIR "/ShiJuan/一年级/2 分数线练习.tpz")));
    const PaperListing listing = doc.listQuestions();
    QVERIFY(listing.complete);
    QVERIFY(listing.items.size() >= 8);
    for (const QuestionItem& item : listing.items) {
        const std::optional<FractionQuestion> parsed = ParseFractionQuestion(item.question);
        QVERIFY2(parsed.has_value(), qPrintable(item.question));
        // Rows with × only need to parse and format stably, since the sample's spacing around ×
        // differs from the formatter's.
        if (!parsed->operators.contains(kTimesSign))
            QCOMPARE(FormatFractionQuestion(*parsed), item.question);
        // Formatting the parsed question and parsing it again must give the same question.
        QCOMPARE(ParseFractionQuestion(FormatFractionQuestion(*parsed)), parsed);
    }
    const FractionQuestion first = *ParseFractionQuestion(listing.items.first().question);
    QCOMPARE(first, (FractionQuestion{{Frac("1", "5"), Frac("2", "5")}, {kPlusSign}, {}}));
}

// The editor normalises every stored question, and the sheet prints a fraction-line
// question line by line: neither may change the form.
void FractionQuestionTest::survivesTheEditorAndTheSheet()
{
    const FractionQuestion q{{Mixed("2", "1", "3"), Frac("12", "25"), Whole("3")}, {kMinusSign, kTimesSign}, {}};
    const QString text = FormatFractionQuestion(q);
    // NormaliseSymbols must leave the formatted text exactly as it is.
    QCOMPARE(NormaliseSymbols(text), text);
    // One sheet item whose question is the formatted text; the sheet's last three paragraphs must
    // be that question's three lines.
    const QStringList paragraphs = SheetParagraphs({{1, text, QStringLiteral(" 3 \r\n──\r\n 4 \r\n"), "1"}});
    QCOMPARE(paragraphs.mid(paragraphs.size() - 3), text.split(QStringLiteral("\r\n")));
}

void FractionQuestionTest::oneLine_data()
{
    QTest::addColumn<FractionQuestion>("question");
    QTest::addColumn<QString>("line");
    QTest::addRow("fractions") << FractionQuestion{{Frac("1", "5"), Frac("2", "5")}, {kPlusSign}, {}}
                               << QStringLiteral("1/5＋2/5＝");
    // A mixed number writes its whole part, the joining character and n/d; terms and signs follow
    // one another with no spaces, ending in ＝.
    QTest::addRow("mixed_and_whole") << FractionQuestion{{Mixed("2", "1", "3"), Whole("4")}, {kDivideSign}, {}}
                                     << QStringLiteral("2又1/3÷4＝");
    QTest::addRow("tail") << FractionQuestion{{Frac("3", "4")}, {}, QStringLiteral("（化成小数）")}
                          << QStringLiteral("3/4＝（化成小数）");
}

void FractionQuestionTest::oneLine()
{
    QFETCH(FractionQuestion, question);
    QFETCH(QString, line);
    QCOMPARE(FractionQuestionOneLine(question), line);
}

QTEST_APPLESS_MAIN(FractionQuestionTest)
#include "fraction_question_test.moc"
