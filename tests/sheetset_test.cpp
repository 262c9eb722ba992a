// The parts of a printed paper with its options: versions in their own orders, each
// with its answers numbered as its questions, and the plain sheet when all is off.
#include "drill/question_sheet.h"

#include <QHash>
#include <QSet>
#include <QtTest>

namespace {

const QString kGrade = QStringLiteral("二年级");
const QString kPaper = QStringLiteral("期中");

// Six questions of the three kinds, each answer told apart from the others.
QList<QuestionItem> Rows()
{
    return {
        {1, QStringLiteral("12＋35＝"), QStringLiteral("47"), QStringLiteral("0")},
        {2, QStringLiteral(" 1     1\r\n──＋──＝\r\n 2     4"), QStringLiteral(" 3\r\n──\r\n 4"), QStringLiteral("1")},
        {3, QStringLiteral("x＋7＝12"), QStringLiteral("X=5"), QStringLiteral("2")},
        {4, QStringLiteral("7×8＝"), QStringLiteral("56"), QStringLiteral("0")},
        {5, QStringLiteral(" 2     2\r\n──＋──＝\r\n 3     3"), QStringLiteral("  1\r\n1──\r\n  3"), QStringLiteral("1")},
        {6, QStringLiteral("81÷9＝"), QStringLiteral("9"), QStringLiteral("0")},
    };
}

// What the answer page must say for each question of Rows(), by its first paragraph.
QHash<QString, QString> AnswerByQuestion()
{
    return {{QStringLiteral("12＋35＝"), QStringLiteral("47")}, {QStringLiteral(" 1     1"), QStringLiteral("3/4")},
            {QStringLiteral("x＋7＝12"), QStringLiteral("X=5")}, {QStringLiteral("7×8＝"), QStringLiteral("56")},
            {QStringLiteral(" 2     2"), QStringLiteral("1又1/3")}, {QStringLiteral("81÷9＝"), QStringLiteral("9")}};
}

// The question texts of a question part, by number: the paragraph after "<n>:  " (or
// the next paragraph for a fraction, which starts below its number).
QStringList QuestionsOf(const QuestionSheet& part)
{
    QStringList texts;
    int at = 0;
    for (int size : part.questionSizes) {
        const QString first = part.paragraphs.at(at);
        const QString rest = first.mid(first.indexOf(QStringLiteral(":  ")) + 3);
        texts << (rest.isEmpty() ? part.paragraphs.at(at + 1) : rest);
        at += size;
    }
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(SheetOptions)

class SheetSetTest : public QObject {
    Q_OBJECT
private slots:
    void optionsOffGiveThePlainSheet();
    void partsAndTitles_data();
    void partsAndTitles();
    void answersFollowEachVersionsOrder();
    void versionOrders();
};

void SheetSetTest::optionsOffGiveThePlainSheet()
{
    const QList<QuestionSheet> parts = BuildSheetSet(kGrade, kPaper, Rows(), SheetOptions{});
    QCOMPARE(parts.size(), 1);
    const QuestionSheet plain = BuildQuestionSheet(kGrade, kPaper, Rows());
    QCOMPARE(parts[0].title, plain.title);
    QCOMPARE(parts[0].paragraphs, plain.paragraphs);
    QCOMPARE(parts[0].questionSizes, plain.questionSizes);
    QCOMPARE(parts[0].headerLine, QString());
    QCOMPARE(parts[0].columns, 1);
}

void SheetSetTest::partsAndTitles_data()
{
    QTest::addColumn<SheetOptions>("options");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<bool>>("nameLines");
    const QString t = QStringLiteral("《二年级》——期中试卷");
    auto opts = [](bool answers, int columns, bool nameLine, int versions) {
        SheetOptions o;
        o.answerPage = answers;
        o.columns = columns;
        o.nameLine = nameLine;
        o.versions = versions;
        o.seed = 7;
        return o;
    };
    QTest::addRow("answer page") << opts(true, 1, false, 1) << QStringList{t, t + QStringLiteral("答案")}
                                 << QList<int>{1, 1} << QList<bool>{false, false};
    QTest::addRow("name line on the questions only")
        << opts(true, 3, true, 1) << QStringList{t, t + QStringLiteral("答案")} << QList<int>{3, 3}
        << QList<bool>{true, false};
    QTest::addRow("two versions, no answers")
        << opts(false, 2, false, 2) << QStringList{t + QStringLiteral("（A卷）"), t + QStringLiteral("（B卷）")}
        << QList<int>{2, 2} << QList<bool>{false, false};
    QTest::addRow("three versions with answers")
        << opts(true, 4, true, 3)
        << QStringList{t + QStringLiteral("（A卷）"), t + QStringLiteral("（A卷）答案"), t + QStringLiteral("（B卷）"),
                       t + QStringLiteral("（B卷）答案"), t + QStringLiteral("（C卷）"), t + QStringLiteral("（C卷）答案")}
        << QList<int>{4, 4, 4, 4, 4, 4} << QList<bool>{true, false, true, false, true, false};
    QTest::addRow("columns and versions out of range are held in")
        << opts(false, 9, false, 0) << QStringList{t} << QList<int>{4} << QList<bool>{false};
}

void SheetSetTest::partsAndTitles()
{
    QFETCH(SheetOptions, options);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, columns);
    QFETCH(QList<bool>, nameLines);
    const QList<QuestionSheet> parts = BuildSheetSet(kGrade, kPaper, Rows(), options);
    QStringList gotTitles;
    QList<int> gotColumns;
    QList<bool> gotNameLines;
    for (const QuestionSheet& p : parts) {
        gotTitles << p.title;
        gotColumns << p.columns;
        gotNameLines << (p.headerLine == NameLineText());
        QVERIFY(p.headerLine.isEmpty() || p.headerLine == NameLineText());
    }
    QCOMPARE(gotTitles, titles);
    QCOMPARE(gotColumns, columns);
    QCOMPARE(gotNameLines, nameLines);
    QVERIFY(NameLineText().startsWith(QStringLiteral("姓名＿")));
    QVERIFY(NameLineText().contains(QStringLiteral("日期＿")) && NameLineText().contains(QStringLiteral("得分＿")));
}

// Each version holds every question once, and its answer page gives, under each number,
// the answer of the question that version prints under that number (fractions on one line).
void SheetSetTest::answersFollowEachVersionsOrder()
{
    SheetOptions o;
    o.answerPage = true;
    o.versions = 4;
    o.seed = 99;
    const QList<QuestionSheet> parts = BuildSheetSet(kGrade, kPaper, Rows(), o);
    QCOMPARE(parts.size(), 8);
    const QHash<QString, QString> answers = AnswerByQuestion();
    QSet<QStringList> orders;
    for (int v = 0; v < 4; ++v) {
        const QStringList questions = QuestionsOf(parts[2 * v]);
        QCOMPARE(QSet<QString>(questions.begin(), questions.end()),
                 QSet<QString>(answers.keyBegin(), answers.keyEnd()));
        orders.insert(questions);
        const QuestionSheet& key = parts[2 * v + 1];
        QCOMPARE(key.paragraphs.size(), questions.size());
        QCOMPARE(key.questionSizes, QList<int>(questions.size(), 1));
        for (int n = 1; n <= questions.size(); ++n)
            QCOMPARE(key.paragraphs[n - 1], QStringLiteral("<%1>:  %2").arg(n).arg(answers.value(questions[n - 1])));
    }
    QCOMPARE(orders.size(), 4);
    // A卷 keeps the paper's order.
    QCOMPARE(parts[0].paragraphs, BuildQuestionSheet(kGrade, kPaper, Rows()).paragraphs);
}

void SheetSetTest::versionOrders()
{
    QCOMPARE(VersionOrder(5, 0, 1), (QList<int>{0, 1, 2, 3, 4}));
    QCOMPARE(VersionOrder(2, 1, 1), (QList<int>{1, 0}));
    QCOMPARE(VersionOrder(1, 3, 1), QList<int>{0});
    QCOMPARE(VersionOrder(0, 2, 1), QList<int>{});
    // The same seed gives the same orders; every version of five questions differs.
    QCOMPARE(VersionOrder(5, 3, 42), VersionOrder(5, 3, 42));
    QSet<QList<int>> seen;
    for (int v = 0; v < kMaxSheetVersions; ++v) {
        QList<int> order = VersionOrder(5, v, 42);
        seen.insert(order);
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (QList<int>{0, 1, 2, 3, 4}));
    }
    QCOMPARE(seen.size(), kMaxSheetVersions);
    // Three questions have only so many orders: versions beyond them repeat one, not fail.
    QCOMPARE(VersionOrder(3, 5, 1).size(), 3);
}

QTEST_GUILESS_MAIN(SheetSetTest)
#include "sheetset_test.moc"
