// Working the windows from the keyboard: Enter presses the focused button on every
// window, Tab reaches 下一题, and the Enter that closes a message box does not act again
// where the focus goes back to.
#include "app/application.h"
#include "app/coordinator.h"
#include "platform/fonts.h"
#include "platform/modal.h"
#include "store/encoding.h"
#include "support/controls.h"
#include "support/offscreen.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The one grade and paper WriteProgramFolder creates; the paper holds 1＋1＝ and then a second
// question.
const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("上册");

// Route says where a row puts the focus and how it gets there. Effect says what is checked once
// the keys are pressed; Message compares the message boxes' texts with the row's message column.
enum class Route { StartScreen, TestRoom, TestRoomFraction, TestRoomEnded, Login, Password, SystemSettings,
                   PaperManagement, Editor };
enum class Effect { TestRoomShown, NextQuestion, TestEnded, ReviewShown, BackToStartScreen, EditorOpened,
                    PasswordShown, LoginShown, AddingMode, Message };

QByteArray Lesson(const QString& question, const QString& answer, const QByteArray& type)
{
    // Question and answer go through EncodeText into the Timu and Daan attributes. The type goes
    // into Tixing as given, which lets a test store a type that is no number.
    return "<lesson Timu=\"" + EncodeText(question).toLatin1() + "\" Daan=\"" + EncodeText(answer).toLatin1()
        + "\" Tixing=\"" + type + "\"/>";
}

// One general question, then `second`.
void WriteProgramFolder(const TempProgramFolder& folder, bool passwordSwitch, const QByteArray& second)
{
    // passwordSwitch writes BPW=1; the Login and Password routes need it for btntestmodify to lead
    // to the login window.
    folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                     QStringLiteral("[AppSet]\r\nAppName=口算\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=%1\r\n"
                                    "[BasicSet]\r\nbFullScreen=1\r\nBPW=%2\r\n")
                         .arg(kGrade, passwordSwitch ? QStringLiteral("1") : QStringLiteral("0"))
                         .toUtf8());
    folder.writeFile(QStringLiteral("Data/ShiJuan/%1/%2.tpz").arg(kGrade, kPaper),
                     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>"
                         + Lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), "0") + second + "</lessons>\r\n");
}

// A type 1 question, answered in the fraction boxes edit1 and edit2; its stored answer is 3 over
// 4.
const QByteArray kFractionQuestion =
    Lesson(QStringLiteral(" 1     1\r\n──＋──＝\r\n 2     4"), QStringLiteral(" 3\r\n──\r\n 4"), "1");

// Keys go where the window's focus is, as the keyboard sends them.
void Press(QWidget* window, const QKeyCombination& key)
{
    // With nothing focused, the window itself takes the key.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

} // namespace

// Registers the enums so QTest columns can hold them.
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Effect)

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    // cleanup runs after every row, so a modal runner capturing that row's locals never reaches
    // the next one.
    void cleanup() { setModalRunner({}); }

    void keysOnAFocusedControl_data();
    void keysOnAFocusedControl();
    void enterClosingABoxDoesNotActAgain();
};

void KeyboardTest::keysOnAFocusedControl_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<Effect>("effect");
    QTest::addColumn<QString>("message");

    const QKeyCombination enter(Qt::Key_Return);
    // Keypad Enter carries the keypad modifier, as a key from the number pad would.
    const QKeyCombination keypadEnter(Qt::KeypadModifier, Qt::Key_Enter);
    const QKeyCombination tab(Qt::Key_Tab);
    using Keys = QList<QKeyCombination>;
    QTest::addRow("start screen, 计时开始, Enter")
        << Route::StartScreen << "btn_begin" << Keys{enter} << Effect::TestRoomShown << QString();
    QTest::addRow("start screen, 计时开始, keypad Enter")
        << Route::StartScreen << "btn_begin" << Keys{keypadEnter} << Effect::TestRoomShown << QString();
    QTest::addRow("test room, 下一题, keypad Enter")
        << Route::TestRoom << "btn_next" << Keys{keypadEnter} << Effect::NextQuestion << QString();
    // The first question is answered by Return in the answer box. Tab from the empty numerator
    // reaches 下一题, and Enter submits the empty fraction, ending the two-question test with one
    // right.
    QTest::addRow("test room, fraction: Tab from the numerator to 下一题, Enter")
        << Route::TestRoomFraction << "edit1" << Keys{tab, enter} << Effect::TestEnded << QString();
    QTest::addRow("test room ended, 做题情况, Enter")
        << Route::TestRoomEnded << "btnshow" << Keys{enter} << Effect::ReviewShown << QString();
    QTest::addRow("test room ended, 返   回, keypad Enter")
        << Route::TestRoomEnded << "btnback" << Keys{keypadEnter} << Effect::BackToStartScreen << QString();
    // The action button opens the paper editor as a modal window, which the runner shows and
    // closes at once; modalOpened records it.
    QTest::addRow("login, action button, Enter")
        << Route::Login << "btnbegin" << Keys{enter} << Effect::EditorOpened << QString();
    QTest::addRow("login, 修改密码, Enter")
        << Route::Login << "BitBtn2" << Keys{enter} << Effect::PasswordShown << QString();
    QTest::addRow("password change, 返  回, Enter")
        << Route::Password << "BitBtn1" << Keys{enter} << Effect::LoginShown << QString();
    QTest::addRow("password change, 确定修改, keypad Enter")
        << Route::Password << "btnnotfull" << Keys{keypadEnter} << Effect::Message
        << QStringLiteral("密码修改成功！\r\r点击确定后，自动关闭本窗口！");
    QTest::addRow("system settings, 增加年级, Enter")
        << Route::SystemSettings << "btnadd" << Keys{enter} << Effect::Message
        << QStringLiteral("请输入要增加的年级类型名称！");
    QTest::addRow("paper management, 增加试卷, Enter")
        << Route::PaperManagement << "btnadd" << Keys{enter} << Effect::Message
        << QStringLiteral("请输入要增加的试卷名称！");
    // In the editor, Enter on the checkable 添加 switches to adding mode, which the runner records.
    QTest::addRow("paper editor, 添加, Enter")
        << Route::Editor << "btnadd" << Keys{enter} << Effect::AddingMode << QString();
    QTest::addRow("paper editor, 删除, keypad Enter")
        << Route::Editor << "btndelete" << Keys{keypadEnter} << Effect::Message
        << QStringLiteral("本操作将删除当前题目，删除后将不再恢复！");
}

