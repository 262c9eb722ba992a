/*
 * Checks how old-style paths with backslashes and any case resolve against real files. resolvePath
 * matches each component to an existing entry regardless of case, prefers an exact match when two
 * entries differ only in case, and keeps the given spelling from the first component that does not
 * exist. It also checks that dataPath lies below the temporary program folder, and that grade and
 * paper paths take their names exactly.
 */
#include "store/datapaths.h"
#include "store/paper.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class DataPathsTest : public QObject {
    Q_OBJECT
private slots:
    void resolves_data();
    void resolves();
    void dataPathIsBelowProgramFolder();
    void gradeAndPaperNamesAreTakenExactly();
};

void DataPathsTest::resolves_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");
    QTest::addRow("upper_case_top_folder") << "DATA\\ShiJuan" << "Data/ShiJuan";
    QTest::addRow("every_component") << "data\\SHIJUAN\\一年级\\第1套.TPZ" << "Data/ShiJuan/一年级/第1套.tpz";
    QTest::addRow("missing_file_keeps_spelling") << "DATA\\ShiJuan\\一年级\\New.TPZ" << "Data/ShiJuan/一年级/New.TPZ";
    QTest::addRow("missing_folder_keeps_rest") << "DATA\\ShiJuan\\二年级\\Data" << "Data/ShiJuan/二年级/Data";
    // "bg" and "BG" both exist, so the spelling given picks between them.
    QTest::addRow("exact_match_wins") << "DATA\\bg\\0.jpg" << "Data/bg/0.jpg";
    QTest::addRow("other_exact_match_wins") << "DATA\\BG\\0.jpg" << "Data/BG/0.jpg";
    // Forward slashes count as separators, and doubled separators give no empty component.
    QTest::addRow("forward_slashes_and_doubles") << "data//self\\\\set.ini" << "Data/self/Set.ini";
}

void DataPathsTest::resolves()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("Data/ShiJuan/一年级"));
    QVERIFY(root.mkpath("Data/self"));
    QVERIFY(root.mkpath("Data/bg"));
    QVERIFY(root.mkpath("Data/BG"));
    for (const char* file : {"Data/ShiJuan/一年级/第1套.tpz", "Data/self/Set.ini", "Data/bg/0.jpg", "Data/BG/0.jpg"}) {
        QFile f(dir.filePath(QString::fromUtf8(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(resolvePath(dir.path(), relative), dir.path() + "/" + expected);
    // A trailing slash on the base folder gives the same result.
    QCOMPARE(resolvePath(dir.path() + "/", relative), dir.path() + "/" + expected);
}

void DataPathsTest::dataPathIsBelowProgramFolder()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    QCOMPARE(dataPath("DATA\\SELF\\Set.ini"), folder.path() + "/Data/self/Set.ini");
}

void DataPathsTest::gradeAndPaperNamesAreTakenExactly()
{
    // Grades "ABC" and "abc" are two grades; when "abc" has no folder, its path must not
    // fall on the folder of "ABC" (a delete would take the other grade's papers).
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    QVERIFY(QDir(folder.path()).mkpath("Data/ShiJuan/ABC"));
    folder.writeFile("Data/ShiJuan/ABC/Paper.tpz", "<r/>");
    // "abc" has no folder, yet its path keeps its own case and does not land on "ABC".
    QCOMPARE(GradeFolder("abc"), folder.path() + "/Data/ShiJuan/abc");
    QCOMPARE(PaperPath("ABC", "paper"), folder.path() + "/Data/ShiJuan/ABC/paper.tpz");
    QVERIFY(ListPapers("abc").isEmpty());
    // Papers are listed without the ".tpz" ending, so "Paper.tpz" shows as "Paper".
    QCOMPARE(ListPapers("ABC"), QStringList{"Paper"});
}

QTEST_GUILESS_MAIN(DataPathsTest)
#include "datapaths_test.moc"
