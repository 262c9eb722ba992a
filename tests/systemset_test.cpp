/*
 * Drives the system settings window through its grade list, start title and option checkboxes.
 * Each case builds a Walk: a temporary program folder whose Set.ini holds chosen grade keys, a
 * scripted message-box service, and a WindowCoordinator created on open(). The cases call the
 * click handlers directly, read the outcome from the recorded boxes and the settings store, and
 * after closing check the start screen's grade combo. Only the last case runs the real modal loop.
 */
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "store/names.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// The tail that error texts end with: two carriage returns, then SupportLine().
const QString kSupport = QStringLiteral("\r\r") + SupportLine();

// A program folder with the given grade keys, the window set created on it and the
// system settings window shown.
class Walk {
public:
    // For example, grades {1,"甲"},{3,"丙"} write GradeName1=甲 and GradeName3=丙, leaving key 2 free.
    // bFullScreen=1 and BPW=0 fix the starting checkbox states, and extraIni goes on under
    // [BasicSet].
    explicit Walk(const QList<QPair<int, QString>>& grades, const QByteArray& extraIni = {})
    {
        // Only the grades and papers each case sets up, not the installed samples.
        QDir(folder.file(QStringLiteral("Data/ShiJuan"))).removeRecursively();
        QByteArray ini = "[AppSet]\r\nAppName=Zentaro秀\r\n[GradeSet]\r\n";
        for (const auto& [n, name] : grades)
            ini += "GradeName" + QByteArray::number(n) + "=" + name.toUtf8() + "\r\n";
        ini += "[BasicSet]\r\nbFullScreen=1\r\nBPW=0\r\n" + extraIni;
        folder.writeFile(QStringLiteral("Data/self/Set.ini"), ini);
        // ShiJuan is recreated empty; only names that StaysInFolder accepts get a grade folder.
        QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan")));
        for (const auto& [n, name] : grades) {
            if (StaysInFolder(name))
                QDir().mkpath(folder.file(QStringLiteral("Data/ShiJuan/") + name));
        }
    }

    Tfrmsystemset* open()
    {
        // Created once, so a second open() shows the same window set again.
        if (!windows)
            windows = std::make_unique<WindowCoordinator>();
        // listed() and select() read w, so open() must come before them.
        w = windows->systemSettings();
        w->show();
        return w;
    }
    QString gradeDir(const QString& g) const { return folder.file(QStringLiteral("Data/ShiJuan/") + g); }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < Ctl<QListWidget>(w, "lb_grade")->count(); ++i)
            names << Ctl<QListWidget>(w, "lb_grade")->item(i)->text();
        return names;
    }
    void select(const QString& name)
    {
        const QList<QListWidgetItem*> found = Ctl<QListWidget>(w, "lb_grade")->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        Ctl<QListWidget>(w, "lb_grade")->setCurrentItem(found.first());
    }

    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    // Members are destroyed in reverse order, so the windows go before the message-box service and
    // before the program folder is restored.
    std::unique_ptr<WindowCoordinator> windows;
    Tfrmsystemset* w = nullptr;
};

QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

class SystemSetTest : public QObject {
    Q_OBJECT
private slots:
    // Done once, before any window is built.
    void initTestCase() { InstallFontSubstitutions(); }
    void showsTheWindowAsDesigned();
    void newGradeTakesTheLowestFreeKey();
    void hundredGradesAddNothing();
    void addRefusals_data();
    void addRefusals();
    void addAdoptsAnExistingFolder();
    void renameMovesTheFolderAndKeepsTheKey();
    void renameRefusals_data();
    void renameRefusals();
    void renameNeverReplacesAnotherFolder();
    void deleteRemovesFolderKeyAndEntry();
    void deleteWithMissingFolderKeepsTheRenameBox();
    void failuresReachTheUser();
    void startTitle_data();
    void startTitle();
    void optionsWriteTheirFlagsAndLeaveTheStartScreenAlone();
    void aRealModalRunFillsOnShowAndRefillsOnClose();
};

void SystemSetTest::showsTheWindowAsDesigned()
{
    Walk walk({{1, QStringLiteral("一年级")}, {2, QStringLiteral("二年级")}});
    Tfrmsystemset* w = walk.open();
    QCOMPARE(w->windowTitle(), QStringLiteral("系统设置"));
    QCOMPARE(w->size(), QSize(884, 606));
    QCOMPARE(Ctl<QLineEdit>(w, "txt_AppName")->text(), QStringLiteral("Zentaro秀"));
    QVERIFY(Ctl<QCheckBox>(w, "chkfull")->isChecked());
    QVERIFY(!Ctl<QCheckBox>(w, "chkpass")->isChecked());
    QCOMPARE(Ctl<QAbstractButton>(w, "btnadd")->text(), QStringLiteral(" 增加年级"));
    QCOMPARE(Ctl<QListWidget>(w, "lb_grade")->font().pixelSize(), 24);
    // The option timer stays idle until a checkbox is clicked.
    QVERIFY(!Ctl<QTimer>(w, "Timer1")->isActive());
    // Writes a picture only when ZENTARO_SHOTS is set.
    RenderToPng(w, QStringLiteral("systemset"));
}

