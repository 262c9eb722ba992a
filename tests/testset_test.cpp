/*
 * Drives the paper management window through its handlers and checks three things: the list it
 * shows, the files it leaves in the grade folders, and the message boxes it raises. Each case
 * builds a Walk. A Walk writes a grade list into Data/self/Set.ini, a template paper and per-grade
 * folders into a temporary program folder, then opens the window through a WindowCoordinator.
 * ScriptedMessageBoxes records the boxes, so a case reads their captions and texts afterwards and
 * can queue an answer such as No before a confirming click. Cases call the click and change
 * handlers directly, and clear the recorded boxes between steps so each comparison sees only the
 * latest messages.
 */
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "store/names.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/usplash.h"
#include "windows/utestset.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>

namespace {
// Tail of the expected error texts: two carriage returns, then the support line, in the same way
// the paragraphs inside those texts are joined.
const QString kSupport = QStringLiteral("\r\r") + SupportLine();
// Written as Data/self/basicSJ.tpz, the template that adding a paper needs; the failure cases
// remove it to reach the missing-file messages.
const QByteArray kTemplate = "<?xml version=\"1.0\"?>\r\n<root>\r\n</root>\r\n";

// A program folder with the given grades (each with its folder) and papers, the window
// set created on it and the paper management window shown.
class Walk {
public:
    // Writes GradeName1, GradeName2 and so on in the given order, which is the order the grade
    // combo shows. Papers go only into the first grade's folder, each holding "paper " plus its
    // name. An empty grade list requires an empty paper list, since grades.first() is then called.
    explicit Walk(const QStringList& grades, const QStringList& papersOfFirst = {})
    {
        // Only the grades and papers each case sets up, not the installed samples.
        QDir(folder.file(QStringLiteral("Data/ShiJuan"))).removeRecursively();
        QByteArray ini = "[GradeSet]\r\n";
        for (int i = 0; i < grades.size(); ++i) {
            // For {一年级, 二年级} this gives GradeName1=一年级 and GradeName2=二年级, numbered from one.
            ini += "GradeName" + QByteArray::number(i + 1) + "=" + grades[i].toUtf8() + "\r\n";
            // Creates each grade's folder, so a grade exists on disk even with no papers.
            QDir().mkpath(gradeDir(grades[i]));
        }
        folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
        folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"), kTemplate);
        // Recreates ShiJuan itself, because the removal above took it and an empty grade list
        // creates no subfolder.
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan")));
        for (const QString& p : papersOfFirst)
            folder.writeFile(QStringLiteral("Data/ShiJuan/") + grades.first() + QLatin1Char('/') + p + QStringLiteral(".tpz"),
                             "paper " + p.toUtf8());
    }

