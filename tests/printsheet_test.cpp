/*
 * Tests the printed question sheet: how it splits into pages, its title and page-number lines,
 * that answers never appear on question pages, that multi-line fraction questions stay whole
 * across page breaks, sign widths in the sheet font, the A4 margins, option sets with several
 * versions and answer pages, and a figure drawn under the title. Sheets are built with
 * BuildQuestionSheet or BuildSheetSet. They are then either saved as PDF and read back as text
 * with the external pdftotext tool, or rendered to images at 100 dots per inch and checked pixel
 * by pixel. Tests that need pdftotext are skipped when it is not found on the path. When an
 * environment variable naming a folder is set, some tests also copy their PDFs or page images into
 * it.
 */
#include "drill/question_sheet.h"
#include "platform/fonts.h"
#include "platform/print.h"

#include <QHash>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextLayout>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Placed in every answer; no question text in these tests contains this number, so finding it on a
// question page would mean an answer was printed there.
const QString kAnswerMark = QStringLiteral("987654");

// 60 questions: general ones, every fifth a fraction-line question, every seventh a
// letter equation; every answer carries a mark that must never reach the sheet.
QList<QuestionItem> SixtyQuestions()
{
    QList<QuestionItem> rows;
    for (int n = 1; n <= 60; ++n) {
        QuestionItem item;
        item.number = n;
        // Multiples of 5 are checked first, so 35 becomes a fraction question, not a letter
        // equation.
        if (n % 5 == 0) {
            // A fraction question spans seven lines joined by CRLF, and n % 7 varies the first
            // numerator.
            item.question = QStringLiteral("%1\r\n──\r\n7\r\n＋\r\n2\r\n──\r\n7＝").arg(n % 7);
            item.answer = QStringLiteral(" %1 \r\n──\r\n 7 \r\n").arg(kAnswerMark);
            // Type codes are strings: 1 for these fraction rows, 2 for letter equations and 0 for
            // the others.
            item.type = QStringLiteral("1");
        } else if (n % 7 == 0) {
            item.question = QStringLiteral("x＋%1＝%2").arg(n).arg(n + 5);
            item.answer = kAnswerMark;
            item.type = QStringLiteral("2");
        } else {
            item.question = QStringLiteral("%1＋%2＝").arg(n * 3).arg(n);
            item.answer = kAnswerMark;
            item.type = QStringLiteral("0");
        }
        rows << item;
    }
    return rows;
}

// The text of each page of a PDF, read back with pdftotext.
QStringList PdfPages(const QString& pdf)
{
    QProcess p;
    // -layout keeps text that sits side by side on the page on one text line, and the final "-"
    // sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // If the tool runs longer than 60 seconds or exits with an error, the function returns no
    // pages, which the callers' page-count checks then reject.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the piece after the last one is blank and is
    // dropped.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Lines are trimmed as well as filtered, so the padding that -layout adds does not affect the
// comparisons.
QStringList NonEmptyLines(const QString& page)
{
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

} // namespace

class PrintSheetTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test in this file, so every sheet is laid out with the same font
    // substitutions in place.
    void initTestCase() { InstallFontSubstitutions(); }
    void sixtyQuestionsOverSeveralPages();
    void fractionQuestionsAreNeverSplit();
    void timesAndDivideAsWideAsPlus();
    void shortSheetAndImagePage();
    void plainOptionsPrintTheSheetAsItWas();
    void answerPageInThreeColumnsReadBack();
    void figureBetweenTitleAndQuestions();
};