void SystemSetTest::newGradeTakesTheLowestFreeKey()
{
    // Keys 1 and 3 are taken, so the new grade should get key 2.
    Walk walk({{1, QStringLiteral("甲")}, {3, QStringLiteral("丙")}});
    Tfrmsystemset* w = walk.open();
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));

    // The blanks around the name are trimmed: "  乙 " is added as 乙.
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("  乙 "));
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加年级类型成功！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【乙】！")});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Information);
    // The window appends the new entry at the end. The combo follows key order: 甲(1), 乙(2), 丙(3),
    // then 1班(4) and １班(5).
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("乙")}));
    QVERIFY(Ctl<QLineEdit>(w, "txt_grade_add")->text().isEmpty());
    QVERIFY(w->hasGradeChanges());

    // A full-width digit makes a different grade.
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("1班"));
    w->btnaddClick();
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("１班"));
    w->btnaddClick();

    // Closing refreshes the start screen's grade combo from the settings.
    w->close();
    QCOMPARE(comboItems(Ctl<QComboBox>(walk.windows->startScreen(), "cmbgrade")),
             (QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("1班"),
                          QStringLiteral("１班")}));
    // Showing again refills the list in combo order and clears the change flag.
    w->show();
    QCOMPARE(walk.listed(), comboItems(Ctl<QComboBox>(walk.windows->startScreen(), "cmbgrade")));
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::hundredGradesAddNothing()
{
    QList<QPair<int, QString>> grades;
    // Every key from 1 to kMaxGrades is taken.
    for (int n = 1; n <= kMaxGrades; ++n)
        grades.append({n, QStringLiteral("G%1").arg(n)});
    Walk walk(grades);
    Tfrmsystemset* w = walk.open();
    QCOMPARE(Ctl<QListWidget>(w, "lb_grade")->count(), kMaxGrades);

    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("新年级"));
    // With no free key the click does nothing: no box, and the typed name stays.
    w->btnaddClick();
    QVERIFY(walk.boxes.boxes().isEmpty());
    QCOMPARE(Ctl<QListWidget>(w, "lb_grade")->count(), kMaxGrades);
    QCOMPARE(Ctl<QLineEdit>(w, "txt_grade_add")->text(), QStringLiteral("新年级"));
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::addRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    // The shared refusal for names such as ".." or ones containing a slash.
    const QString unsafe = UnsafeNameText();
    QTest::addRow("empty") << QString() << QStringLiteral("请输入要增加的年级类型名称！");
    QTest::addRow("blanks only") << QStringLiteral(" \t ") << QStringLiteral("请输入要增加的年级类型名称！");
    QTest::addRow("existing") << QStringLiteral("一年级") << QStringLiteral("已经有【一年级】这个年级类型了！");
    QTest::addRow("parent folder") << QStringLiteral("..") << unsafe;
    QTest::addRow("slash") << QStringLiteral("一/二") << unsafe;
}

void SystemSetTest::addRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({{1, QStringLiteral("一年级")}});
    Tfrmsystemset* w = walk.open();

    // Every row gets the same caption and icon; only the text differs.
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(typed);
    w->btnaddClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("增加年级类型说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Information);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("一年级")});
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::addAdoptsAnExistingFolder()
{
    Walk walk({{1, QStringLiteral("一年级")}});
    // A folder holding a paper but no key in Set.ini.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/旧年级/第1套.tpz"), "old questions");
    Tfrmsystemset* w = walk.open();
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("旧年级"));
    // The existing folder is taken over as it is, without a refusal.
    w->btnaddClick();
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功添加【旧年级】！")});
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("一年级"), QStringLiteral("旧年级")}));
}