    TfrmTestSet* open()
    {
        // The coordinator is created on the first call only; later calls ask the same coordinator
        // again, as the close-and-show case does.
        if (!windows)
            windows = std::make_unique<WindowCoordinator>();
        w = windows->paperManagement();
        w->show();
        return w;
    }
    QString gradeDir(const QString& g) const { return folder.file(QStringLiteral("Data/ShiJuan/") + g); }
    QString paper(const QString& g, const QString& p) const { return gradeDir(g) + QLatin1Char('/') + p + QStringLiteral(".tpz"); }
    // Gives the paper's bytes, or the marker "<missing>" when the file cannot be opened, so a
    // comparison fails with a readable value.
    QByteArray read(const QString& g, const QString& p) const
    {
        QFile f(paper(g, p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Item texts in display order, so comparing against a list also checks the ordering; w must
    // already be set by open().
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < Ctl<QListWidget>(w, "lb_shijuan")->count(); ++i)
            names << Ctl<QListWidget>(w, "lb_shijuan")->item(i)->text();
        return names;
    }
    // Matches the exact item text; making it current is what fills txt_test_cur in the window, as
    // the first case checks.
    void select(const QString& name)
    {
        const QList<QListWidgetItem*> found = Ctl<QListWidget>(w, "lb_shijuan")->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        Ctl<QListWidget>(w, "lb_shijuan")->setCurrentItem(found.first());
    }

    // Declared first, so it is destroyed last, after the window set and the box recorder that use
    // it.
    TempProgramFolder folder;
    // Records the boxes the window raises; answer() queues replies for confirmation boxes.
    ScriptedMessageBoxes boxes;
    std::unique_ptr<WindowCoordinator> windows;
    // Set by open(); null until then.
    TfrmTestSet* w = nullptr;
};
} // namespace

class TestSetTest : public QObject {
    Q_OBJECT
private slots:
    // Installed once before any case, ahead of the rendering in the first case.
    void initTestCase() { InstallFontSubstitutions(); }
    void showsTheFirstGradeAndItsPapers();
    void withoutGradesEveryOperationAsksForOne();
    void addCopiesTheTemplateAndAdoptsExistingFiles();
    void addRefusals_data();
    void addRefusals();
    void addWithoutTemplate();
    void renameMovesTheFileWithItsQuestions();
    void renameRefusals_data();
    void renameRefusals();
    void renameNeverReplacesAFile();
    void renameOfAVanishedPaperMakesAFreshOne();
    void deletePaths();
    void closeRefillsTheStartScreenOnlyAfterAChange();
};

// The papers are written as 第10套, 第2套, 第1套 but expected as 第1套, 第2套, 第10套, so the list is ordered
// by the number in the name, not by plain text. Only .tpz files appear, without the extension, so
// 说明.txt is left out and 期中.tpz shows as 期中.
void TestSetTest::showsTheFirstGradeAndItsPapers()
{
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")},
              {QStringLiteral("第10套"), QStringLiteral("第2套"), QStringLiteral("第1套")});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/说明.txt"), "not a paper");
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/二年级/期中.tpz"), "x");
    TfrmTestSet* w = walk.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("试卷管理"));
    QCOMPARE(w->size(), QSize(884, 562));
    QCOMPARE(Ctl<QComboBox>(w, "cmbgrade")->count(), 2);
    QCOMPARE(Ctl<QComboBox>(w, "cmbgrade")->currentText(), QStringLiteral("一年级"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第10套")}));
    QVERIFY(Ctl<QListWidget>(w, "lb_shijuan")->selectedItems().isEmpty());
    RenderToPng(w, QStringLiteral("testset"));

    walk.select(QStringLiteral("第2套"));
    QCOMPARE(Ctl<QLineEdit>(w, "txt_test_cur")->text(), QStringLiteral("第2套"));
    // Setting the index is followed by a direct call to the handler; switching grade also clears
    // txt_test_cur.
    Ctl<QComboBox>(w, "cmbgrade")->setCurrentIndex(1);
    w->cmbgradeChange();
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("期中")});
    QVERIFY(Ctl<QLineEdit>(w, "txt_test_cur")->text().isEmpty());

    // A grade whose folder is missing lists nothing, without a message.
    QVERIFY(QDir(walk.gradeDir(QStringLiteral("二年级"))).removeRecursively());
    w->cmbgradeChange();
    QVERIFY(walk.listed().isEmpty());
    QVERIFY(walk.boxes.boxes().isEmpty());
}

// With no grades in Set.ini, add, rename and delete each raise the same caption and text, three
// boxes in all, and the change flag stays clear.
void TestSetTest::withoutGradesEveryOperationAsksForOne()
{
    Walk walk({});
    TfrmTestSet* w = walk.open();
    QCOMPARE(Ctl<QComboBox>(w, "cmbgrade")->count(), 0);
    QVERIFY(walk.listed().isEmpty());
    Ctl<QLineEdit>(w, "txt_test_add")->setText(QStringLiteral("第1套"));
    w->btnaddClick();
    w->btnsaveClick();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList(3, QStringLiteral("年级类型没有设置！")));
    QCOMPARE(walk.boxes.texts(), QStringList(3, QStringLiteral("请先通过系统设置，设置年级类型！")));
    QVERIFY(!w->hasPaperChanges());
}

void TestSetTest::addCopiesTheTemplateAndAdoptsExistingFiles()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    // The surrounding spaces are trimmed, so " 第3套 " is added as 第3套; the new entry goes to the
    // end of the list and the input box is emptied.
    Ctl<QLineEdit>(w, "txt_test_add")->setText(QStringLiteral(" 第3套 "));
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加试卷成功！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【第3套】！")});
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套")}));
    QVERIFY(Ctl<QLineEdit>(w, "txt_test_add")->text().isEmpty());
    QVERIFY(w->hasPaperChanges());

    // A file put there from outside keeps its questions and becomes the listed paper.
    walk.boxes.clear();
    // Written after the list was filled, so add does not find it among the listed names and
    // accepts it.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/第2套.tpz"), "typed questions");
    Ctl<QLineEdit>(w, "txt_test_add")->setText(QStringLiteral("第2套"));
    w->btnaddClick();
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【第2套】！")});
    // Appended at the end after 第3套, so adding does not reorder the list.
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套"), QStringLiteral("第2套")}));

    // Chosen again, the grade lists its papers in folder order.
    w->cmbgradeChange();
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第3套")}));
}

// Each row is a name that add refuses with an Information box. The blank row shows that trimming
// comes before the empty check. The escape row is a relative path out of the grade folder.
void TestSetTest::addRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString unsafe = UnsafeNameText();
    QTest::addRow("empty") << QStringLiteral("   ") << QStringLiteral("请输入要增加的试卷名称！");
    QTest::addRow("listed") << QStringLiteral("第1套") << QStringLiteral("已经有【第1套】这张试卷了！");
    QTest::addRow("escape") << QStringLiteral("../../../Set") << unsafe;
}

