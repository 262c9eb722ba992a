/*
 * Drives the administrator login window and the password-change window through a real window
 * coordinator, checking which administration window a login opens, how wrong or blank entries are
 * handled, and where the two windows sit on screen. Each test builds a Walk, which writes a
 * settings file holding the stored password into a temporary program folder before the coordinator
 * is created, so the coordinator starts with that password. Modal windows are never run: the
 * Walk's modal runner records each one in `opened`, and message boxes are captured by scripted
 * boxes. Tests type into controls found by object name, click buttons or press Enter, then assert
 * on those recordings.
 */
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "store/encoding.h"
#include "store/settings.h"
#include "support/controls.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utestset.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
// Maps a start-screen button caption back to its window by comparing it with AdminWindowName for
// each of the three windows; an unknown caption stops the run through qFatal rather than falling
// back to some window.
AdminWindow AdminFor(const QString& function)
{
    for (AdminWindow window : {AdminWindow::SystemSettings, AdminWindow::PaperManagement, AdminWindow::PaperEditor}) {
        if (AdminWindowName(window) == function)
            return window;
    }
    qFatal("no administration window %s", qPrintable(function));
}

// A program folder whose settings hold `password`, the window set created on it, and
// modal windows recorded instead of run.
class Walk {
public:
    explicit Walk(const QString& password)
    {
        // The file has to be written before the coordinator is built on the next lines, because
        // the settings are read from it there. BPW=1 switches the password check on, and MyPW
        // holds the password in its stored form, so a test sees the same read path as a real
        // start.
        folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                         "[AppSet]\r\nAppName=Zentaro秀\r\n[BasicSet]\r\nBPW=1\r\nMyPW="
                             + StoredPasswordValue(password).toUtf8() + "\r\n");
        windows = std::make_unique<WindowCoordinator>();
        // Captures `this`, so each window the code asks to run modally is appended to `opened`
        // instead of blocking the test; the destructor clears the runner so it never outlives this
        // Walk.
        setModalRunner([this](QWidget* w) { opened << w; });
        // Both windows belong to the coordinator; these raw pointers stay usable only while
        // `windows` lives.
        login = windows->login();
        pass = windows->passwordChange();
    }
    ~Walk()
    {
        setModalRunner({});
    }
    // As the start screen's button of that name asks for it with the password switch on.
    void openLogin(const QString& function)
    {
        // The caption check ties the begin button's text to the latest request, so a second
        // request that replaces the first shows up here.
        login->askFor(AdminFor(function));
        QCOMPARE(Ctl<QPushButton>(login, "btnbegin")->text(), function);
    }
    QString storedPassword() const
    {
        return settings().store.readText(QStringLiteral("BasicSet"), QStringLiteral("MyPW"), QStringLiteral("<none>"));
    }
    ProgramSettings& settings() const { return windows->settings(); }
    QWidget* windowFor(const QString& function) const { return windows->administrationWindow(AdminFor(function)); }

    // Declaration order sets lifetimes: folder and boxes are built before the coordinator and
    // destroyed after it, so the settings file and the scripted boxes exist for as long as the
    // windows do.
    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    QList<QWidget*> opened;
    std::unique_ptr<WindowCoordinator> windows;
    Tfrmset* login = nullptr;
    Tfrmpass* pass = nullptr;
};


} // namespace

class LoginTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void loginOpensTheRequestedWindow_data();
    void loginOpensTheRequestedWindow();
    void wrongPasswordKeepsTheWindowOpen_data();
    void wrongPasswordKeepsTheWindowOpen();
    void theLoginRemembersItsEntryAndOpensTheLastRequest();
    void loginWindowStaysOnTopCentredInTheWorkArea();
    void passwordChange_data();
    void passwordChange();
    void aLongPasswordIsStoredOnOneLine();
    void theTwoWindowsTakeEachOthersPlace();
};

void LoginTest::loginOpensTheRequestedWindow_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    // Rows show that the typed text is trimmed of ordinary blanks before comparing, so "  abc\t"
    // matches "abc"; with no stored password an empty box or spaces alone are accepted; Enter in
    // the box acts like the begin button.
    QTest::addRow("system settings") << QStringLiteral("系统设置") << QStringLiteral("abc") << QStringLiteral("abc") << false;
    QTest::addRow("paper management, blanks around")
        << QStringLiteral("试卷管理") << QStringLiteral("abc") << QStringLiteral("  abc\t") << false;
    QTest::addRow("paper editor by Enter") << QStringLiteral("试卷输入") << QStringLiteral("密码") << QStringLiteral("密码") << true;
    QTest::addRow("empty password, empty box") << QStringLiteral("系统设置") << QString() << QString() << true;
    QTest::addRow("empty password, blanks") << QStringLiteral("试卷管理") << QString() << QStringLiteral("   ") << false;
}