void SystemSetTest::renameMovesTheFolderAndKeepsTheKey()
{
    Walk walk({{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}});
    // A paper that the rename has to move along with the folder.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/乙/第1套.tpz"), "questions");
    Tfrmsystemset* w = walk.open();
    walk.select(QStringLiteral("乙"));
    QCOMPARE(Ctl<QLineEdit>(w, "txt_grade_cur")->text(), QStringLiteral("乙"));

    // Its own name is a duplicate.
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改年级类型说明！")});
    QCOMPARE(walk.boxes.texts(),
             QStringList{QStringLiteral("当前已经存在年级类型【乙】！\r\r年级类型的名字不能重复，请查检！")});

    // Answering No changes nothing.
    walk.boxes.clear();
    // The blanks stay in the box after the rename (checked below), while the message names 丁
    // without them.
    Ctl<QLineEdit>(w, "txt_grade_cur")->setText(QStringLiteral(" 丁 "));
    // The script covers this one question only; the next click gets the default Yes.
    walk.boxes.answer({MsgAnswer::No});
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要修改当前所选的年级类型吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会将【乙】里面的试卷，全部修改到【丁】中！")});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Question);
    QVERIFY(walk.boxes.boxes().first().yesNo);
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));

    walk.boxes.clear();
    // The script is used up, so the default Yes confirms and the rename goes through.
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(),
             (QStringList{QStringLiteral("您确定要修改当前所选的年级类型吗？"), QStringLiteral("修改年级类型成功！")}));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经成功将【乙】修改为【丁】！"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丁")}));
    // The renamed entry stays selected.
    QCOMPARE(Ctl<QListWidget>(w, "lb_grade")->selectedItems().first()->text(), QStringLiteral("丁"));
    QCOMPARE(Ctl<QLineEdit>(w, "txt_grade_cur")->text(), QStringLiteral(" 丁 "));
    QVERIFY(w->hasGradeChanges());

}

void SystemSetTest::renameRefusals_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    const QString unsafe = UnsafeNameText();
    // Without a selection the refusal comes before the typed name is looked at.
    QTest::addRow("nothing selected") << false << QStringLiteral("新") << QStringLiteral("当前没有选中要修改的年级类型！");
    QTest::addRow("empty") << true << QStringLiteral("  ") << QStringLiteral("请输入新的年级类型名称！");
    QTest::addRow("other grade")
        << true << QStringLiteral("二年级")
        << QStringLiteral("当前已经存在年级类型【二年级】！\r\r年级类型的名字不能重复，请查检！");
    QTest::addRow("separator") << true << QStringLiteral("a/b") << unsafe;
}

void SystemSetTest::renameRefusals()
{
    QFETCH(bool, selected);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    Walk walk({{1, QStringLiteral("一年级")}, {2, QStringLiteral("二年级")}});
    // The selected grade's folder holds a paper, so an accepted rename would have something to
    // move.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/一年级/第1套.tpz"), "q");
    Tfrmsystemset* w = walk.open();
    if (selected)
        walk.select(QStringLiteral("一年级"));
    Ctl<QLineEdit>(w, "txt_grade_cur")->setText(typed);

    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改年级类型说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{text});
    // In every row the list stays as it was.
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("一年级"), QStringLiteral("二年级")}));
}

