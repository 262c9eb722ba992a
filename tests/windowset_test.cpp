/*
 * Tests the window coordinator, which builds the start screen and the six other windows together.
 * It reads the program folder's settings as it starts and destroys every window when it is
 * destroyed. A second test drives each window's buttons directly and watches its signals: test
 * requests, the ways the test room is left, administration requests, grade and paper changes,
 * access grants, and the two password windows passing their positions back and forth. Modal
 * windows pass through a replaceable modal runner, which the test sets to record each window and
 * close it at once, and resets after every test.
 */
#include "app/coordinator.h"
#include "platform/modal.h"
#include "store/paper.h"
#include "support/controls.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class WindowSetTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the modal runner after every test, so a runner that captures a finished test's locals
    // by reference is never called later.
    void cleanup() { setModalRunner({}); }
    void createsTheSevenWindowsWithTheirCaptions();
    void eachWindowAnnouncesItsHandOver();
};

void WindowSetTest::createsTheSevenWindowsWithTheirCaptions()
{
    // The temporary program folder must outlive the coordinator, which reads its settings file
    // while it is constructed.
    TempProgramFolder folder;
    // Held through a unique_ptr so it can be destroyed partway through, to check that every window
    // goes with it.
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    const QList<QPair<QWidget*, QString>> expected = {
        {w.paperEditor(), QStringLiteral("试卷录入")},
        {w.systemSettings(), QStringLiteral("系统设置")},
        {w.paperManagement(), QStringLiteral("试卷管理")},
        {w.testRoom(), QStringLiteral("仿真考场")},
        {w.passwordChange(), QStringLiteral("密码修改")},
        {w.login(), QStringLiteral("登录管理界面")},
    };
    QVERIFY(w.startScreen());
    // Each window exists, has its caption and stays hidden until the start screen asks for it.
    for (const auto& [window, caption] : expected) {
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), caption);
        QVERIFY(!window->isVisible());
    }
    // The start screen read the settings file of this program folder as it was created.
    QCOMPARE(w.settings().store.path(), folder.file(QStringLiteral("Data/self/Set.ini")));
    QCOMPARE(w.settings().loaded.StartTitle, QStringLiteral("Zentaro秀"));
    // QPointer becomes null when its widget is deleted, so the loop after reset proves the
    // coordinator deleted the start screen and all six windows.
    QList<QPointer<QWidget>> all{w.startScreen()};
    for (const auto& [window, caption] : expected)
        all << window;
    windows.reset();
    for (const QPointer<QWidget>& window : all)
        QVERIFY(window.isNull());
}