void LoginTest::loginOpensTheRequestedWindow()
{
    QFETCH(QString, function);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    Walk walk(stored);
    // Confirms the stored form written by Walk reads back as the plain password.
    QCOMPARE(walk.settings().loaded.AdminPassword, stored);
    // The title is changed in the loaded settings before logging in, so the last check can show
    // the start screen takes it only after the login window closes.
    walk.settings().loaded.StartTitle = QStringLiteral("新的标题");
    walk.openLogin(function);
    Ctl<QLineEdit>(walk.login, "txtword")->setText(typed);
    if (byEnter)
        QTest::keyClick(Ctl<QLineEdit>(walk.login, "txtword"), Qt::Key_Return);
    else
        Ctl<QPushButton>(walk.login, "btnbegin")->click();
    // A right password gives no message box, exactly one modal window (the one asked for) and a
    // hidden login window.
    QVERIFY(walk.boxes.boxes().isEmpty());
    QCOMPARE(walk.opened, QList<QWidget*>{walk.windowFor(function)});
    QVERIFY(!walk.login->isVisible());
    // The start screen takes the current title as soon as the window has closed.
    QCOMPARE(walk.windows->startScreen()->windowTitle(), QStringLiteral("新的标题"));
}

void LoginTest::wrongPasswordKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addRow("wrong") << QStringLiteral("abc") << QStringLiteral("abd");
    QTest::addRow("letter case") << QStringLiteral("abc") << QStringLiteral("ABC");
    QTest::addRow("empty typed") << QStringLiteral("abc") << QString();
    QTest::addRow("full-width space is no blank") << QStringLiteral("abc") << QStringLiteral("abc　");
    QTest::addRow("something typed, none stored") << QString() << QStringLiteral("x");
}

void LoginTest::wrongPasswordKeepsTheWindowOpen()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    Walk walk(stored);
    walk.openLogin(QStringLiteral("系统设置"));
    Ctl<QLineEdit>(walk.login, "txtword")->setText(typed);
    QTest::keyClick(Ctl<QLineEdit>(walk.login, "txtword"), Qt::Key_Return);
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("说明！")});
    QCOMPARE(walk.boxes.texts(), QStringList{QStringLiteral("密码输入不正确，请重新输入！")});
    QCOMPARE(walk.boxes.boxes().first().icon, MsgIcon::Information);
    QVERIFY(walk.opened.isEmpty());
    QVERIFY(walk.login->isVisible());
    // The whole entry is left selected, so the next typing replaces it; with an empty entry the
    // selection is empty too.
    QCOMPARE(Ctl<QLineEdit>(walk.login, "txtword")->selectedText(), typed);
}

void LoginTest::theLoginRemembersItsEntryAndOpensTheLastRequest()
{
    Walk walk(QStringLiteral("pw"));
    walk.openLogin(QStringLiteral("系统设置"));
    QCOMPARE(Ctl<QLineEdit>(walk.login, "txtword")->echoMode(), QLineEdit::Password);
    Ctl<QLineEdit>(walk.login, "txtword")->setText(QStringLiteral("pw"));
    // Renders the filled-in window to an image named "login".
    RenderToPng(walk.login, QStringLiteral("login"));

    // Asked again for another window before logging in: the last request wins.
    walk.openLogin(QStringLiteral("试卷管理"));
    Ctl<QPushButton>(walk.login, "btnbegin")->click();
    // The second request replaced the first, so paper management opens, not system settings.
    QCOMPARE(walk.opened, QList<QWidget*>{walk.windows->paperManagement()});

    walk.openLogin(QStringLiteral("试卷输入"));
    // After a successful login the entry is kept, so the third request goes through with Enter
    // alone; `opened` now holds two windows, hence `last()`.
    QCOMPARE(Ctl<QLineEdit>(walk.login, "txtword")->text(), QStringLiteral("pw"));
    QTest::keyClick(Ctl<QLineEdit>(walk.login, "txtword"), Qt::Key_Return);
    QCOMPARE(walk.opened.last(), static_cast<QWidget*>(walk.windows->paperEditor()));
    QVERIFY(walk.boxes.boxes().isEmpty());
}

