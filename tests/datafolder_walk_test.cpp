// Walks through the windows with a data folder that tries to lead them outside: grade
// names that climb out of the papers' folder and a grade folder that is a link to
// elsewhere show as grades without papers, nothing beside the data folder is read or
// written, and the editor never saves over a paper it could not list.
#include "app/coordinator.h"
#include "store/encoding.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/disklisting.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/usplash.h"
#include "windows/utestset.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// One question in the stored paper layout. It is written twice into the outside folder, so any
// window that followed a grade out there would list two papers.
const QByteArray kPaper =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><shijuan><lesson Timu=\"MSsxPQ==\" Daan=\"Mg==\" Tixing=\"0\"/></shijuan>";

// Beside the data folder: "outside/x" with papers of its own, which the grades below
// try to reach ("../../outside/x" from the papers' folder lands exactly there).
struct OutsideFixture {
    // Members are built in the order listed. The temporary program folder and the scripted boxes
    // exist before the constructor body runs, so boxes shown while the windows are built are
    // caught too.
    TempProgramFolder folder{TempProgramFolder::EmptyData};
    ScriptedMessageBoxes boxes;
    QStringList outsideBefore;
    std::unique_ptr<WindowCoordinator> windows;

    OutsideFixture()
    {
        // Three grades, each a way out: one climbs from the papers' folder up to "outside/x", one
        // is named like the link made below, and one is plain "..". The papers' folder itself
        // stays empty.
        folder.writeFile("Data/self/Set.ini",
                         QStringLiteral("[GradeSet]\r\nGradeName1=../../outside/x\r\nGradeName2=链接\r\n"
                                        "GradeName3=..\r\n")
                             .toUtf8());
        folder.writeFile("Data/self/basicSJ.tpz", "<?xml version=\"1.0\"?><shijuan/>");
        folder.writeFile("outside/x/第1套.tpz", kPaper);
        folder.writeFile("outside/x/第2套.tpz", kPaper);
        // QFile::link needs the papers' folder to exist before the link can be placed in it.
        QDir().mkpath(folder.file("Data/ShiJuan"));
        // The link points at "outside/x", which holds two papers. A window that followed links
        // would therefore list them under the grade "链接".
        QFile::link(folder.file("outside/x"), folder.file("Data/ShiJuan/链接"));
        // This snapshot is taken before any window exists. The last check of the first test
        // compares against it to show that nothing beside the data folder was created, removed or
        // changed in listing.
        outsideBefore = ListTree(folder.file("outside"));
        // The windows come last, so they read the Set.ini and folders written above.
        windows = std::make_unique<WindowCoordinator>();
    }
};
} // namespace

class DataFolderWalkTest : public QObject {
    Q_OBJECT
private slots:
    void gradesLeadingOutsideShowNoPapers();
    void editorNeverSavesOverAPaperItCouldNotList();
};

void DataFolderWalkTest::gradesLeadingOutsideShowNoPapers()
{
    OutsideFixture f;
    // This proves the link really exists, so an empty paper list below is owed to the windows and
    // not to a failed setup.
    QVERIFY(QFileInfo(f.folder.file("Data/ShiJuan/链接")).isSymLink());

    Tfrmsplash* splash = f.windows->startScreen();
    // All three grades still appear; only their papers are withheld.
    QCOMPARE(Ctl<QComboBox>(splash, "cmbgrade")->count(), 3);
    splash->show();
    for (int i = 0; i < Ctl<QComboBox>(splash, "cmbgrade")->count(); ++i) {
        Ctl<QComboBox>(splash, "cmbgrade")->setCurrentIndex(i);
        splash->cmbgradeChange();
        QCOMPARE(Ctl<QComboBox>(splash, "cmbshijuan")->count(), 0);
        f.boxes.clear();
        Ctl<QPushButton>(splash, "btn_begin")->click();
        // Starting with no paper chosen shows exactly one box, the explanation, and nothing else.
        QCOMPARE(f.boxes.captions(), QStringList{"测试说明！"});
    }

    TfrmBasicSet* editor = f.windows->paperEditor();
    editor->FormShow();
    for (int i = 0; i < Ctl<QComboBox>(editor, "cmbgrade")->count(); ++i) {
        Ctl<QComboBox>(editor, "cmbgrade")->setCurrentIndex(i);
        editor->cmbgradeChange();
        QCOMPARE(Ctl<QComboBox>(editor, "cmbshijuan")->count(), 0);
    }

    TfrmTestSet* papers = f.windows->paperManagement();
    papers->show();
    for (int i = 0; i < Ctl<QComboBox>(papers, "cmbgrade")->count(); ++i) {
        Ctl<QComboBox>(papers, "cmbgrade")->setCurrentIndex(i);
        papers->cmbgradeChange();
        QCOMPARE(Ctl<QListWidget>(papers, "lb_shijuan")->count(), 0);
        f.boxes.clear();
        Ctl<QLineEdit>(papers, "txt_test_add")->setText("新卷");
        // Adding a paper to a grade that leads outside must be refused. That means one box whose
        // caption does not speak of success, and still no paper in the list.
        papers->btnaddClick();
        QCOMPARE(f.boxes.boxes().size(), 1);
        QVERIFY2(!f.boxes.captions().first().contains("成功"), qPrintable(f.boxes.texts().first()));
        QCOMPARE(Ctl<QListWidget>(papers, "lb_shijuan")->count(), 0);
    }
    papers->hide();
    QCOMPARE(ListTree(f.folder.file("outside")), f.outsideBefore);
}

// The second question sits after an XML comment. Loading sees only the first question, so the
// editor holds an incomplete list of this paper.
void DataFolderWalkTest::editorNeverSavesOverAPaperItCouldNotList()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile("Data/self/Set.ini", QStringLiteral("[GradeSet]\r\nGradeName1=一年级\r\n").toUtf8());
    const QByteArray paper = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><shijuan>"
                             "<lesson Timu=\"MSsxPQ==\" Daan=\"Mg==\" Tixing=\"0\"/><!-- 第二单元 -->"
                             "<lesson Timu=\"MisyPQ==\" Daan=\"NA==\" Tixing=\"0\"/></shijuan>";
    folder.writeFile("Data/ShiJuan/一年级/第1套.tpz", paper);
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    TfrmBasicSet* editor = windows->paperEditor();
    editor->FormShow();
    // Loading tells that the paper does not list past its first question.
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY2(boxes.texts().first().contains("第2题"), qPrintable(boxes.texts().first()));

    boxes.clear();
    // Adding a third question and confirming would rewrite the file from the editor's incomplete
    // list. The save must stop with an error that names the unlisted second question.
    Ctl<QAbstractButton>(editor, "btnadd")->click();
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(editor, "txttimu"), "3＋3＝");
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(editor, "txtdaan"), "6");
    editor->btnokClick();
    QVERIFY(!boxes.boxes().isEmpty());
    QCOMPARE(boxes.captions().first(), "说明！");
    QVERIFY2(boxes.texts().first().startsWith("保存题目出错!\r\r"), qPrintable(boxes.texts().first()));
    QVERIFY2(boxes.texts().first().contains("第2题不是完整的题目"), qPrintable(boxes.texts().first()));
    // The file is compared byte for byte with what was written, so a partial rewrite fails here.
    QCOMPARE(folder.readFile("Data/ShiJuan/一年级/第1套.tpz"), paper);
    // The windows are torn down here, while the scripted boxes and the temporary folder still
    // exist.
    windows.reset();
}

QTEST_MAIN(DataFolderWalkTest)
#include "datafolder_walk_test.moc"