// What each window says when it hands over, as the coordinator hears it.
void WindowSetTest::eachWindowAnnouncesItsHandOver()
{
    TempProgramFolder folder;
    // BPW=0 in this settings file is what lets the administration buttons open their windows
    // directly, without the login window.
    folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                     "[AppSet]\r\nAppName=Zentaro秀\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=一年级\r\n"
                     "[BasicSet]\r\nbFullScreen=1\r\nBPW=0\r\n");
    ScriptedMessageBoxes boxes;
    QList<QWidget*> modal;
    // Every modal window is recorded in opening order and closed at once, so the button that
    // opened it returns straight away.
    setModalRunner([&](QWidget* window) {
        modal << window;
        window->close();
    });
    WindowCoordinator windows;
    Tfrmsplash* splash = windows.startScreen();
    splash->show();

    // The start screen: a test with the chosen paper and time limit.
    QSignalSpy testAsked(splash, &Tfrmsplash::testRequested);
    // The time box's index 2 must reach the testRequested signal as its second argument.
    Ctl<QComboBox>(splash, "cmbtime")->setCurrentIndex(2);
    splash->btn_beginClick();
    QCOMPARE(testAsked.size(), 1);
    QCOMPARE(testAsked.first().at(1).toInt(), 2);
    QCOMPARE(splash->paper().path(), PaperPath(QStringLiteral("一年级"), Ctl<QComboBox>(splash, "cmbshijuan")->currentText()));

    // The test room: how it was left.
    QSignalSpy roomLeft(windows.testRoom(), &Tfrmtest::left);
    // Quit and exit are both pressed. The first must be reported as going back to the start
    // screen, the second as ending the program.
    windows.testRoom()->btnquitClick();
    windows.testRoom()->show();
    windows.testRoom()->btnexitClick();
    QCOMPARE(roomLeft.size(), 2);
    QCOMPARE(roomLeft.at(0).first().value<RoomExit>(), RoomExit::BackToStart);
    QCOMPARE(roomLeft.at(1).first().value<RoomExit>(), RoomExit::EndProgram);
    splash->show();

    // The administration buttons name their window; the switch is off, so it opens.
    QSignalSpy adminAsked(splash, &Tfrmsplash::administrationRequested);
    splash->btnsystemClick();
    splash->btnsetClick();
    splash->btntestmodifyClick();
    QCOMPARE(adminAsked.size(), 3);
    QCOMPARE(adminAsked.at(2).first().value<AdminWindow>(), AdminWindow::PaperEditor);
    // With no password needed, the three buttons open system settings, paper management and the
    // paper editor, in that order.
    QCOMPARE(modal, (QList<QWidget*>{windows.systemSettings(), windows.paperManagement(), windows.paperEditor()}));

    // The administration windows say so when they close after a change, and only then.
    QSignalSpy gradesChanged(windows.systemSettings(), &Tfrmsystemset::gradesChanged);
    QSignalSpy papersChanged(windows.paperManagement(), &TfrmTestSet::papersChanged);
    // Nothing has been changed yet, so neither window has reported a change, even though both have
    // already opened and closed once.
    QCOMPARE(gradesChanged.size(), 0);
    QCOMPARE(papersChanged.size(), 0);
    windows.systemSettings()->show();
    Ctl<QLineEdit>(windows.systemSettings(), "txt_grade_add")->setText(QStringLiteral("二年级"));
    // Adding a grade and then closing emits gradesChanged exactly once; paper management does the
    // same with papersChanged.
    windows.systemSettings()->btnaddClick();
    windows.systemSettings()->close();
    QCOMPARE(gradesChanged.size(), 1);
    windows.paperManagement()->show();
    Ctl<QLineEdit>(windows.paperManagement(), "txt_test_add")->setText(QStringLiteral("新卷"));
    windows.paperManagement()->btnaddClick();
    windows.paperManagement()->close();
    QCOMPARE(papersChanged.size(), 1);

    // The login window grants the window it was asked for; the two password windows
    // swap places.
    QSignalSpy granted(windows.login(), &Tfrmset::accessGranted);
    QSignalSpy toPassword(windows.login(), &Tfrmset::passwordChangeRequested);
    QSignalSpy backToLogin(windows.passwordChange(), &Tfrmpass::closedAt);
    // Login is asked for paper management and must grant that same window.
    windows.login()->askFor(AdminWindow::PaperManagement);
    windows.login()->btnbeginClick();
    QCOMPARE(granted.size(), 1);
    QCOMPARE(granted.first().first().value<AdminWindow>(), AdminWindow::PaperManagement);
    windows.login()->askFor(AdminWindow::SystemSettings);
    // The login's position travels with the request to change the password. The password window's
    // position comes back when it closes, and the login moves there.
    windows.login()->move(40, 30);
    windows.login()->BitBtn2Click();
    QCOMPARE(toPassword.size(), 1);
    QCOMPARE(toPassword.first().first().toPoint(), QPoint(40, 30));
    windows.passwordChange()->move(70, 60);
    windows.passwordChange()->close();
    QCOMPARE(backToLogin.size(), 1);
    QCOMPARE(backToLogin.first().first().toPoint(), QPoint(70, 60));
    QCOMPARE(windows.login()->pos(), QPoint(70, 60));
}

// Widgets need a full application object, which this macro creates.
QTEST_MAIN(WindowSetTest)
#include "windowset_test.moc"