void SystemSetTest::renameNeverReplacesAnotherFolder()
{
    // A folder of the new name left over from outside the program (empty, which a plain
    // rename would silently replace).
    Walk walk({{1, QStringLiteral("甲")}});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/甲/第1套.tpz"), "q");
    // An empty folder already holds the new name.
    QDir().mkpath(walk.gradeDir(QStringLiteral("乙")));
    Tfrmsystemset* w = walk.open();
    walk.select(QStringLiteral("甲"));
    Ctl<QLineEdit>(w, "txt_grade_cur")->setText(QStringLiteral("乙"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改年级类型说明！"));
    // The text carries the system's reason ("File exists") and then the support tail.
    QCOMPARE(walk.boxes.texts().last(),
             QStringLiteral("无法修改存放该年级类型的目录！\r\r请检查该目录是否正在使用或是否存在！\r\r"
                            "原因：已经有同名的文件或文件夹（File exists）")
                 + kSupport);
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("甲")});
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::deleteRemovesFolderKeyAndEntry()
{
    Walk walk({{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}, {3, QStringLiteral("丙")}});
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/乙/第1套.tpz"), "q");
    // A nested subfolder, so the delete has to remove the whole tree.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/乙/sub/x.tpz"), "x");
    Tfrmsystemset* w = walk.open();

    // Nothing is selected yet.
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("删除年级类型说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("当前没有选中要删除的年级！")});

    walk.boxes.clear();
    walk.select(QStringLiteral("乙"));
    walk.boxes.answer({MsgAnswer::No});
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("您确定要删除当前所选的年级数据吗？")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("本操作会将【乙】里面的试卷全部删除！\r\r请谨慎操作！")});
    // Answering No keeps all three grades.
    QCOMPARE(walk.listed().size(), 3);

    walk.boxes.clear();
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除年级类型成功！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("已经成功将【乙】删除！"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
    // After a delete both the selection and the rename box are cleared.
    QVERIFY(Ctl<QListWidget>(w, "lb_grade")->selectedItems().isEmpty());
    QVERIFY(Ctl<QLineEdit>(w, "txt_grade_cur")->text().isEmpty());
    QVERIFY(w->hasGradeChanges());

    w->close();
    QCOMPARE(comboItems(Ctl<QComboBox>(walk.windows->startScreen(), "cmbgrade")), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
}

void SystemSetTest::deleteWithMissingFolderKeepsTheRenameBox()
{
    Walk walk({{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}});
    // A grade whose folder is already gone still deletes.
    QVERIFY(QDir(walk.gradeDir(QStringLiteral("甲"))).removeRecursively());
    Tfrmsystemset* w = walk.open();
    walk.select(QStringLiteral("甲"));
    Ctl<QLineEdit>(w, "txt_grade_cur")->setText(QStringLiteral("改名中"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除年级类型成功！"));
    // In this case the rename box keeps what was typed.
    QCOMPARE(Ctl<QLineEdit>(w, "txt_grade_cur")->text(), QStringLiteral("改名中"));
    QCOMPARE(walk.listed(), QStringList{QStringLiteral("乙")});
}

// The outcomes the walks above do not reach: a grade that is not in the settings file and
// a settings file that cannot be written.
void SystemSetTest::failuresReachTheUser()
{
    Walk walk({{1, QStringLiteral("甲")}});
    Tfrmsystemset* w = walk.open();
    // Added straight to the list, with no key behind it in Set.ini.
    Ctl<QListWidget>(w, "lb_grade")->addItem(QStringLiteral("丙"));  // listed, but its key is gone
    walk.select(QStringLiteral("丙"));
    Ctl<QLineEdit>(w, "txt_grade_cur")->setText(QStringLiteral("丁"));
    w->btnsaveClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("修改年级类型说明！"));
    QCOMPARE(walk.boxes.texts().last(), QStringLiteral("修改年级类型出错！\r\r请检查软件是否安装完整！") + kSupport);
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
    QVERIFY(!w->hasGradeChanges());

    // The settings file cannot be written: the general error report with the file's error.
    walk.boxes.clear();
    Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("乙"));
    {
        // The block limits DiskFull to this one click.
        DiskFull full(8);
        w->btnaddClick();
    }
    // A general error box with caption Zentaro and the error icon, not the grade dialog's own
    // caption.
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("Zentaro")});
    QVERIFY(walk.boxes.texts().first().startsWith(QStringLiteral("无法写入设置文件")));
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Error);
    QCOMPARE(Ctl<QLineEdit>(w, "txt_grade_add")->text(), QStringLiteral("乙"));
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
    QVERIFY(!w->hasGradeChanges());

    // A file in the place of the grade's folder is not deleted: the grade stays.
    walk.boxes.clear();
    QVERIFY(QDir(walk.gradeDir(QStringLiteral("甲"))).removeRecursively());
    // A plain file sits where the grade's folder should be.
    walk.folder.writeFile(QStringLiteral("Data/ShiJuan/甲"), "not a folder");
    walk.select(QStringLiteral("甲"));
    w->btndeleteClick();
    QCOMPARE(walk.boxes.captions().last(), QStringLiteral("删除年级类型说明！"));
    QCOMPARE(walk.boxes.texts().last(),
             QStringLiteral("无法删除存放该年级类型的试卷目录！\r\r请检查是否有相关文件正在使用中！") + kSupport);
    QCOMPARE(walk.listed(), (QStringList{QStringLiteral("甲"), QStringLiteral("丙")}));
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::startTitle_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    // A single character after trimming is refused, and so is empty text.
    QTest::addRow("one character") << QStringLiteral(" 数 ") << false << QString();
    QTest::addRow("empty") << QString() << false << QString();
    QTest::addRow("two characters") << QStringLiteral("数学") << true << QStringLiteral("数学");
    QTest::addRow("blanks around") << QStringLiteral("  口算乐园\t") << true << QStringLiteral("口算乐园");
}

