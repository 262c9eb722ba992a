#include "app/windowset.h"
#include "platform/fonts.h"
#include "store/names.h"
#include "store/settings.h"
#include "support/disklisting.h"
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
const QString kSupport = QStringLiteral("\r\r") + SupportLine();
const QByteArray kTemplate = "<?xml version=\"1.0\"?>\r\n<root>\r\n</root>\r\n";

// A program folder with the given grades (each with its folder) and papers, the window
// set created on it and the paper management window shown.
class Walk {
public:
    explicit Walk(const QStringList& grades, const QStringList& papersOfFirst = {})
    {
        // Only the grades and papers each case sets up, not the installed samples.
        QDir(folder.file(QStringLiteral("Data/ShiJuan"))).removeRecursively();
        QByteArray ini = "[GradeSet]\r\n";
        for (int i = 0; i < grades.size(); ++i) {
            ini += "GradeName" + QByteArray::number(i + 1) + "=" + grades[i].toUtf8() + "\r\n";
            QDir().mkpath(gradeDir(grades[i]));
        }
        folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
        folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"), kTemplate);
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan")));
        for (const QString& p : papersOfFirst)
            folder.writeFile(QStringLiteral("Data/ShiJuan/") + grades.first() + QLatin1Char('/') + p + QStringLiteral(".tpz"),
                             "paper " + p.toUtf8());
    }
    ~Walk() { DestroyWindowSet(); }

    TfrmTestSet* open()
    {
        if (!Windows().frmsplash)
            CreateWindowSet();
        w = Windows().frmTestSet;
        w->show();
        return w;
    }
    QString gradeDir(const QString& g) const { return folder.file(QStringLiteral("Data/ShiJuan/") + g); }
    QString paper(const QString& g, const QString& p) const { return gradeDir(g) + QLatin1Char('/') + p + QStringLiteral(".tpz"); }
    QByteArray read(const QString& g, const QString& p) const
    {
        QFile f(paper(g, p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < w->lb_shijuan->count(); ++i)
            names << w->lb_shijuan->item(i)->text();
        return names;
    }
    void select(const QString& name)
    {
        const QList<QListWidgetItem*> found = w->lb_shijuan->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        w->lb_shijuan->setCurrentItem(found.first());
    }

    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    TfrmTestSet* w = nullptr;
};
} // namespace

class TestSetTest : public QObject {
    Q_OBJECT
private slots:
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

void TestSetTest::showsTheFirstGradeAndItsPapers()
{
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")},
              {QStringLiteral("第10套"), QStringLiteral("第2套"), QStringLiteral("第1套")});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/说明.txt"), "not a paper");
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/二年级/期中.tpz"), "x");
    TfrmTestSet* w = walk.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("试卷管理"));
    QCOMPARE(w->size(), QSize(884, 562));
    QCOMPARE(w->cmbgrade->count(), 2);
    QCOMPARE(w->cmbgrade->currentText(), QStringLiteral("一年级"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第10套")}));
    QVERIFY(w->lb_shijuan->selectedItems().isEmpty());
    RenderToPng(w, QStringLiteral("testset"));

    walk.select(QStringLiteral("第2套"));
    QCOMPARE(w->txt_test_cur->text(), QStringLiteral("第2套"));
    w->cmbgrade->setCurrentIndex(1);
    w->cmbgradeChange();
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("期中")});
    QVERIFY(w->txt_test_cur->text().isEmpty());

    // A grade whose folder is missing lists nothing, without a message.
    QVERIFY(QDir(walk.gradeDir(QStringLiteral("二年级"))).removeRecursively());
    w->cmbgradeChange();
    QVERIFY(walk.listed().isEmpty());
    QVERIFY(walk.boxes.boxes().isEmpty());
}