void PrintSheetTest::sixtyQuestionsOverSeveralPages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const QuestionSheet sheet =
        BuildQuestionSheet(QStringLiteral("一年级"), QStringLiteral("上册"), SixtyQuestions());
    QVERIFY(SaveSheetAsPdf(sheet, pdf));
    // The PDF is copied only when the variable is set; an existing copy is removed first because
    // QFile::copy does not overwrite a file.
    if (!qEnvironmentVariableIsEmpty("ZENTARO_SHOTS")) {
        QFile::remove(qEnvironmentVariable("ZENTARO_SHOTS") + QStringLiteral("/sheet.pdf"));
        QFile::copy(pdf, qEnvironmentVariable("ZENTARO_SHOTS") + QStringLiteral("/sheet.pdf"));
    }

    const QStringList pages = PdfPages(pdf);
    // Sixty questions must need at least three pages, and the text must show exactly as many pages
    // as SheetPageCount reports.
    QVERIFY(pages.size() >= 3);
    QCOMPARE(pages.size(), SheetPageCount(sheet));
    const QString title = QStringLiteral("《一年级》——上册试卷");
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList lines = NonEmptyLines(pages.at(i));
        QVERIFY(!lines.isEmpty());
        // The title heads the first page and no other.
        QCOMPARE(lines.first() == title, i == 0);
        QVERIFY2(lines.last().endsWith(QStringLiteral("第%1页").arg(i + 1)), qPrintable(lines.last()));
        // The page character appears once per page, in the footer, so no question text repeats it.
        QCOMPARE(pages.at(i).count(QStringLiteral("页")), 1);
        QVERIFY(!pages.at(i).contains(kAnswerMark));
    }

    // Every question appears once, in order; a fraction question starts on the line
    // after its number, with its lines one under the other.
    QStringList all;
    for (const QString& page : pages) {
        QStringList lines = NonEmptyLines(page);
        lines.removeLast();  // the page number
        all << lines;
    }
    // searchFrom moves past each question found, so question n is only looked for after question
    // n-1, and this proves the questions come out in order.
    int searchFrom = 0;
    for (int n = 1; n <= 60; ++n) {
        const QString number = QStringLiteral("<%1>:").arg(n);
        int at = searchFrom;
        while (at < all.size() && !all.at(at).startsWith(number))
            ++at;
        QVERIFY2(at < all.size(), qPrintable(number));
        // pdftotext reads the two spaces after the number as one or more blanks.
        const QString rest = all.at(at).mid(number.size()).trimmed();
        // On a fraction row the numbered line holds nothing else, and the next seven trimmed lines
        // are the question's lines in order.
        if (n % 5 == 0) {
            QCOMPARE(rest, QString());
            QCOMPARE(all.mid(at + 1, 7),
                     (QStringList{QString::number(n % 7), QStringLiteral("──"), QStringLiteral("7"),
                                  QStringLiteral("＋"), QStringLiteral("2"), QStringLiteral("──"),
                                  QStringLiteral("7＝")}));
        } else if (n % 7 == 0) {
            QCOMPARE(rest, QStringLiteral("x＋%1＝%2").arg(n).arg(n + 5));
        } else {
            QCOMPARE(rest, QStringLiteral("%1＋%2＝").arg(n * 3).arg(n));
        }
        searchFrom = at + 1;
    }
}