void LoginTest::loginWindowStaysOnTopCentredInTheWorkArea()
{
    // Braces avoid `Walk walk(QString());` being parsed as a function declaration.
    Walk walk{QString()};
    QVERIFY(walk.login->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(walk.login->size(), QSize(527, 296));
    walk.openLogin(QStringLiteral("系统设置"));
    const QRect work = walk.login->screen()->availableGeometry();
    const QRect frame = walk.login->frameGeometry();
    // One pixel of slack covers integer centring: when the free space around the frame is an odd
    // number of pixels, the centres differ by half a pixel, which rounds to one.
    QVERIFY(qAbs(frame.center().x() - work.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - work.center().y()) <= 1);

    // Moved by the user, it keeps its place from then on.
    walk.login->move(work.topLeft() + QPoint(10, 20));
    walk.login->hide();
    walk.openLogin(QStringLiteral("系统设置"));
    // After a user move, hiding and asking again does not re-centre the window.
    QCOMPARE(walk.login->pos(), work.topLeft() + QPoint(10, 20));
}

void LoginTest::passwordChange_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("new1");
    QTest::addColumn<QString>("new2");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");  // the password in force afterwards
    const QString mismatch = QStringLiteral("您的新密码，两次输入不一致！");
    const QString wrongOld = QStringLiteral("原密码输入不正确，请重新输入！");
    const QString done = QStringLiteral("密码修改成功！\r\r点击确定后，自动关闭本窗口！");
    // Mismatched new entries are reported before the old password is checked ("differ, old wrong
    // too" gets the mismatch text); the old entry is trimmed (" old " passes); new entries are
    // trimmed but keep inner spaces ("  x y " equals "x y"); two blank entries set an empty
    // password.
    QTest::addRow("new entries differ") << QStringLiteral("old") << QStringLiteral("new1") << QStringLiteral("new2") << mismatch << QStringLiteral("old");
    QTest::addRow("differ, old wrong too") << QStringLiteral("bad") << QStringLiteral("a") << QStringLiteral("b") << mismatch << QStringLiteral("old");
    QTest::addRow("old wrong") << QStringLiteral("Old") << QStringLiteral("new") << QStringLiteral("new") << wrongOld << QStringLiteral("old");
    QTest::addRow("changed") << QStringLiteral(" old ") << QStringLiteral("新密码") << QStringLiteral("新密码") << done << QStringLiteral("新密码");
    QTest::addRow("blanks trimmed") << QStringLiteral("old") << QStringLiteral("  x y ") << QStringLiteral("x y") << done << QStringLiteral("x y");
    QTest::addRow("emptied") << QStringLiteral("old") << QString() << QStringLiteral(" ") << done << QString();
}

void LoginTest::passwordChange()
{
    QFETCH(QString, old);
    QFETCH(QString, new1);
    QFETCH(QString, new2);
    QFETCH(QString, text);
    QFETCH(QString, after);
    Walk walk(QStringLiteral("old"));
    // Kept so failed changes can be shown to leave the stored value untouched.
    const QString storedBefore = walk.storedPassword();
    walk.openLogin(QStringLiteral("系统设置"));
    // BitBtn2 swaps the login window for the password window.
    Ctl<QPushButton>(walk.login, "BitBtn2")->click();
    QVERIFY(walk.pass->isVisible());
    QVERIFY(!walk.login->isVisible());
    Ctl<QLineEdit>(walk.pass, "txtword")->setText(old);
    Ctl<QLineEdit>(walk.pass, "txtnew1")->setText(new1);
    Ctl<QLineEdit>(walk.pass, "txtnew2")->setText(new2);
    Ctl<QPushButton>(walk.pass, "btnnotfull")->click();

    QCOMPARE(walk.boxes.texts(), QStringList{text});
    QCOMPARE(walk.settings().loaded.AdminPassword, after);
    const bool changed = text.startsWith(QStringLiteral("密码修改成功"));
    QCOMPARE(walk.boxes.captions(), QStringList{changed ? QStringLiteral("提示！") : QStringLiteral("说明！")});
    QCOMPARE(walk.pass->isVisible(), !changed);
    QCOMPARE(walk.login->isVisible(), changed);
    // On success the file holds the same stored form Walk wrote at the start, now for the new
    // password.
    QCOMPARE(walk.storedPassword(), changed ? StoredPasswordValue(after) : storedBefore);
    if (changed) {
        QCOMPARE(DecodeText(walk.storedPassword()), after);
        // The new password, with or without blanks around it, now opens the window.
        Ctl<QLineEdit>(walk.login, "txtword")->setText(QStringLiteral(" ") + after + QStringLiteral(" "));
        Ctl<QPushButton>(walk.login, "btnbegin")->click();
        QCOMPARE(walk.opened.size(), 1);
    }
}