void TestSetTest::withoutGradesEveryOperationAsksForOne()
{
    Walk walk({});
    TfrmTestSet* w = walk.open();
    QCOMPARE(w->cmbgrade->count(), 0);
    QVERIFY(walk.listed().isEmpty());
    const QStringList before = ListTree(walk.folder.path());
    w->txt_test_add->setText(QStringLiteral("第1套"));
    w->btnaddClick();
    w->btnsaveClick();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList(3, QStringLiteral("年级类型没有设置！")));
    QCOMPARE(walk.boxes.texts(), QStringList(3, QStringLiteral("请先通过系统设置，设置年级类型！")));
    QCOMPARE(ListTree(walk.folder.path()), before);
}

void TestSetTest::addCopiesTheTemplateAndAdoptsExistingFiles()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    w->txt_test_add->setText(QStringLiteral(" 第3套 "));
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加试卷成功！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【第3套】！")});
    QCOMPARE(walk.read(QStringLiteral("一年级"), QStringLiteral("第3套")), kTemplate);
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套")}));
    QVERIFY(w->txt_test_add->text().isEmpty());
    QVERIFY(w->PapersChanged);

    // A file put there from outside keeps its questions and becomes the listed paper.
    walk.boxes.clear();
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/第2套.tpz"), "typed questions");
    w->txt_test_add->setText(QStringLiteral("第2套"));
    w->btnaddClick();
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【第2套】！")});
    QCOMPARE(walk.read(QStringLiteral("一年级"), QStringLiteral("第2套")), QByteArray("typed questions"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套"), QStringLiteral("第2套")}));

    // Chosen again, the grade lists its papers in folder order.
    w->cmbgradeChange();
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第3套")}));
}

void TestSetTest::addRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString unsafe = UnsafeNameText();
    QTest::addRow("empty") << QStringLiteral("   ") << QStringLiteral("请输入要增加的试卷名称！");
    QTest::addRow("listed") << QStringLiteral("第1套") << QStringLiteral("已经有【第1套】这张试卷了！");
    QTest::addRow("escape") << QStringLiteral("../../../Set") << unsafe;
    QTest::addRow("into the template folder") << QStringLiteral("..\\self\\basicSJ") << unsafe;
    QTest::addRow("dot dot") << QStringLiteral("..") << unsafe;
    QTest::addRow("hidden") << QStringLiteral(".tpz") << unsafe;
    QTest::addRow("star") << QStringLiteral("第*套") << unsafe;
    QTest::addRow("quote") << QStringLiteral("\"期末\"") << unsafe;
    QTest::addRow("angle") << QStringLiteral("<期末>") << unsafe;
    QTest::addRow("line break inside") << QStringLiteral("第1\n套") << unsafe;
    QTest::addRow("too long with .tpz") << QString(84, QChar(0x5377)) << unsafe;
}

void TestSetTest::addRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    const QStringList before = ListTree(walk.folder.path());
    w->txt_test_add->setText(typed);
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Information);
    QCOMPARE(ListTree(walk.folder.path()), before);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});
    QVERIFY(!w->PapersChanged);
}