// 80 questions with a fraction question every 7th: wherever a page ends, a fraction's
// number and its three lines stand on the same page.
void PrintSheetTest::fractionQuestionsAreNeverSplit()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    QList<QuestionItem> rows;
    // Every seventh row is a three-line question with two fractions side by side; the other rows
    // are one-line general questions.
    for (int n = 1; n <= 80; ++n) {
        if (n % 7 == 0)
            rows << QuestionItem{n, QStringLiteral(" %1     3\r\n──×──＝\r\n 9     4").arg(n % 9), kAnswerMark, "1"};
        else
            rows << QuestionItem{n, QStringLiteral("%1×%2÷3＝").arg(n).arg(n + 1), kAnswerMark, "0"};
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    const QuestionSheet sheet = BuildQuestionSheet(QStringLiteral("一年级"), QStringLiteral("上册"), rows);
    QVERIFY(SaveSheetAsPdf(sheet, pdf));
    if (!qEnvironmentVariableIsEmpty("ZENTARO_SHOTS")) {
        // Each page is rendered at 100 dpi and saved as a numbered image when the folder variable
        // is set.
        for (int page = 1; page <= SheetPageCount(sheet); ++page)
            RenderSheetPage(sheet, page, 100).save(qEnvironmentVariable("ZENTARO_SHOTS")
                                                   + QStringLiteral("/sheet80-page%1.png").arg(page));
    }
    const QStringList pages = PdfPages(pdf);
    QVERIFY(pages.size() >= 2);
    int found = 0;
    for (const QString& page : pages) {
        const QStringList lines = NonEmptyLines(page);
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("^<(\\d+)>:")).match(lines.at(i));
            // Only lines that start with a question number that is a multiple of 7 are checked.
            if (!number.hasMatch() || number.captured(1).toInt() % 7 != 0)
                continue;
            ++found;
            const int n = number.captured(1).toInt();
            // The number, then the fraction's three lines, before the page's foot.
            QVERIFY2(i + 3 < lines.size() - 1, qPrintable(QStringLiteral("question %1 is cut by the page end").arg(n)));
            // simplified collapses the layout spacing between the two numerators to a single
            // space.
            QCOMPARE(lines.at(i + 1).simplified(), QStringLiteral("%1 3").arg(n % 9));
            QCOMPARE(lines.at(i + 2), QStringLiteral("──×──＝"));
            QCOMPARE(lines.at(i + 3).simplified(), QStringLiteral("9 4"));
        }
    }
    // 80 / 7 is 11 fraction questions (7, 14, … 77); each must have been found and checked.
    QCOMPARE(found, 80 / 7);
}

// The 宋体 face of the sheet draws × and ÷ half as wide as ＋: they are set in a face that
// draws them as wide, so the columns of a drawn fraction stay in line.
void PrintSheetTest::timesAndDivideAsWideAsPlus()
{
    QFont sheetFont(QStringLiteral("AR PL UMing CN"));
    sheetFont.setPointSize(16);
    // The list includes the plus line itself, so EvenSignFormats must also leave the width of a
    // line without × or ÷ unchanged.
    for (const QString& line : {QStringLiteral("──×──＝"), QStringLiteral("──÷──＝"), QStringLiteral("──＋──＝")}) {
        QTextLayout layout(line, sheetFont);
        layout.setFormats(EvenSignFormats(line, sheetFont));
        layout.beginLayout();
        const QTextLine textLine = layout.createLine();
        layout.endLayout();
        QTextLayout plus(QStringLiteral("──＋──＝"), sheetFont);
        plus.beginLayout();
        const QTextLine plusLine = plus.createLine();
        plus.endLayout();
        // Each formatted line must be within half a unit of the width of the unformatted plus
        // line.
        QVERIFY2(qAbs(textLine.naturalTextWidth() - plusLine.naturalTextWidth()) < 0.5, qPrintable(line));
    }
}

void PrintSheetTest::shortSheetAndImagePage()
{
    const QuestionSheet sheet = BuildQuestionSheet(
        QStringLiteral("一年级"), QStringLiteral("上册"),
        {{1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("0")}});
    QCOMPARE(SheetPageCount(sheet), 1);
    const QImage page = RenderSheetPage(sheet, 1, 100);
    // A4 at 100 dots per inch, with ink only inside the 10 mm margins.
    QCOMPARE(page.size(), QSize(827, 1169));
    // 10 mm at 100 dpi is 39.37 dots, which the conversion to int truncates to 39.
    const int margin = 10 * 100 / 25.4;
    bool inkInside = false;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) == qRgb(255, 255, 255))
                continue;
            // Any pixel that is not pure white and lies outside the margins fails the test; one
            // dot of slack is allowed at the top and left.
            QVERIFY(x >= margin - 1 && y >= margin - 1 && x <= page.width() - margin
                    && y <= page.height() - margin);
            inkInside = true;
        }
    }
    QVERIFY(inkInside);
    if (!qEnvironmentVariableIsEmpty("ZENTARO_SHOTS"))
        page.save(qEnvironmentVariable("ZENTARO_SHOTS") + QStringLiteral("/sheet-page1.png"));
}