void TestSetTest::addRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    Ctl<QLineEdit>(w, "txt_test_add")->setText(typed);
    w->btnaddClick();
    // A refusal also leaves the list as it was and the change flag clear.
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Information);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});
    QVERIFY(!w->hasPaperChanges());
}

void TestSetTest::addWithoutTemplate()
{
    Walk walk({QStringLiteral("一年级")});
    // With the template gone, add fails under 说明！, lists nothing and keeps the typed name in the
    // input box so it can be tried again.
    QVERIFY(QFile::remove(walk.folder.file(QStringLiteral("Data/self/basicSJ.tpz"))));
    TfrmTestSet* w = walk.open();
    Ctl<QLineEdit>(w, "txt_test_add")->setText(QStringLiteral("第1套"));
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("说明！")});
    QCOMPARE(walk.boxes.texts(),
             QStringList{QStringLiteral("无法创建存放该试卷的目录！\r\r请检查软件是否安装完整！\r\r"
                                        "原因：找不到文件或文件夹（No such file or directory）")
                         + kSupport});
    QVERIFY(walk.listed().isEmpty());
    QCOMPARE(Ctl<QLineEdit>(w, "txt_test_add")->text(), QStringLiteral("第1套"));
}

// Steps through rename in order: no selection, the selection's own name, a declined confirmation,
// then an accepted one. Renaming to its own name is refused with the same duplicate text as for
// another listed paper.
void TestSetTest::renameMovesTheFileWithItsQuestions()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套"), QStringLiteral("第2套")});
    TfrmTestSet* w = walk.open();
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("当前没有选中要修改的试卷！")});

    walk.boxes.clear();
    walk.select(QStringLiteral("第2套"));
    w->btnsaveClick();  // its own name
    QCOMPARE(walk.boxes.texts(),
             QStringList{QStringLiteral("当前已经存在试卷【第2套】！\r\r试卷的名字不能重复，请查检！")});

    walk.boxes.clear();
    Ctl<QLineEdit>(w, "txt_test_cur")->setText(QStringLiteral("期中"));
    // The queued No answers the confirmation, so nothing changes. The next click has no reply
    // queued and goes ahead, as the success box after it shows.
    walk.boxes.answer({MsgAnswer::No});
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要修改当前所选的试卷吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会将试卷【第2套】，修改为【期中】！")});
    QVERIFY(!w->hasPaperChanges());

    walk.boxes.clear();
    w->btnsaveClick();
    // last() because the confirmation box comes before the success box in the same click.
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷名称成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经成功将【第2套】修改为【期中】！"));
    // The renamed paper keeps its place in the list, stays selected, and its new name stays in the
    // edit box.
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("期中")}));
    QCOMPARE(Ctl<QListWidget>(w, "lb_shijuan")->selectedItems().first()->text(), QStringLiteral("期中"));
    QCOMPARE(Ctl<QLineEdit>(w, "txt_test_cur")->text(), QStringLiteral("期中"));
    QVERIFY(w->hasPaperChanges());
}

void TestSetTest::renameRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString unsafe = UnsafeNameText();
    QTest::addRow("empty") << QStringLiteral(" ") << QStringLiteral("请输入新的试卷名称！");
    QTest::addRow("other paper") << QStringLiteral("第2套")
                                 << QStringLiteral("当前已经存在试卷【第2套】！\r\r试卷的名字不能重复，请查检！");
    // Points at the same paper name in the other grade folder through ..; it is refused as an
    // unsafe name, not as a clash.
    QTest::addRow("escape") << QStringLiteral("../二年级/第1套") << unsafe;
}

void TestSetTest::renameRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")}, {QStringLiteral("第1套"), QStringLiteral("第2套")});
    TfrmTestSet* w = walk.open();
    walk.select(QStringLiteral("第1套"));
    Ctl<QLineEdit>(w, "txt_test_cur")->setText(typed);
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套")}));
}

void TestSetTest::renameNeverReplacesAFile()
{
    // A file of the new name that is not in the list (put there after the listing).
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    // Written after the listing, so the name check passes and the move itself fails with File
    // exists; the list keeps 第1套 and the change flag stays clear.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/期末.tpz"), "someone else's questions");
    walk.select(QStringLiteral("第1套"));
    Ctl<QLineEdit>(w, "txt_test_cur")->setText(QStringLiteral("期末"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷说明！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("无法修改试卷！\r\r请检查原试卷是否存在！\r\r"
                                                       "原因：已经有同名的文件或文件夹（File exists）")
                                            + kSupport);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});
    QVERIFY(!w->hasPaperChanges());
}