void TestSetTest::addWithoutTemplate()
{
    Walk walk({QStringLiteral("一年级")});
    QVERIFY(QFile::remove(walk.folder.file(QStringLiteral("Data/self/basicSJ.tpz"))));
    TfrmTestSet* w = walk.open();
    const QStringList before = ListTree(walk.folder.path());
    w->txt_test_add->setText(QStringLiteral("第1套"));
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("说明！")});
    QCOMPARE(walk.boxes.texts(),
             QStringList{QStringLiteral("无法创建存放该试卷的目录！\r\r请检查软件是否安装完整！\r\r"
                                        "原因：找不到文件或文件夹（No such file or directory）")
                         + kSupport});
    QCOMPARE(ListTree(walk.folder.path()), before);
    QVERIFY(walk.listed().isEmpty());
    QCOMPARE(w->txt_test_add->text(), QStringLiteral("第1套"));
}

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
    const QStringList before = ListTree(walk.folder.path());
    w->txt_test_cur->setText(QStringLiteral("期中"));
    walk.boxes.answer({MsgAnswer::No});
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要修改当前所选的试卷吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会将试卷【第2套】，修改为【期中】！")});
    QCOMPARE(ListTree(walk.folder.path()), before);

    walk.boxes.clear();
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷名称成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经成功将【第2套】修改为【期中】！"));
    QCOMPARE(walk.read(QStringLiteral("一年级"), QStringLiteral("期中")), QByteArray("paper 第2套"));
    QVERIFY(!QFileInfo::exists(walk.paper(QStringLiteral("一年级"), QStringLiteral("第2套"))));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("期中")}));
    QCOMPARE(w->lb_shijuan->selectedItems().first()->text(), QStringLiteral("期中"));
    QCOMPARE(w->txt_test_cur->text(), QStringLiteral("期中"));
    QVERIFY(w->PapersChanged);

    // A change of letter case alone is a rename too.
    walk.boxes.clear();
    w->txt_test_add->setText(QStringLiteral("unit a"));
    w->btnaddClick();
    walk.select(QStringLiteral("unit a"));
    w->txt_test_cur->setText(QStringLiteral("Unit A"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷名称成功！"));
    QCOMPARE(walk.read(QStringLiteral("一年级"), QStringLiteral("Unit A")), kTemplate);
    QVERIFY(!QDir(walk.gradeDir(QStringLiteral("一年级"))).entryList().contains(QStringLiteral("unit a.tpz")));
}

void TestSetTest::renameRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString unsafe = UnsafeNameText();
    QTest::addRow("empty") << QStringLiteral(" ") << QStringLiteral("请输入新的试卷名称！");
    QTest::addRow("other paper") << QStringLiteral("第2套")
                                 << QStringLiteral("当前已经存在试卷【第2套】！\r\r试卷的名字不能重复，请查检！");
    QTest::addRow("escape") << QStringLiteral("../二年级/第1套") << unsafe;
    QTest::addRow("backslash") << QStringLiteral("a\\b") << unsafe;
    QTest::addRow("hidden") << QStringLiteral(".第1套") << unsafe;
    QTest::addRow("colon") << QStringLiteral("C:第1套") << unsafe;
    QTest::addRow("too long") << QString(252, QLatin1Char('p')) << unsafe;
}

void TestSetTest::renameRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")}, {QStringLiteral("第1套"), QStringLiteral("第2套")});
    TfrmTestSet* w = walk.open();
    walk.select(QStringLiteral("第1套"));
    w->txt_test_cur->setText(typed);
    const QStringList before = ListTree(walk.folder.path());
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(ListTree(walk.folder.path()), before);
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第2套")}));
}

void TestSetTest::renameNeverReplacesAFile()
{
    // A file of the new name that is not in the list (put there after the listing).
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/期末.tpz"), "someone else's questions");
    const QStringList before = ListTree(walk.folder.path());
    walk.select(QStringLiteral("第1套"));
    w->txt_test_cur->setText(QStringLiteral("期末"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷说明！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("无法修改试卷！\r\r请检查原试卷是否存在！\r\r"
                                                       "原因：已经有同名的文件或文件夹（File exists）")
                                            + kSupport);
    QCOMPARE(ListTree(walk.folder.path()), before);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});
    QVERIFY(!w->PapersChanged);
}