// With every option off the sheet of a paper is the one printed without options: the
// same pages, pixel for pixel.
void PrintSheetTest::plainOptionsPrintTheSheetAsItWas()
{
    const QList<QuestionItem> rows = SixtyQuestions();
    const QuestionSheet plain = BuildQuestionSheet(QStringLiteral("一年级"), QStringLiteral("上册"), rows);
    // An empty SheetOptions must give exactly the sheet built without options.
    const QList<QuestionSheet> parts =
        BuildSheetSet(QStringLiteral("一年级"), QStringLiteral("上册"), rows, SheetOptions{});
    QCOMPARE(SheetPageCount(parts), SheetPageCount(plain));
    // Pages are compared as whole images, and the page number is the failure message.
    for (int page = 1; page <= SheetPageCount(plain, 100); ++page)
        QVERIFY2(RenderSheetPage(parts, page, 100) == RenderSheetPage(plain, page, 100), qPrintable(QString::number(page)));
    // Options change what is drawn: three columns fill fewer pages.
    SheetOptions columns;
    columns.columns = 3;
    QVERIFY(SheetPageCount(BuildSheetSet(QStringLiteral("一年级"), QStringLiteral("上册"), rows, columns))
            < SheetPageCount(plain));
}

// Two versions in three columns with the name line and answer pages, as a PDF read back:
// every answer page gives, under each number, the answer of the question its version
// prints under that number.
void PrintSheetTest::answerPageInThreeColumnsReadBack()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    // Each answer is n*12, which equals n*11 + n, and no two question texts are the same, so
    // answerOf maps each printed question back to its answer.
    QList<QuestionItem> rows;
    QHash<QString, QString> answerOf;
    for (int n = 1; n <= 45; ++n) {
        const QString q = QStringLiteral("%1＋%2＝").arg(n * 11).arg(n);
        const QString a = QString::number(n * 12);
        rows << QuestionItem{n, q, a, QStringLiteral("0")};
        answerOf.insert(q, a);
    }
    SheetOptions options;
    options.answerPage = true;
    options.columns = 3;
    options.nameLine = true;
    options.versions = 2;
    // A fixed seed makes the two versions' question orders repeatable between runs.
    options.seed = 5;
    const QList<QuestionSheet> parts = BuildSheetSet(QStringLiteral("二年级"), QStringLiteral("期中"), rows, options);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ab.pdf"));
    QVERIFY(SaveSheetsAsPdf(parts, pdf));
    if (!qEnvironmentVariableIsEmpty("ZENTARO_SHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("ZENTARO_SHOTS") + QStringLiteral("/sheet-ab.pdf"));
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), SheetPageCount(parts));
    // 45 short questions in three columns fit one page per part.
    QCOMPARE(pages.size(), 4);

    // Captures a number and the first run of non-blank text after it; these questions, such as
    // 11＋1＝, contain no spaces, so the whole question or answer is captured.
    const QRegularExpression entry(QStringLiteral("<(\\d+)>:\\s+(\\S+)"));
    const auto entries = [&](const QString& page) {
        QMap<int, QString> byNumber;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            int onLine = 0;
            for (auto m = entry.globalMatch(line); m.hasNext(); ++onLine) {
                const auto match = m.next();
                byNumber.insert(match.captured(1).toInt(), match.captured(2));
            }
            // More than one entry on a single line shows that the numbers are laid out in columns;
            // key -1 records this without clashing with any question number.
            if (onLine > 1)
                byNumber.insert(-1, QStringLiteral("columns"));  // numbers side by side
        }
        return byNumber;
    };
    QList<QStringList> orders;
    for (int v = 0; v < 2; ++v) {
        const QString letter = v == 0 ? QStringLiteral("A") : QStringLiteral("B");
        // Pages alternate: the question page of version v is page 2v and its answer page is page
        // 2v+1.
        const QStringList questionLines = NonEmptyLines(pages[2 * v]);
        QCOMPARE(questionLines.value(0), QStringLiteral("《二年级》——期中试卷（%1卷）").arg(letter));
        QVERIFY2(questionLines.value(1).startsWith(QStringLiteral("姓名")), qPrintable(questionLines.value(1)));
        QVERIFY(questionLines.value(1).contains(QStringLiteral("得分")));
        QCOMPARE(NonEmptyLines(pages[2 * v + 1]).value(0), QStringLiteral("《二年级》——期中试卷（%1卷）答案").arg(letter));
        QMap<int, QString> questions = entries(pages[2 * v]);
        QMap<int, QString> answers = entries(pages[2 * v + 1]);
        // take removes the -1 marker, so the sizes below count only question numbers.
        QVERIFY(questions.take(-1) == QStringLiteral("columns"));
        QVERIFY(answers.take(-1) == QStringLiteral("columns"));
        QCOMPARE(questions.size(), 45);
        QCOMPARE(answers.size(), 45);
        QStringList order;
        for (int n = 1; n <= 45; ++n) {
            // The answer printed under n must be the answer of the question that the same version
            // prints under n.
            QCOMPARE(answers.value(n), answerOf.value(questions.value(n)));
            order << questions.value(n);
        }
        orders << order;
    }
    // The two versions must put the questions in different orders.
    QVERIFY(orders[0] != orders[1]);
}