void TestSetTest::renameOfAVanishedPaperMakesAFreshOne()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    // With the file removed after listing, rename makes the new name afresh instead of moving a
    // file, and reports success as usual.
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第1套"))));
    walk.select(QStringLiteral("第1套"));
    Ctl<QLineEdit>(w, "txt_test_cur")->setText(QStringLiteral("第9套"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷名称成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经成功将【第1套】修改为【第9套】！"));

    // Without the template as well, nothing can be made.
    walk.boxes.clear();
    // Both the 第9套 file and the template are now gone; 第9套 is still the selection left by the
    // previous rename.
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第9套"))));
    QVERIFY(QFile::remove(walk.folder.file(QStringLiteral("Data/self/basicSJ.tpz"))));
    Ctl<QLineEdit>(w, "txt_test_cur")->setText(QStringLiteral("第8套"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("说明！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("无法修改试卷！\r\r请检查软件是否安装完整！\r\r"
                                                       "原因：找不到文件或文件夹（No such file or directory）")
                                            + kSupport);
    // The failed rename leaves the list showing 第9套.
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第9套")});
}

// Covers no selection, a declined confirmation, a successful delete, a paper whose file was
// already removed, and one whose path is now a non-empty folder.
void TestSetTest::deletePaths()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第3套")});
    TfrmTestSet* w = walk.open();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("删除试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("当前没有选中要删除的试卷！")});

    walk.boxes.clear();
    walk.select(QStringLiteral("第2套"));
    walk.boxes.answer({MsgAnswer::No});
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要删除当前所选的试卷吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会删除试卷【第2套】！\r\r请谨慎操作！")});
    QCOMPARE(walk.listed().size(), 3);

    walk.boxes.clear();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除试卷成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经将试卷【第2套】成功删除！"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套")}));
    // After a delete nothing is selected and the name box is empty.
    QVERIFY(Ctl<QListWidget>(w, "lb_shijuan")->selectedItems().isEmpty());
    QVERIFY(Ctl<QLineEdit>(w, "txt_test_cur")->text().isEmpty());

    // A paper whose file has vanished leaves the list with the same message.
    walk.boxes.clear();
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第3套"))));
    walk.select(QStringLiteral("第3套"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经将试卷【第3套】成功删除！"));
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});

    // Something put in the listed paper's place that cannot be deleted: the paper stays listed.
    walk.boxes.clear();
    // 目录.tpz is listed as a file, then replaced by a folder holding a file, so deleting that path
    // fails.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/目录.tpz"), "x");
    w->cmbgradeChange();
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("目录"))));
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/目录.tpz/内容.txt"), "x");
    walk.select(QStringLiteral("目录"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除试卷失败！"));
    // Only the fixed prefix is compared; the reason text after 原因： is not checked.
    QVERIFY(walk.boxes.texts().last().startsWith(
        QStringLiteral("试卷【目录】删除失败！\r\r请检查文件是否正在使用。\r\r原因：")));
    QVERIFY(walk.listed().contains(QStringLiteral("目录")));
}

void TestSetTest::closeRefillsTheStartScreenOnlyAfterAChange()
{
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")}, {QStringLiteral("第1套")});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/二年级/甲.tpz"), "x");
    TfrmTestSet* w = walk.open();
    // The start screen comes from the same coordinator; its paper combo for 一年级 holds one entry
    // before any change.
    Tfrmsplash* splash = walk.windows->startScreen();
    Ctl<QComboBox>(splash, "cmbgrade")->setCurrentIndex(0);
    splash->cmbgradeChange();
    QCOMPARE(Ctl<QComboBox>(splash, "cmbshijuan")->count(), 1);

    // Without a change the start screen keeps its lists, even if the folder changed.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/外来.tpz"), "x");
    w->close();
    QCOMPARE(Ctl<QComboBox>(splash, "cmbshijuan")->count(), 1);

    // After a change in another grade, the start screen's own grade is listed afresh.
    w->show();
    // The first close had no change, so reopening starts with the flag clear.
    QVERIFY(!w->hasPaperChanges());
    Ctl<QComboBox>(w, "cmbgrade")->setCurrentIndex(1);
    w->cmbgradeChange();
    Ctl<QLineEdit>(w, "txt_test_add")->setText(QStringLiteral("乙"));
    // Adding 乙 in 二年级 sets the change flag. Closing then relists the start screen's grade 一年级 from
    // disk, now with 外来 as well, two entries, the first one current.
    w->btnaddClick();
    w->close();
    QCOMPARE(Ctl<QComboBox>(splash, "cmbgrade")->currentText(), QStringLiteral("一年级"));
    QCOMPARE(Ctl<QComboBox>(splash, "cmbshijuan")->count(), 2);
    QCOMPARE(Ctl<QComboBox>(splash, "cmbshijuan")->currentIndex(), 0);
}

// QTEST_MAIN builds an application object, which the widgets need.
QTEST_MAIN(TestSetTest)
#include "testset_test.moc"