void TestSetTest::renameOfAVanishedPaperMakesAFreshOne()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套")});
    TfrmTestSet* w = walk.open();
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第1套"))));
    walk.select(QStringLiteral("第1套"));
    w->txt_test_cur->setText(QStringLiteral("第9套"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改试卷名称成功！"));
    QCOMPARE(walk.read(QStringLiteral("一年级"), QStringLiteral("第9套")), kTemplate);

    // Without the template as well, nothing can be made.
    walk.boxes.clear();
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第9套"))));
    QVERIFY(QFile::remove(walk.folder.file(QStringLiteral("Data/self/basicSJ.tpz"))));
    w->txt_test_cur->setText(QStringLiteral("第8套"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("说明！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("无法修改试卷！\r\r请检查软件是否安装完整！\r\r"
                                                       "原因：找不到文件或文件夹（No such file or directory）")
                                            + kSupport);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第9套")});
}

void TestSetTest::deletePaths()
{
    Walk walk({QStringLiteral("一年级")}, {QStringLiteral("第1套"), QStringLiteral("第2套"), QStringLiteral("第3套")});
    TfrmTestSet* w = walk.open();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("删除试卷说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("当前没有选中要删除的试卷！")});

    walk.boxes.clear();
    walk.select(QStringLiteral("第2套"));
    const QStringList before = ListTree(walk.folder.path());
    walk.boxes.answer({MsgAnswer::No});
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要删除当前所选的试卷吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会删除试卷【第2套】！\r\r请谨慎操作！")});
    QCOMPARE(ListTree(walk.folder.path()), before);

    walk.boxes.clear();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除试卷成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经将试卷【第2套】成功删除！"));
    QVERIFY(!QFileInfo::exists(walk.paper(QStringLiteral("一年级"), QStringLiteral("第2套"))));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("第1套"), QStringLiteral("第3套")}));
    QVERIFY(w->lb_shijuan->selectedItems().isEmpty());
    QVERIFY(w->txt_test_cur->text().isEmpty());

    // A paper whose file has vanished leaves the list with the same message.
    walk.boxes.clear();
    QVERIFY(QFile::remove(walk.paper(QStringLiteral("一年级"), QStringLiteral("第3套"))));
    walk.select(QStringLiteral("第3套"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经将试卷【第3套】成功删除！"));
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("第1套")});

    // A paper that is a link to a file elsewhere: only the link goes.
    walk.boxes.clear();
    walk.folder.writeFile(QStringLiteral("outside/keep.tpz"), "precious");
    QVERIFY(QFile::link(walk.folder.file(QStringLiteral("outside/keep.tpz")), walk.paper(QStringLiteral("一年级"), QStringLiteral("链接"))));
    w->cmbgradeChange();
    walk.select(QStringLiteral("链接"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除试卷成功！"));
    QCOMPARE(walk.folder.readFile(QStringLiteral("outside/keep.tpz")), QByteArray("precious"));
    QVERIFY(!QFileInfo(walk.paper(QStringLiteral("一年级"), QStringLiteral("链接"))).isSymLink());
}

void TestSetTest::closeRefillsTheStartScreenOnlyAfterAChange()
{
    Walk walk({QStringLiteral("一年级"), QStringLiteral("二年级")}, {QStringLiteral("第1套")});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/二年级/甲.tpz"), "x");
    TfrmTestSet* w = walk.open();
    Tfrmsplash* splash = Windows().frmsplash;
    splash->cmbgrade->setCurrentIndex(0);
    splash->cmbgradeChange();
    QCOMPARE(splash->cmbshijuan->count(), 1);

    // Without a change the start screen keeps its lists, even if the folder changed.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/外来.tpz"), "x");
    w->close();
    QCOMPARE(splash->cmbshijuan->count(), 1);

    // After a change in another grade, the start screen's own grade is listed afresh.
    w->show();
    QVERIFY(!w->PapersChanged);
    w->cmbgrade->setCurrentIndex(1);
    w->cmbgradeChange();
    w->txt_test_add->setText(QStringLiteral("乙"));
    w->btnaddClick();
    w->close();
    QCOMPARE(splash->cmbgrade->currentText(), QStringLiteral("一年级"));
    QCOMPARE(splash->cmbshijuan->count(), 2);
    QCOMPARE(splash->cmbshijuan->currentIndex(), 0);
}

QTEST_MAIN(TestSetTest)
#include "testset_test.moc"