// A figure (the history's chart) takes its height across the first page under the title;
// the questions start below it, and the later pages do not show it.
void PrintSheetTest::figureBetweenTitleAndQuestions()
{
    const QuestionSheet sheet = BuildQuestionSheet(QStringLiteral("一年级"), QStringLiteral("上册"), SixtyQuestions());
    // A figure that fills its whole area with red and is given a height of 50; the 197-dot check
    // below matches 50 mm at 100 dpi (196.9).
    const SheetFigure figure{[](QPainter& painter, const QRectF& area) { painter.fillRect(area, Qt::red); }, 50};
    const QImage page = RenderSheetPage(sheet, 1, 100, figure);
    // The bounds start inverted, so the first red pixel sets all four.
    int redTop = page.height(), redBottom = -1, redLeft = page.width(), redRight = -1;
    int inkAbove = 0, firstInkBelow = page.height();
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb pixel = page.pixel(x, y);
            if (pixel == qRgb(255, 0, 0)) {
                redTop = std::min(redTop, y);
                redBottom = std::max(redBottom, y);
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            } else if (qGray(pixel) < 128) {
                // Dark ink seen before any red row counts as lying above the figure; after the
                // last red row, the first dark row marks where the questions start.
                if (redBottom < 0)
                    ++inkAbove;  // the title
                else if (y > redBottom)
                    firstInkBelow = std::min(firstInkBelow, y);
            }
        }
    }
    const int margin = 10 * 100 / 25.4;
    QVERIFY(inkAbove > 0);
    QVERIFY2(qAbs(redBottom - redTop + 1 - 197) <= 2, qPrintable(QString::number(redBottom - redTop + 1)));
    // The red area must span the width between the margins, give or take a dot or two.
    QVERIFY(redLeft <= margin + 1 && redRight >= page.width() - margin - 2);
    // The questions must begin within 60 dots, about 15 mm, below the figure.
    QVERIFY(firstInkBelow > redBottom && firstInkBelow < redBottom + 60);
    // Reserving room for the figure can only push questions onto more pages, never fewer.
    QVERIFY(SheetPageCount(sheet, 100, figure) >= SheetPageCount(sheet, 100));
    const QImage second = RenderSheetPage(sheet, 2, 100, figure);
    // Samples every third dot in both directions; the figure appears on page 1 only.
    for (int y = 0; y < second.height(); y += 3)
        for (int x = 0; x < second.width(); x += 3)
            QVERIFY(second.pixel(x, y) != qRgb(255, 0, 0));
}

QTEST_MAIN(PrintSheetTest)
#include "printsheet_test.moc"