void LoginTest::aLongPasswordIsStoredOnOneLine()
{
    // Forty copies of one CJK character plus Latin text make EncodeText break its output with a
    // newline, as the next line asserts; the test then checks the stored value holds neither CR
    // nor LF.
    const QString longPassword = QString(40, QChar(0x5BC6)) + QStringLiteral("-and-some-latin-text");
    QVERIFY(EncodeText(longPassword).contains(QLatin1Char('\n')));
    Walk walk{QString()};
    walk.openLogin(QStringLiteral("系统设置"));
    Ctl<QPushButton>(walk.login, "BitBtn2")->click();
    Ctl<QLineEdit>(walk.pass, "txtnew1")->setText(longPassword);
    Ctl<QLineEdit>(walk.pass, "txtnew2")->setText(longPassword);
    Ctl<QPushButton>(walk.pass, "btnnotfull")->click();
    QCOMPARE(walk.boxes.captions(), QStringList{QStringLiteral("提示！")});
    const QString stored = walk.storedPassword();
    QVERIFY(!stored.contains(QLatin1Char('\n')) && !stored.contains(QLatin1Char('\r')));
    // Read back the way the next start reads it.
    QCOMPARE(LoadSettings(walk.settings().store).AdminPassword, longPassword);
}

void LoginTest::theTwoWindowsTakeEachOthersPlace()
{
    Walk walk(QStringLiteral("pw"));
    walk.openLogin(QStringLiteral("系统设置"));
    walk.login->move(100, 80);
    Ctl<QPushButton>(walk.login, "BitBtn2")->click();
    // The password window opens where the login window was moved, with its old-password box
    // emptied.
    QCOMPARE(walk.pass->pos(), QPoint(100, 80));
    QCOMPARE(Ctl<QLineEdit>(walk.pass, "txtword")->text(), QString());
    RenderToPng(walk.pass, QStringLiteral("password"));

    // Enter in any box presses "返  回": no change, the login window comes back here.
    QCOMPARE(Ctl<QPushButton>(walk.pass, "BitBtn1")->text(), QStringLiteral("返  回"));
    walk.pass->move(300, 200);
    Ctl<QLineEdit>(walk.pass, "txtword")->setText(QStringLiteral("pw"));
    Ctl<QLineEdit>(walk.pass, "txtnew1")->setText(QStringLiteral("x"));
    Ctl<QLineEdit>(walk.pass, "txtnew2")->setText(QStringLiteral("x"));
    // Enter in a box presses the return button BitBtn1 rather than the change button, so the
    // password stays "pw" and no box appears.
    QTest::keyClick(Ctl<QLineEdit>(walk.pass, "txtnew2"), Qt::Key_Return);
    QVERIFY(!walk.pass->isVisible());
    QVERIFY(walk.login->isVisible());
    // The login window takes the place the password window was moved to.
    QCOMPARE(walk.login->pos(), QPoint(300, 200));
    QCOMPARE(walk.settings().loaded.AdminPassword, QStringLiteral("pw"));
    QVERIFY(walk.boxes.boxes().isEmpty());

    // The frame's close box does the same, and the boxes start empty each time.
    Ctl<QPushButton>(walk.login, "BitBtn2")->click();
    // Reopening starts with all boxes empty, though "x" was typed last time.
    QCOMPARE(Ctl<QLineEdit>(walk.pass, "txtnew2")->text(), QString());
    walk.pass->move(50, 60);
    // Closing from the frame returns to login like the return button and hands over the position
    // too.
    walk.pass->close();
    QVERIFY(walk.login->isVisible());
    QCOMPARE(walk.login->pos(), QPoint(50, 60));
}

QTEST_MAIN(LoginTest)
#include "login_test.moc"
