// 保存为错题卷: the paper's name, and the paper written into a grade through the paper
// writer, readable by the editor and the test room like any other.
#include "drill/mistakepaper.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/paperwriter.h"
#include "support/files.h"
#include "support/testdata.h"

#include <QDir>
#include <QtTest>

namespace {
const QString kGrade = QStringLiteral("错题年级");  // a grade of its own: the installed one holds samples
// A fixed day keeps the expected paper names exact.
const QDate kDay(2024, 6, 11);

// One question of each type code, in the form the editor stores.
QList<QuestionItem> Questions()
{
    return {{1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("0")},
            {2, QStringLiteral(" 1     1 \r\n── ＋ ── ＝\r\n 2     4 "), QStringLiteral(" 3 \r\n──\r\n 4 \r\n"),
             QStringLiteral("1")},
            {3, QStringLiteral("x＋3＝8"), QStringLiteral("X=5"), QStringLiteral("2")}};
}
} // namespace

class MistakePaperTest : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void writesPaperOfGrade();
    void neverReplacesAPaper();
    void refusals_data();
    void refusals();
    void failedSaveLeavesNoPaper();
};

void MistakePaperTest::names_data()
{
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("name");
    QTest::addRow("pupil") << "张三" << "错题卷 张三 2024-06-11";
    QTest::addRow("unnamed") << "" << "错题卷 未署名 2024-06-11";
    // Blanks only, or nothing left after unsafe file-name characters are dropped, gives the
    // placeholder name; a leading dot and a character outside the BMP are kept; 60 characters are
    // cut to 40.
    QTest::addRow("blanks_only") << "  " << "错题卷 未署名 2024-06-11";
    QTest::addRow("unsafe_characters_left_out") << "a/b\\c:d*e?f\"g<h>i|j" << "错题卷 abcdefghij 2024-06-11";
    QTest::addRow("nothing_safe_left") << "///" << "错题卷 未署名 2024-06-11";
    QTest::addRow("leading_dot_harmless") << ".hidden" << "错题卷 .hidden 2024-06-11";
    QTest::addRow("rare_character_kept") << "吉𠮷" << "错题卷 吉𠮷 2024-06-11";
    QTest::addRow("long_name_shortened") << QString(60, QChar(u'长')) << "错题卷 " + QString(40, QChar(u'长')) + " 2024-06-11";
}

void MistakePaperTest::names()
{
    QFETCH(QString, pupil);
    QFETCH(QString, name);
    QCOMPARE(MistakePaperName(pupil, kDay), name);
    // Every generated name must also pass IsSafeName with the paper extension.
    QVERIFY(IsSafeName(name, QStringLiteral(".tpz")));
}

void MistakePaperTest::writesPaperOfGrade()
{
    TempProgramFolder program;
    // The grade folder must exist beforehand; a missing one is refused (see refusals).
    QVERIFY(QDir().mkpath(GradeFolder(kGrade)));
    const QString name = MistakePaperName(QStringLiteral("张三"), kDay);
    const PaperWriteOutcome outcome = WriteMistakePaper(kGrade, name, Questions(), PaperTemplatePath());
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QCOMPARE(outcome.paper, name);
    QVERIFY(ListPapers(kGrade).contains(name));
    PaperDocument doc;
    // Reading the paper back with PaperDocument shows the questions numbered from 1 and their
    // text, answer and type unchanged.
    QVERIFY(doc.load(PaperPath(kGrade, name)));
    const PaperListing listing = doc.listQuestions();
    QVERIFY(listing.complete);
    QCOMPARE(listing.items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(listing.items.at(i).number, i + 1);
        QCOMPARE(listing.items.at(i).question, Questions().at(i).question);
        QCOMPARE(listing.items.at(i).answer, Questions().at(i).answer);
        QCOMPARE(listing.items.at(i).type, Questions().at(i).type);
    }
}

void MistakePaperTest::neverReplacesAPaper()
{
    TempProgramFolder program;
    QVERIFY(QDir().mkpath(GradeFolder(kGrade)));
    const QString name = MistakePaperName(QStringLiteral("张三"), kDay);
    QVERIFY(WriteMistakePaper(kGrade, name, Questions().mid(0, 1), PaperTemplatePath()).ok);
    const PaperWriteOutcome second = WriteMistakePaper(kGrade, name, Questions(), PaperTemplatePath());
    QVERIFY(second.ok);
    // An existing name is never overwritten: the second save gets "（2）" and the third "（3）".
    QCOMPARE(second.paper, name + QStringLiteral("（2）"));
    QCOMPARE(WriteMistakePaper(kGrade, name, Questions(), PaperTemplatePath()).paper, name + QStringLiteral("（3）"));
    PaperDocument first;
    QVERIFY(first.load(PaperPath(kGrade, name)));
    QCOMPARE(first.count(), 1);  // the first paper as it was written
}

void MistakePaperTest::refusals_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("withQuestions");
    QTest::addColumn<QString>("reason");
    QTest::addRow("no_questions") << kGrade << true << false << "没有错题";
    QTest::addRow("grade_folder_missing") << "五年级" << true << true << "找不到年级“五年级”";
    // A grade name that leaves the program folder is refused as not found.
    QTest::addRow("grade_leaves_folder") << "../错题年级" << true << true << "找不到年级";
    QTest::addRow("template_missing") << kGrade << false << true << "模板";
}

void MistakePaperTest::refusals()
{
    QFETCH(QString, grade);
    QFETCH(bool, withTemplate);
    QFETCH(bool, withQuestions);
    QFETCH(QString, reason);
    TempProgramFolder program;
    QVERIFY(QDir().mkpath(GradeFolder(kGrade)));
    // A path inside the temporary folder where no file is present.
    const QString templatePath = withTemplate ? PaperTemplatePath() : program.file(QStringLiteral("missing.tpz"));
    const PaperWriteOutcome outcome = WriteMistakePaper(grade, QStringLiteral("错题卷 张三 2024-06-11"),
                                                        withQuestions ? Questions() : QList<QuestionItem>(),
                                                        templatePath);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.reason.contains(reason), qPrintable(outcome.reason));
    // A refusal writes nothing into the grade.
    QCOMPARE(ListPapers(kGrade), QStringList());  // nothing left behind
}

void MistakePaperTest::failedSaveLeavesNoPaper()
{
    TempProgramFolder program;
    QVERIFY(QDir().mkpath(GradeFolder(kGrade)));
    QList<QuestionItem> many;
    // A hundred questions make the paper larger than the 1024-byte limit below.
    for (int i = 1; i <= 100; ++i)
        many.append({i, QStringLiteral("%1＋%1＝").arg(i), QString::number(2 * i), QStringLiteral("0")});
    PaperWriteOutcome outcome;
    {
        // The inner block ends the limit before the checks run.
        const DiskFull full(1024);  // the template fits, the paper does not
        outcome = WriteMistakePaper(kGrade, QStringLiteral("错题卷"), many, PaperTemplatePath());
    }
    QVERIFY(!outcome.ok);
    // A failed write reports a reason with this prefix and leaves no partial paper in the listing.
    QVERIFY2(outcome.reason.startsWith(QStringLiteral("错题卷没有写成")), qPrintable(outcome.reason));
    QCOMPARE(ListPapers(kGrade), QStringList());
}

QTEST_GUILESS_MAIN(MistakePaperTest)
#include "mistakepaper_test.moc"