void KeyboardTest::keysOnAFocusedControl()
{
    QFETCH(Route, route);
    QFETCH(QString, control);
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(Effect, effect);
    QFETCH(QString, message);

    // Each row gets its own folder, boxes and windows, so no state carries between rows.
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    WriteProgramFolder(folder, route == Route::Login || route == Route::Password, kFractionQuestion);
    ScriptedMessageBoxes boxes;
    // Every box is answered No, so the editor's delete is declined and nothing changes after the
    // message.
    boxes.setDefaultAnswer(MsgAnswer::No);
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    Tfrmtest* room = w.testRoom();

    // Puts the focus on the control and presses the keys, in whichever window it is.
    QWidget* modalOpened = nullptr;
    QStringList modalState;
    auto act = [&](QWidget* window) {
        auto* target = window->findChild<QWidget*>(control);
        QVERIFY2(target, qPrintable(control));
        target->setFocus(Qt::TabFocusReason);
        for (const QKeyCombination& key : keys)
            Press(window, key);
    };
    setModalRunner([&](QWidget* window) {
        modalOpened = window;
        window->show();
        // System settings, paper management and the editor open as modal windows, so for those
        // routes the keys are pressed inside the runner while the window is up. Any other modal
        // window is only shown and closed.
        if (route == Route::Editor || route == Route::SystemSettings || route == Route::PaperManagement) {
            act(window);
            if (auto* editor = qobject_cast<TfrmBasicSet*>(window))
                modalState << (Ctl<QAbstractButton>(editor, "btnadd")->isChecked() ? QStringLiteral("adding") : QStringLiteral("modifying"));
        }
        window->close();
    });

    w.startScreen()->show();
    switch (route) {
    case Route::StartScreen:
        act(w.startScreen());
        break;
    case Route::TestRoom:
    case Route::TestRoomFraction:
    case Route::TestRoomEnded:
        Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
        if (route != Route::TestRoom) {
            // Return in the answer box submits 2 and moves on to the fraction question.
            QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("2"));
            QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
        }
        if (route == Route::TestRoomEnded) {
            // 3 over 4 answered right ends the test, leaving btnshow and btnback to act on.
            Ctl<QLineEdit>(room, "edit1")->setText(QStringLiteral("3"));
            Ctl<QLineEdit>(room, "edit2")->setText(QStringLiteral("4"));
            Ctl<QPushButton>(room, "btn_next")->click();
        }
        act(room);
        break;
    case Route::Login:
        // With the password switch on, this shows the login window.
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
        act(w.login());
        break;
    case Route::Password:
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
        // BitBtn2 swaps the login for the password change window.
        Ctl<QPushButton>(w.login(), "BitBtn2")->click();
        act(w.passwordChange());
        break;
    // These routes only open their modal window; the runner does the pressing.
    case Route::SystemSettings:
        Ctl<QToolButton>(w.startScreen(), "btnsystem")->click();
        break;
    case Route::PaperManagement:
        Ctl<QToolButton>(w.startScreen(), "btnset")->click();
        break;
    case Route::Editor:
        Ctl<QToolButton>(w.startScreen(), "btntestmodify")->click();
        break;
    }

    switch (effect) {
    case Effect::TestRoomShown:
        QVERIFY(room->isVisible());
        QVERIFY(!w.startScreen()->isVisible());
        // Enter on 计时开始 starts the test on the first of its two questions.
        QCOMPARE(Ctl<QLabel>(room, "lblstate")->text(), QStringLiteral("题目:1/2"));
        break;
    case Effect::NextQuestion:
        QCOMPARE(Ctl<QLabel>(room, "lblstate")->text(), QStringLiteral("题目:2/2"));
        QCOMPARE(room->course().answered(), 1);
        break;
    case Effect::TestEnded:
        QVERIFY(!Ctl<QPushButton>(room, "btnback")->isHidden());
        QCOMPARE(room->course().right(), 1);  // the fraction box was empty: wrong
        QCOMPARE(room->course().answered(), 2);
        break;
    case Effect::ReviewShown:
        QVERIFY(!Ctl<QFrame>(room, "pnlshow")->isHidden());
        break;
    case Effect::BackToStartScreen:
        QVERIFY(!room->isVisible());
        QVERIFY(w.startScreen()->isVisible());
        break;
    case Effect::EditorOpened:
        // The editor was the last modal window the runner got.
        QCOMPARE(modalOpened, static_cast<QWidget*>(w.paperEditor()));
        break;
    case Effect::PasswordShown:
        QVERIFY(w.passwordChange()->isVisible());
        QVERIFY(!w.login()->isVisible());
        break;
    case Effect::LoginShown:
        QVERIFY(!w.passwordChange()->isVisible());
        QVERIFY(w.login()->isVisible());
        break;
    case Effect::AddingMode:
        QCOMPARE(modalState, QStringList{QStringLiteral("adding")});
        break;
    case Effect::Message:
        QCOMPARE(boxes.texts(), QStringList{message});
        break;
    }
    // The windows are destroyed here, before the row's other locals.
    windows.reset();
}