void SystemSetTest::startTitle()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    // No grades at all; only the start title matters here.
    Walk walk({});
    Tfrmsystemset* w = walk.open();
    Ctl<QLineEdit>(w, "txt_AppName")->setText(typed);
    w->btnappmodifyClick();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("修改启动标题说明！")});
    // Read back from the store; when the title is accepted, the loaded settings change with it.
    const QString appName = walk.windows->settings().store.readText(QStringLiteral("AppSet"), QStringLiteral("AppName"), QString());
    if (accepted) {
        QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("已经成功修改了启动时的标题！\r\r退出本界面后即可生效！")});
        QCOMPARE(appName, stored);
        QCOMPARE(walk.windows->settings().loaded.StartTitle, stored);
    } else {
        QCOMPARE(walk.boxes.texts(),
                 QStringList{QStringLiteral("软件的启动标题长度必需大于1个字噢！\r\r请重新设置启动标题的名字！")});
        QCOMPARE(appName, QStringLiteral("Zentaro秀"));
        QCOMPARE(walk.windows->settings().loaded.StartTitle, QStringLiteral("Zentaro秀"));
    }
    // The field keeps the text as typed, blanks included.
    QCOMPARE(Ctl<QLineEdit>(w, "txt_AppName")->text(), typed);
    QVERIFY(!w->hasGradeChanges());
}

void SystemSetTest::optionsWriteTheirFlagsAndLeaveTheStartScreenAlone()
{
    Walk walk({{1, QStringLiteral("甲")}, {2, QStringLiteral("乙")}});
    Tfrmsystemset* w = walk.open();
    Tfrmsplash* splash = walk.windows->startScreen();
    // The second grade is picked so the test can check that closing leaves it selected.
    Ctl<QComboBox>(splash, "cmbgrade")->setCurrentIndex(1);
    auto flag = [&walk](const char* key) {
        return walk.windows->settings().store.readText(QStringLiteral("BasicSet"), QString::fromLatin1(key), QStringLiteral("<none>"));
    };

    // Two clicks within the delay give one write, of the state when the timer fires.
    Ctl<QCheckBox>(w, "chkfull")->click();
    QVERIFY(Ctl<QTimer>(w, "Timer1")->isActive());
    // Started checked (bFullScreen=1). Three clicks go unchecked, checked, unchecked, while the
    // store still holds 1.
    Ctl<QCheckBox>(w, "chkfull")->click();
    Ctl<QCheckBox>(w, "chkfull")->click();
    QCOMPARE(flag("bFullScreen"), QStringLiteral("1"));
    // Calling the slot fires the timer without waiting; it writes the state at that moment, 0.
    w->Timer1Timer();
    QVERIFY(!Ctl<QTimer>(w, "Timer1")->isActive());
    QCOMPARE(flag("bFullScreen"), QStringLiteral("0"));
    QVERIFY(walk.windows->settings().loaded.FullScreenStart);  // takes effect at the next start

    // chkpass writes on every click, with no delay.
    Ctl<QCheckBox>(w, "chkpass")->click();
    QCOMPARE(flag("BPW"), QStringLiteral("1"));
    Ctl<QCheckBox>(w, "chkpass")->click();
    QCOMPARE(flag("BPW"), QStringLiteral("0"));
    // A third click leaves chkpass checked.
    Ctl<QCheckBox>(w, "chkpass")->click();

    w->close();
    // Closing did not reset the start screen's selection.
    QCOMPARE(Ctl<QComboBox>(splash, "cmbgrade")->currentIndex(), 1);
    w->show();
    QVERIFY(Ctl<QCheckBox>(w, "chkpass")->isChecked());
    QVERIFY(!Ctl<QCheckBox>(w, "chkfull")->isChecked());  // the state last clicked in this run
    // Option changes show no message boxes.
    QVERIFY(walk.boxes.boxes().isEmpty());
}

void SystemSetTest::aRealModalRunFillsOnShowAndRefillsOnClose()
{
    Walk walk({{1, QStringLiteral("甲")}});
    // Built without open(), so the window is first shown by ShowModal itself.
    walk.windows = std::make_unique<WindowCoordinator>();
    Tfrmsystemset* w = walk.windows->systemSettings();
    QStringList shown;
    // The one test that runs the real modal loop: add a grade from inside it, then close
    // by the frame's close box.
    QTimer::singleShot(0, w, [&] {
        // Captures the list as it was filled on show.
        shown = QStringList{Ctl<QListWidget>(w, "lb_grade")->item(0)->text()};
        Ctl<QLineEdit>(w, "txt_grade_add")->setText(QStringLiteral("乙"));
        w->btnaddClick();
        w->close();
    });
    // Returns once the window is closed.
    ShowModal(w);
    QVERIFY(!w->isVisible());
    QCOMPARE(shown, QStringList{QStringLiteral("甲")});
    QCOMPARE(comboItems(Ctl<QComboBox>(walk.windows->startScreen(), "cmbgrade")), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
}

// QTEST_MAIN supplies main(), which creates the application and runs the test object.
QTEST_MAIN(SystemSetTest)
#include "systemset_test.moc"