// A question whose type is damaged cannot be presented: the error box is closed with
// Enter, whose release then reaches the answer box. It must not submit once more (the
// box would come back at once, again and again).
void KeyboardTest::enterClosingABoxDoesNotActAgain()
{
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    // The second question's type is the letter a, which ParseQuestionType rejects.
    WriteProgramFolder(folder, false, Lesson(QStringLiteral("2＋2＝"), QStringLiteral("4"), "a"));
    ScriptedMessageBoxes boxes;
    auto windows = std::make_unique<WindowCoordinator>();
    const WindowCoordinator& w = *windows;
    w.startScreen()->show();
    Ctl<QPushButton>(w.startScreen(), "btn_begin")->click();
    Tfrmtest* room = w.testRoom();

    // Return on the right answer to 1＋1＝ moves on to the damaged question, raising one error box.
    QTest::keyClicks(Ctl<QLineEdit>(room, "txtkey"), QStringLiteral("2"));
    QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
    QCOMPARE(boxes.boxes().size(), 1);
    // The key that closed the box comes up in the answer box.
    QTest::keyRelease(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_Return);
    QCOMPARE(boxes.boxes().size(), 1);
    // The pupil can still leave the test.
    Ctl<QToolButton>(room, "btnquit")->click();
    QVERIFY(w.startScreen()->isVisible());
    // The first set of windows is destroyed before a second is made for the editor.
    windows.reset();

    // The same in the paper editor: Enter saves from the question box, and the answer
    // check asks; "否" chosen with Enter must not bring the question back.
    ScriptedMessageBoxes editorBoxes;
    editorBoxes.setDefaultAnswer(MsgAnswer::No);
    windows = std::make_unique<WindowCoordinator>();
    TfrmBasicSet* editor = windows->paperEditor();
    editor->show();
    // btnadd puts the editor in adding mode; the question is typed, while the answer is set
    // through SetBoxText.
    Ctl<QAbstractButton>(editor, "btnadd")->click();
    QTest::keyClicks(Ctl<QPlainTextEdit>(editor, "txttimu"), QStringLiteral("8/4="));
    TfrmBasicSet::SetBoxText(Ctl<QPlainTextEdit>(editor, "txtdaan"), QStringLiteral("3"));
    QTest::keyClick(Ctl<QPlainTextEdit>(editor, "txttimu"), Qt::Key_Return);
    // The one box is the answer check, answered No by default.
    QCOMPARE(editorBoxes.boxes().size(), 1);
    QTest::keyRelease(Ctl<QPlainTextEdit>(editor, "txttimu"), Qt::Key_Return);
    QCOMPARE(editorBoxes.boxes().size(), 1);
    windows.reset();
}

int main(int argc, char** argv)
{
    // The offscreen screen is set up at 1366 by 768 before the application exists.
    UseOffscreenScreen(1366, 768);
    ZentaroApplication app(argc, argv);
    KeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "keyboard_test.moc"
