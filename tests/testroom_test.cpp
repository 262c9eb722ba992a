/*
 * Drives the test room end to end through the window coordinator. Each case builds a Room fixture
 * with a temporary program folder, writes a paper under the grade 一年级, picks it on the start
 * screen and presses begin. It then types into the room's controls and calls its timer slots by
 * hand rather than waiting for them. Controls are found by object name through Ctl, and message
 * boxes are recorded by ScriptedMessageBoxes instead of shown. A ManualClock lets a case move time
 * forward so that a late tick can catch up. The key sound is a fake that records each played file
 * and can report that it cannot play.
 */
#include "app/coordinator.h"
#include "drill/pacer.h"
#include "drill/showntext.h"
#include "drill/timelimits.h"
#include "platform/keysound.h"
#include "store/datapaths.h"
#include "store/encoding.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "support/controls.h"
#include "support/render.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/usplash.h"
#include "windows/utest.h"
#include "windows/utest_look.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kGrade = QStringLiteral("一年级");
const QString kRight = kMarkRight;
const QString kWrong = kMarkWrong;
// kOneMinute and kTwoMinutes are positions in the start screen's time list, and kUntimed is the
// position with no limit.
constexpr int kOneMinute = 0;
constexpr int kTwoMinutes = 1;
constexpr int kUntimed = kNoTimeLimitIndex;


// canPlay is what canPlayKeySound reports, and played collects every file handed to play, so tests
// can count key sounds.
class FakeKeySound final : public KeySound {
public:
    bool canPlay = true;
    QStringList played;
    bool canPlayKeySound() override { return canPlay; }
    void play(const QString& file) override { played << file; }
};

// Builds the stored form of a fraction answer. If ComposeFractionAnswer yields nothing, the result
// is an empty string, which then fails the comparisons it is used in.
QString Fraction(const QString& whole, const QString& numerator, const QString& denominator)
{
    return ComposeFractionAnswer(whole, numerator, denominator).value_or(QString());
}

// Fixes the grade to kGrade, the grade that Room::start selects.
bool WritePaper(const QString& name, const QList<PaperQuestion>& questions)
{
    return WritePaper(kGrade, name, questions);
}

// Question i reads "i＋1＝" with answer i+1 and type 0. For example, Additions(3) gives 1＋1＝ → 2,
// 2＋1＝ → 3 and 3＋1＝ → 4, so typing i+1 answers question i right.
QList<PaperQuestion> Additions(int count)
{
    QList<PaperQuestion> list;
    for (int i = 1; i <= count; ++i)
        list.append({QStringLiteral("%1＋1＝").arg(i), QString::number(i + 1), 0});
    return list;
}

// The fixture for one walk: a program folder, the seven windows, a scripted message box,
// a hand-driven clock and a counting key sound. The start screen stands at 1366 by 768.
class Room {
public:
    // The fake sound is installed before the coordinator is made, so the windows see it from the
    // start. The start screen is sized to the given screen, and the manual clock is attached to
    // the room before anything is shown.
    explicit Room(bool soundWorks = true, QSize screen = QSize(1366, 768))
    {
        sound.canPlay = soundWorks;
        setKeySound(&sound);
        windows = std::make_unique<WindowCoordinator>();
        splash()->SizeToScreen(QRect(QPoint(0, 0), screen), QRect(QPoint(0, 0), screen));
        room()->setClock(&clock);
        splash()->show();
    }
    // The windows are torn down while the fake sound is still installed, and only then is the
    // sound cleared.
    ~Room()
    {
        windows.reset();
        setKeySound(nullptr);
    }

    Tfrmsplash* splash() const { return windows->startScreen(); }
    Tfrmtest* room() const { return windows->testRoom(); }

    // Works like a pupil would on the start screen. cmbgradeChange is called after the grade is
    // chosen so that the paper list for that grade is filled before the paper is looked up by its
    // text.
    void start(const QString& paper, int timeIndex)
    {
        Tfrmsplash* s = splash();
        Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(Ctl<QComboBox>(s, "cmbgrade")->findText(kGrade));
        s->cmbgradeChange();
        Ctl<QComboBox>(s, "cmbshijuan")->setCurrentIndex(Ctl<QComboBox>(s, "cmbshijuan")->findText(paper));
        Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(timeIndex);
        s->btn_beginClick();
    }
    void type(QWidget* box, const QString& text) { QTest::keyClicks(box, text); }
    void enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }
    // Calls the countdown slot directly. In a one-minute test, 10 calls are one second: 145 calls
    // leave 45 s of 60 on the label.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            room()->Timer1Timer();
    }
    QString cell(int row, int column) const
    {
        const QModelIndex index = Ctl<QTableView>(room(), "LVmodify")->model()->index(row, column);
        return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
    }
    int rows() const { return Ctl<QTableView>(room(), "LVmodify")->model()->rowCount(); }
    int currentRow() const { return Ctl<QTableView>(room(), "LVmodify")->currentIndex().row(); }
    // Selects column 0 of the row; the review panel follows the current row.
    void pickRow(int row) { Ctl<QTableView>(room(), "LVmodify")->setCurrentIndex(Ctl<QTableView>(room(), "LVmodify")->model()->index(row, 0)); }

    // folder is declared first and so is destroyed last, after the boxes, clock, sound and
    // windows.
    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    ManualClock clock;
    FakeKeySound sound;
    std::unique_ptr<WindowCoordinator> windows;
};

} // namespace

class TestRoomTest : public QObject {
    Q_OBJECT
private slots:
    void timedWalkAnswersEveryQuestionAndReviews();
    void untimedWalkCountsSecondsAndQuestions();
    void timeUpJudgesTheQuestionOnScreen_data();
    void timeUpJudgesTheQuestionOnScreen();
    void leavingTheRoom_data();
    void leavingTheRoom();
    void returnFromUntimedThenTimedRunsFullCountdown();
    void fractionLayouts_data();
    void fractionLayouts();
    void keysAndSounds();
    void layoutAt1366x768();
    void paperWithoutQuestions();
    void longQuestionsAreShownCut_data();
    void longQuestionsAreShownCut();
    void malformedQuestions_data();
    void malformedQuestions();
    void skinsStepRoundAndKeepColoursOnFailure();
    void soundCheckWarnsOnceWhenMp3CannotPlay();
    void counterOfALongPaperIsShownWhole();
    void renderScreens_data();
    void renderScreens();
};

void TestRoomTest::timedWalkAnswersEveryQuestionAndReviews()
{
    Room r;
    const QString threeQuarters = Fraction(QString(), QStringLiteral("3"), QStringLiteral("4"));
    // The paper mixes general (type 0), fraction (type 1) and type-2 questions, so one walk passes
    // through every input layout.
    QVERIFY(WritePaper(QStringLiteral("小测验"),
                       {{QStringLiteral("25＋17＝"), QStringLiteral("42"), 0},
                        {QStringLiteral("8×（2＋3）＝"), QStringLiteral("40"), 0},
                        {QStringLiteral("3÷4＝"), threeQuarters, 1},
                        {QStringLiteral("X＋3＝8"), QStringLiteral("X=5"), 2},
                        {QStringLiteral("9－4＝"), QStringLiteral("5"), 0}}));
    r.start(QStringLiteral("小测验"), kOneMinute);
    Tfrmtest* t = r.room();
    // The list's model stays sound through judging, the end and the review.
    QAbstractItemModelTester tester(Ctl<QTableView>(t, "LVmodify")->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(t->isVisible());
    QVERIFY(!r.splash()->isVisible());
    QCOMPARE(t->windowTitle(), r.splash()->windowTitle());
    QCOMPARE(Ctl<QLabel>(t, "lblstate")->text(), QStringLiteral("题目:1/5"));
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("25＋17＝"));
    QVERIFY(!Ctl<QLineEdit>(t, "txtkey")->isHidden());
    QVERIFY(Ctl<QFrame>(t, "pnlfenshu")->isHidden());

    // 14.5 s pass before the first key; typing then stops the clock for good.
    r.ticks(145);
    // 60 s minus 14.5 s is 45.5 s, shown as 45.
    QCOMPARE(Ctl<QLabel>(t, "lblprograss")->text(), QStringLiteral("剩余：45秒"));
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("42"));
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    QCOMPARE(Ctl<QLabel>(t, "lblstate")->text(), QStringLiteral("题目:2/5"));
    QVERIFY(Ctl<QTimer>(t, "Timer1")->isActive());  // the countdown resumes with the next question

    // The blanks around 41 are trimmed. The row then stores "41", which is judged wrong against
    // 42.
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral(" 41 "));
    r.enter(Ctl<QLineEdit>(t, "txtkey"));

    // The fraction question swaps the single answer box for the fraction panel.
    QVERIFY(!Ctl<QFrame>(t, "pnlfenshu")->isHidden());
    QVERIFY(Ctl<QLineEdit>(t, "txtkey")->isHidden());
    r.type(Ctl<QLineEdit>(t, "edit1"), QStringLiteral("6"));
    r.type(Ctl<QLineEdit>(t, "edit2"), QStringLiteral("8"));
    r.enter(Ctl<QLineEdit>(t, "edit2"));  // Enter in a fraction box does not judge
    // Still two: the Enter above was ignored for judging, and the fraction waits for btn_next.
    QCOMPARE(t->course().answered(), 2);
    // 6 over 8 is judged equal to 3/4 and marked right; its typed text is stored as "6──8", as the
    // list check below shows.
    Ctl<QPushButton>(t, "btn_next")->click();

    // The lower-case "x=5" is judged right against the stored "X=5".
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("x=5"));
    r.enter(Ctl<QLineEdit>(t, "txtkey"));

    r.enter(Ctl<QLineEdit>(t, "txtkey"));  // nothing typed: Enter does nothing
    QCOMPARE(t->course().answered(), 4);
    QVERIFY(r.boxes.boxes().isEmpty());
    Ctl<QPushButton>(t, "btn_next")->click();  // skipped: counted, judged wrong

    QCOMPARE(r.boxes.captions(), QStringList{QStringLiteral("测试完成！")});
    QCOMPARE(r.boxes.texts().first(),
             QStringLiteral("本试卷的题目已经全部测试完成！\r\r点击确定按钮，将看到测试的成绩！"));
    QCOMPARE(r.boxes.boxes().first().icon, MsgIcon::Information);
    // Five answered and three right: rows 1, 3 and 4.
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("答题：5道，对题：3道；用时：15秒"));
    // A timed test that ends by answering every question shows its summary at 42 points. The
    // time-up case below shows 60 points and no time.
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->font().pointSize(), 42);
    QVERIFY(Ctl<QLineEdit>(t, "txtkey")->isHidden());
    QVERIFY(Ctl<QPushButton>(t, "btn_next")->isHidden());
    QVERIFY(Ctl<QProgressBar>(t, "pro_time")->isHidden());
    QVERIFY(Ctl<QLabel>(t, "lblprograss")->isHidden());
    QVERIFY(!Ctl<QPushButton>(t, "btnback")->isHidden());
    QVERIFY(!Ctl<QPushButton>(t, "btnshow")->isHidden());
    QVERIFY(Ctl<QLabel>(t, "lblstate")->text().isEmpty());
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());

    // The list, row by row: number, typed answer, mark.
    QCOMPARE(r.rows(), 5);
    const QStringList typed = {QStringLiteral("42"), QStringLiteral("41"), QStringLiteral("6──8"),
                               QStringLiteral("x=5"), QString()};
    const QStringList marks = {kRight, kWrong, kRight, kRight, kWrong};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(r.cell(row, 0), QString::number(row + 1));
        QCOMPARE(r.cell(row, 3), typed.at(row));
        QCOMPARE(r.cell(row, 4), marks.at(row));
    }
    QCOMPARE(r.cell(2, 2), threeQuarters);
    // Column 2 holds the stored answer and column 5 the type, "1" for the fraction row.
    QCOMPARE(r.cell(2, 5), QStringLiteral("1"));

    // The review opens on the first row.
    t->btnshowClick();
    QVERIFY(!Ctl<QFrame>(t, "pnlshow")->isHidden());
    QCOMPARE(r.currentRow(), 0);
    QCOMPARE(Ctl<QLabel>(t, "lbltimu")->text(), QStringLiteral("25＋17＝"));
    QCOMPARE(Ctl<QLabel>(t, "lbldaan")->text(), QStringLiteral("42"));
    QCOMPARE(Ctl<QLabel>(t, "lblmykey")->text(), QStringLiteral("42"));

    r.pickRow(1);
    QCOMPARE(Ctl<QLabel>(t, "lblmykey")->text(), QStringLiteral("41"));
    // A general question is centred in the review, while the fraction question below is
    // left-aligned.
    QVERIFY(Ctl<QLabel>(t, "lbltimu")->alignment() & Qt::AlignHCenter);
    r.pickRow(2);  // right fraction: shown in its stored form
    QCOMPARE(Ctl<QLabel>(t, "lbldaan")->text(), threeQuarters);
    QCOMPARE(Ctl<QLabel>(t, "lblmykey")->text(), threeQuarters);
    QVERIFY(Ctl<QLabel>(t, "lbltimu")->alignment() & Qt::AlignLeft);
    r.pickRow(4);
    QCOMPARE(Ctl<QLabel>(t, "lblmykey")->text(), QString());

    // Closing the review leaves the back button, and reopening it starts again on row 0.
    t->lblcloseClick();
    QVERIFY(Ctl<QFrame>(t, "pnlshow")->isHidden());
    QVERIFY(!Ctl<QPushButton>(t, "btnback")->isHidden());
    t->btnshowClick();
    QCOMPARE(r.currentRow(), 0);
    QCOMPARE(Ctl<QLabel>(t, "lbltimu")->text(), QStringLiteral("25＋17＝"));

    // Back returns to the start screen with the grade, paper and time choices unchanged.
    Ctl<QPushButton>(t, "btnback")->click();
    QVERIFY(!t->isVisible());
    QVERIFY(r.splash()->isVisible());
    QCOMPARE(Ctl<QComboBox>(r.splash(), "cmbgrade")->currentText(), kGrade);
    QCOMPARE(Ctl<QComboBox>(r.splash(), "cmbshijuan")->currentText(), QStringLiteral("小测验"));
    QCOMPARE(Ctl<QComboBox>(r.splash(), "cmbtime")->currentIndex(), kOneMinute);
}

void TestRoomTest::untimedWalkCountsSecondsAndQuestions()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("三题"), Additions(3)));
    r.start(QStringLiteral("三题"), kUntimed);
    Tfrmtest* t = r.room();
    // Without a limit, tim_All counts elapsed seconds and Timer1 stays idle. The progress bar then
    // shows the question position, from 1 to 3.
    QVERIFY(Ctl<QTimer>(t, "tim_All")->isActive());
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->maximum(), 3);
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->value(), 1);

    for (int i = 0; i < 4; ++i)
        t->tim_AllTimer();
    QCOMPARE(Ctl<QLabel>(t, "lblprograss")->text(), QStringLiteral("共3题，当前为第1题，用时：4秒"));
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("2"));
    QVERIFY(Ctl<QTimer>(t, "tim_All")->isActive());  // keys never pause the elapsed time
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->value(), 2);
    t->tim_AllTimer();
    QCOMPARE(Ctl<QLabel>(t, "lblprograss")->text(), QStringLiteral("共3题，当前为第2题，用时：5秒"));
    // Five ticks had counted 5 s. With the clock moved to 8000 ms, one more tick jumps to 8 s
    // instead of 6.
    r.clock.advance(8000);  // 8 s have really passed: a late tick catches up
    t->tim_AllTimer();
    QCOMPARE(t->course().elapsedSeconds(), 8);
    Ctl<QPushButton>(t, "btn_next")->click();
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("4"));
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    // The bar stays at 3 once the last question is answered, since there is no fourth position.
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->value(), 3);  // held at its maximum
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("答题：3道，对题：2道；用时：8秒"));
    QVERIFY(!Ctl<QTimer>(t, "tim_All")->isActive());
}

void TestRoomTest::timeUpJudgesTheQuestionOnScreen_data()
{
    // ticks is the countdown bar's maximum and also the number of slot calls after which time runs
    // out; firstTick is the label after the first call.
    QTest::addColumn<int>("timeIndex");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("firstTick");
    QTest::addColumn<QString>("message");

    // One minute is 600 ticks, and the first tick already shows 59 s.
    QTest::addRow("one_minute") << kOneMinute << 600 << "剩余：59秒"
                                << "1分钟时间到！\r\r点击确定按钮，将看到测试的成绩！";
    // The two-minute entry runs to 1190 ticks, not 1200, and its first tick shows 118 s.
    QTest::addRow("two_minutes") << kTwoMinutes << 1190 << "剩余：118秒"
                                 << "2分钟时间到！\r\r点击确定按钮，将看到测试的成绩！";
}

void TestRoomTest::timeUpJudgesTheQuestionOnScreen()
{
    QFETCH(int, timeIndex);
    QFETCH(int, ticks);
    Room r;
    QVERIFY(WritePaper(QStringLiteral("二十题"), Additions(20)));
    r.start(QStringLiteral("二十题"), timeIndex);
    Tfrmtest* t = r.room();
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->maximum(), ticks);
    // Three answers leave the fourth question on screen when time runs out.
    for (const char* answer : {"2", "3", "9"}) {  // two right, one wrong
        r.type(Ctl<QLineEdit>(t, "txtkey"), QString::fromLatin1(answer));
        r.enter(Ctl<QLineEdit>(t, "txtkey"));
    }
    QCOMPARE(Ctl<QLabel>(t, "lblstate")->text(), QStringLiteral("题目:4/20"));
    t->Timer1Timer();
    QTEST(Ctl<QLabel>(t, "lblprograss")->text(), "firstTick");
    int driven = 1;
    // The ticks + 5 bound stops the loop if no box ever appears; driven ends up as the tick that
    // raised the box.
    while (r.boxes.boxes().isEmpty() && driven < ticks + 5) {
        t->Timer1Timer();
        ++driven;
    }
    // The box comes on exactly the last tick, not one earlier or later.
    QCOMPARE(driven, ticks);
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    QCOMPARE(r.boxes.captions(), QStringList{QStringLiteral("测试完成！")});
    QTEST(r.boxes.texts().first(), "message");
    // The unanswered question on screen is counted as answered and wrong, giving 4 answered and 2
    // right. A time-up summary shows no time used.
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("答题：4道，对题：2道"));
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->font().pointSize(), 60);
    QCOMPARE(r.rows(), 4);
    QCOMPARE(r.cell(3, 0), QStringLiteral("4"));
    QCOMPARE(r.cell(3, 4), kWrong);
    t->btnshowClick();
    QCOMPARE(r.rows(), 4);
    // The box count must stay at one after a tick that comes after the test has ended.
    t->Timer1Timer();  // a stray tick after the end changes nothing
    QCOMPARE(r.boxes.boxes().size(), 1);
}

void TestRoomTest::leavingTheRoom_data()
{
    // how names the control used to leave, afterEnd says whether the test was finished first, and
    // startScreenBack whether the start screen shows afterwards.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("afterEnd");
    QTest::addColumn<bool>("startScreenBack");

    QTest::addRow("quit_button_during_test") << "btnquit" << false << true;
    // During a test, exit and the close box end the program, while quit returns to the start
    // screen. After the end, the close box returns instead.
    QTest::addRow("exit_during_test_ends_program") << "btnexit" << false << false;
    QTest::addRow("close_box_during_test_ends_program") << "close" << false << false;
    QTest::addRow("close_box_after_end_returns") << "close" << true << true;
    QTest::addRow("back_button_after_end") << "btnback" << true << true;
    QTest::addRow("exit_after_end_ends_program") << "btnexit" << true << false;
}

void TestRoomTest::leavingTheRoom()
{
    QFETCH(QString, how);
    QFETCH(bool, afterEnd);
    Room r;
    QVERIFY(WritePaper(QStringLiteral("一题"), Additions(1)));
    r.start(QStringLiteral("一题"), kOneMinute);
    Tfrmtest* t = r.room();
    // With one question, clicking next skips it and ends the test.
    if (afterEnd)
        Ctl<QPushButton>(t, "btn_next")->click();
    if (how == QLatin1String("btnquit"))
        Ctl<QToolButton>(t, "btnquit")->click();
    else if (how == QLatin1String("btnexit"))
        Ctl<QToolButton>(t, "btnexit")->click();
    else if (how == QLatin1String("btnback"))
        Ctl<QPushButton>(t, "btnback")->click();
    else
        t->close();
    // Whichever way is used, both timers must be stopped.
    QVERIFY(!t->isVisible());
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    QVERIFY(!Ctl<QTimer>(t, "tim_All")->isActive());
    QTEST(r.splash()->isVisible(), "startScreenBack");
}

// An untimed run that is quit must leave nothing behind: the next run is timed, with only Timer1
// running, a full 600-tick bar and no answers counted.
void TestRoomTest::returnFromUntimedThenTimedRunsFullCountdown()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("三题"), Additions(3)));
    r.start(QStringLiteral("三题"), kUntimed);
    Ctl<QToolButton>(r.room(), "btnquit")->click();
    QVERIFY(r.splash()->isVisible());
    QVERIFY(!Ctl<QTimer>(r.room(), "tim_All")->isActive());

    r.start(QStringLiteral("三题"), kOneMinute);
    Tfrmtest* t = r.room();
    QVERIFY(Ctl<QTimer>(t, "Timer1")->isActive());
    QVERIFY(!Ctl<QTimer>(t, "tim_All")->isActive());
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->maximum(), 600);
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->value(), 600);
    QCOMPARE(Ctl<QLabel>(t, "lblstate")->text(), QStringLiteral("题目:1/3"));
    QCOMPARE(t->course().answered(), 0);
    t->Timer1Timer();
    QCOMPARE(Ctl<QLabel>(t, "lblprograss")->text(), QStringLiteral("剩余：59秒"));
    r.clock.advance(1000);  // the event loop was held up: the count catches up with 1 s
    t->Timer1Timer();
    // Two slot calls with one second of clock time between them leave the bar at 590, so the count
    // follows the clock rather than the number of calls.
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->value(), 590);
}

void TestRoomTest::fractionLayouts_data()
{
    QTest::addColumn<QString>("answer");
    // mixed means the layout shows a whole-part box. That holds for the mixed number and for 1.5,
    // but not for 1.0, 0.5 or a whole number.
    QTest::addColumn<bool>("mixed");

    QTest::addRow("proper_fraction") << Fraction(QString(), "3", "4") << false;
    QTest::addRow("mixed_number") << Fraction("2", "1", "3") << true;
    QTest::addRow("decimal_over_one") << "1.5" << true;
    QTest::addRow("decimal_under_one") << "0.5" << false;
    QTest::addRow("decimal_one") << "1.0" << false;
    QTest::addRow("whole_number") << "12" << false;
}

void TestRoomTest::fractionLayouts()
{
    QFETCH(QString, answer);
    QFETCH(bool, mixed);
    Room r;
    // A question drawn over three lines with type 1 opens the fraction panel whatever form the
    // answer takes.
    QVERIFY(WritePaper(QStringLiteral("分数"), {{QStringLiteral("1\r\n──\r\n2\r\n＋1＝"), answer, 1}}));
    r.start(QStringLiteral("分数"), kOneMinute);
    Tfrmtest* t = r.room();
    QVERIFY(!Ctl<QFrame>(t, "pnlfenshu")->isHidden());
    QVERIFY(Ctl<QLineEdit>(t, "txtkey")->isHidden());
    // The whole-part box edit3 shows only for mixed answers, and focus then starts there rather
    // than on the numerator.
    QCOMPARE(!Ctl<QLineEdit>(t, "edit3")->isHidden(), mixed);
    QCOMPARE(t->focusWidget(), mixed ? Ctl<QLineEdit>(t, "edit3") : Ctl<QLineEdit>(t, "edit1"));
    // For a mixed answer the numerator box narrows and moves right to leave room for edit3. The
    // denominator box follows it in x and width.
    QCOMPARE(Ctl<QLineEdit>(t, "edit1")->geometry(), mixed ? QRect(92, 3, 112, 56) : QRect(4, 3, 199, 56));
    QCOMPARE(Ctl<QLineEdit>(t, "edit2")->x(), Ctl<QLineEdit>(t, "edit1")->x());
    QCOMPARE(Ctl<QLineEdit>(t, "edit2")->width(), Ctl<QLineEdit>(t, "edit1")->width());
    // The fraction bar reaches one pixel past the boxes on each side.
    QCOMPARE(Ctl<QFrame>(t, "shpfac")->x(), Ctl<QLineEdit>(t, "edit1")->x() - 1);
    QCOMPARE(Ctl<QFrame>(t, "shpfac")->width(), Ctl<QLineEdit>(t, "edit1")->width() + 2);
    // The drawn question: left-aligned, its block centred on the window.
    QVERIFY(Ctl<QLabel>(t, "lbl_show")->alignment() & Qt::AlignLeft);
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->font().pointSize(), 60);
    const int blockWidth = Ctl<QLabel>(t, "lbl_show")->width() / 2;
    // Half the label's width is taken as the drawn block, which must be centred on the 1366-pixel
    // window.
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->x(), (1366 - blockWidth) / 2);
}

void TestRoomTest::keysAndSounds()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("混合"), {{QStringLiteral("1＋1＝"), QStringLiteral("2"), 0},
                                                {QStringLiteral("½＝"), QStringLiteral("0.5"), 1}}));
    r.start(QStringLiteral("混合"), kOneMinute);
    Tfrmtest* t = r.room();
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("  "));
    // Each key in the answer box plays one sound, so two blanks give two.
    QCOMPARE(r.sound.played.size(), 2);
    r.enter(Ctl<QLineEdit>(t, "txtkey"));  // blanks only: no judging, no sound
    QCOMPARE(t->course().answered(), 0);
    QCOMPARE(r.sound.played.size(), 2);
    // The sound file is the data folder's tip.mp3.
    QCOMPARE(r.sound.played.first(), dataPath(QStringLiteral("Data\\systxt\\tip.mp3")));
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("2"));
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    QCOMPARE(t->course().answered(), 1);
    // The Enter that judges plays one more sound, bringing the count to three.
    QCOMPARE(r.sound.played.size(), 3);

    QVERIFY(Ctl<QTimer>(t, "Timer1")->isActive());
    QTest::keyPress(Ctl<QLineEdit>(t, "edit2"), Qt::Key_1);  // any key down in a fraction box stops the clock
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    QTest::keyRelease(Ctl<QLineEdit>(t, "edit2"), Qt::Key_1);
    r.enter(Ctl<QLineEdit>(t, "edit2"));  // Enter in a fraction box sounds and does not judge
    // The key press and the Enter in the fraction box add one sound each, so the count goes from 3
    // to 5.
    QCOMPARE(r.sound.played.size(), 5);
    QCOMPARE(t->course().answered(), 1);
}

void TestRoomTest::layoutAt1366x768()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("二题"), Additions(2)));
    r.start(QStringLiteral("二题"), kOneMinute);
    Tfrmtest* t = r.room();
    // Exact pixel positions at 1366 by 768; any change to the room's layout code must keep them.
    QCOMPARE(t->frameGeometry().size(), QSize(1366, 768));
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->geometry(), QRect(0, 124, 1366, 260));
    QCOMPARE(Ctl<QLineEdit>(t, "txtkey")->geometry(), QRect(534, 424, 297, 83));
    QCOMPARE(Ctl<QFrame>(t, "pnlfenshu")->pos(), QPoint(579, 424));
    QCOMPARE(Ctl<QPushButton>(t, "btn_next")->geometry(), QRect(987, 597, 299, 74));
    QCOMPARE(Ctl<QProgressBar>(t, "pro_time")->geometry(), QRect(0, 731, 1366, 37));
    QCOMPARE(Ctl<QLabel>(t, "lblprograss")->geometry(), Ctl<QProgressBar>(t, "pro_time")->geometry());
    QCOMPARE(Ctl<QToolButton>(t, "btnexit")->x(), 1291);
    QCOMPARE(Ctl<QToolButton>(t, "btnface")->x(), 1211);
    QCOMPARE(Ctl<QToolButton>(t, "btnquit")->x(), 1131);
    QCOMPARE(Ctl<QToolButton>(t, "btnquit")->y(), Ctl<QToolButton>(t, "btnexit")->y());
    QCOMPARE(Ctl<QPushButton>(t, "btnshow")->pos(), QPoint(354, 484));
    QCOMPARE(Ctl<QPushButton>(t, "btnback")->pos(), QPoint(713, 484));

    Ctl<QPushButton>(t, "btn_next")->click();
    Ctl<QPushButton>(t, "btn_next")->click();
    // After the end, the summary label sits 40 pixels above the review buttons: 484 − 260 − 40 =
    // 184.
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->geometry(), QRect(0, 484 - 260 - 40, 1366, 260));
    t->btnshowClick();
    // The review panel is 1000 wide and centred: (1366 − 1000) / 2 = 183.
    QCOMPARE(Ctl<QFrame>(t, "pnlshow")->geometry(), QRect(183, 98, 1000, 571));
}

void TestRoomTest::longQuestionsAreShownCut_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typed");
    // The general row is answered by typing 7. The fraction row leaves typed empty and answers
    // through the numerator and denominator boxes.
    QTest::addRow("general") << 0 << QStringLiteral("7") << QStringLiteral("7");
    QTest::addRow("fraction") << 1 << Fraction(QString(), QStringLiteral("1"), QStringLiteral("2"))
                              << QString();
}

// A question of many pages on one line is shown and reviewed cut (laying it out whole
// would freeze the room), while its row keeps the whole text and judging is unchanged.
void TestRoomTest::longQuestionsAreShownCut()
{
    QFETCH(int, type);
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    Room r;
    // Repeating the text kShownLabelChars times makes it far longer than the shown limit.
    const QString longText = QStringLiteral("12×34＋56＝").repeated(kShownLabelChars);
    QVERIFY(WritePaper(QStringLiteral("长题"), {{longText, answer, type}}));
    r.start(QStringLiteral("长题"), kUntimed);
    Tfrmtest* t = r.room();
    const QString shown = ShownText(Ctl<QLabel>(t, "lbl_show"));
    // The label holds kShownLabelChars characters of the question plus one more at the end, and
    // those characters are the start of the whole text.
    QCOMPARE(shown.size(), kShownLabelChars + 1);
    QVERIFY(longText.startsWith(shown.chopped(1)));
    QCOMPARE(r.cell(0, 1), longText);

    if (type == 0) {
        r.type(Ctl<QLineEdit>(t, "txtkey"), typed);
        r.enter(Ctl<QLineEdit>(t, "txtkey"));
    } else {
        r.type(Ctl<QLineEdit>(t, "edit1"), QStringLiteral("1"));
        r.type(Ctl<QLineEdit>(t, "edit2"), QStringLiteral("2"));
        // A fraction is judged by btn_next, because Enter in a fraction box does not judge.
        t->btn_nextClick();
    }
    QCOMPARE(r.cell(0, 4), kRight);
    t->btnshowClick();
    QCOMPARE(ShownText(Ctl<QLabel>(t, "lbltimu")), shown);
    // The answer, being short, is shown whole in the review.
    QCOMPARE(ShownText(Ctl<QLabel>(t, "lbldaan")), answer);
}

void TestRoomTest::paperWithoutQuestions()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("空卷"), {}));
    r.start(QStringLiteral("空卷"), kOneMinute);
    Tfrmtest* t = r.room();
    // An empty paper is reported with SupportLine appended. Next is disabled, the timers stay off
    // and neither answer input is shown.
    QCOMPARE(r.boxes.captions(), QStringList{QStringLiteral("测试说明！")});
    QCOMPARE(r.boxes.texts().first(),
             QStringLiteral("载入试卷题目时出错，请检测试卷内容是否正确！\r\r") + SupportLine());
    QCOMPARE(r.boxes.boxes().first().icon, MsgIcon::Information);
    QVERIFY(!Ctl<QPushButton>(t, "btn_next")->isEnabled());
    QVERIFY(Ctl<QProgressBar>(t, "pro_time")->isHidden());
    QVERIFY(Ctl<QLabel>(t, "lblprograss")->isHidden());
    QVERIFY(!Ctl<QTimer>(t, "Timer1")->isActive());
    QVERIFY(Ctl<QLineEdit>(t, "txtkey")->isHidden());
    QVERIFY(Ctl<QFrame>(t, "pnlfenshu")->isHidden());
    // Calling the slot directly still judges nothing when there are no questions.
    t->btn_nextClick();
    QCOMPARE(t->course().answered(), 0);
    Ctl<QToolButton>(t, "btnquit")->click();
    QVERIFY(r.splash()->isVisible());
}

void TestRoomTest::malformedQuestions_data()
{
    QTest::addColumn<QString>("secondType");
    // The second element either lacks the Tixing attribute or carries a value that is not a
    // number.
    QTest::addRow("type_missing") << QString();
    QTest::addRow("type_not_a_number") << "Tixing=\"x\"";
}

void TestRoomTest::malformedQuestions()
{
    QFETCH(QString, secondType);
    Room r;
    // Builds one lesson element with Timu and Daan passed through EncodeText and the type
    // attribute inserted raw, so a malformed attribute can be written.
    auto lesson = [](const QString& q, const QString& a, const QString& type) {
        return QStringLiteral("<lesson Timu=\"%1\" Daan=\"%2\" %3/>").arg(EncodeText(q), EncodeText(a), type);
    };
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shijuan>")
                        + lesson(QStringLiteral("1＋1＝"), QStringLiteral("2"), QStringLiteral("Tixing=\"0\""))
                        + lesson(QStringLiteral("2＋2＝"), QStringLiteral("4"), secondType)
                        + QStringLiteral("</shijuan>\n");
    // The file is written by hand because WritePaper only writes well-formed questions.
    QFile file(PaperPath(kGrade, QStringLiteral("坏题")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();
    r.start(QStringLiteral("坏题"), kOneMinute);
    Tfrmtest* t = r.room();
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("1＋1＝"));

    if (secondType.isEmpty()) {
        // The paper reader stops at the broken element: the questions before it stay,
        // but the pupil cannot go on past the first.
        QCOMPARE(r.boxes.captions(), QStringList{QStringLiteral("测试说明！")});
        QCOMPARE(r.rows(), 1);
        QVERIFY(!Ctl<QPushButton>(t, "btn_next")->isEnabled());
        r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("2"));
        r.enter(Ctl<QLineEdit>(t, "txtkey"));
        QCOMPARE(t->course().answered(), 0);
        return;
    }
    // A type that is not a number still loads without a box; the trouble only shows when the
    // question is reached.
    QVERIFY(r.boxes.boxes().isEmpty());
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("2"));
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    // The second question cannot be presented nor judged: reported, nothing counted.
    QCOMPARE(r.boxes.captions(), QStringList{QStringLiteral("Zentaro")});
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("2＋2＝"));
    // Next on the question that cannot be judged raises a second box and counts nothing: 1
    // answered, 1 right, and an empty mark in row 2.
    t->btn_nextClick();
    QCOMPARE(r.boxes.boxes().size(), 2);
    QCOMPARE(t->course().answered(), 1);
    QCOMPARE(t->course().right(), 1);
    QCOMPARE(r.cell(1, 4), QString());
    Ctl<QToolButton>(t, "btnquit")->click();
    QVERIFY(r.splash()->isVisible());
}

void TestRoomTest::skinsStepRoundAndKeepColoursOnFailure()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("一题"), Additions(1)));
    r.start(QStringLiteral("一题"), kOneMinute);
    Tfrmtest* t = r.room();
    // A test starts on background 3, with the picture scaled to the room's size.
    QCOMPARE(t->BackgroundIndex(), 3);
    QVERIFY(!Ctl<QLabel>(t, "imgbg")->pixmap().isNull());
    QCOMPARE(Ctl<QLabel>(t, "imgbg")->pixmap().size(), t->size());
    // btnface steps 0, 1, 2, 3 and wraps; the question text takes SchemeOf(index).question each
    // time.
    for (int expected : {0, 1, 2, 3}) {
        Ctl<QToolButton>(t, "btnface")->click();
        QCOMPARE(t->BackgroundIndex(), expected);
        QCOMPARE(Ctl<QLabel>(t, "lbl_show")->palette().color(QPalette::WindowText), SchemeOf(expected).question);
    }
    QVERIFY(r.boxes.boxes().isEmpty());

    // With picture 0 gone, stepping from 3 fails with an error box, and both the index and the
    // colours stay at 3.
    QVERIFY(QFile::remove(BackgroundPicturePath(0)));
    Ctl<QToolButton>(t, "btnface")->click();
    QCOMPARE(r.boxes.boxes().size(), 1);
    QCOMPARE(r.boxes.boxes().first().icon, MsgIcon::Error);
    QCOMPARE(t->BackgroundIndex(), 3);
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->palette().color(QPalette::WindowText), SchemeOf(3).question);

    // A later test starts on picture 3 whatever was chosen before.
    QVERIFY(QFile::remove(BackgroundPicturePath(3)));
    // Picture 3 is gone too, yet the new run still starts on index 3 and shows its question.
    Ctl<QToolButton>(t, "btnquit")->click();
    r.start(QStringLiteral("一题"), kOneMinute);
    QCOMPARE(t->BackgroundIndex(), 3);
    QCOMPARE(Ctl<QLabel>(t, "lbl_show")->text(), QStringLiteral("1＋1＝"));  // the test goes on without it
}

void TestRoomTest::soundCheckWarnsOnceWhenMp3CannotPlay()
{
    // A Room with working sound raises no box when it is built.
    for (const bool works : {true, false}) {
        Room r(works);
        if (works) {
            QVERIFY(r.boxes.boxes().isEmpty());
            continue;
        }
    }
    // The failing case is built by hand so that boxes can be checked before the start screen is
    // shown.
    ScriptedMessageBoxes boxes;
    FakeKeySound sound;
    sound.canPlay = false;
    setKeySound(&sound);
    {
        TempProgramFolder folder;
        auto windows = std::make_unique<WindowCoordinator>();
        // The first-use guide of the copied data folder may come too; only the sound
        // check's boxes count here.
        const auto soundBoxes = [&boxes] {
            QList<ScriptedMessageBoxes::Box> found;
            for (const ScriptedMessageBoxes::Box& box : boxes.boxes()) {
                if (box.text == QStringLiteral("播放声音的库文件版本不合适!"))
                    found << box;
            }
            return found;
        };
        // Not over an empty screen: the check waits until the start screen is painted.
        QVERIFY(boxes.boxes().isEmpty());
        windows->startScreen()->show();
        // QTRY_COMPARE lets the event loop run until the delayed sound check raises its box.
        QTRY_COMPARE(soundBoxes().size(), 1);
        // The warning has no caption and an error icon.
        QCOMPARE(soundBoxes().first().caption, QString());
        QCOMPARE(soundBoxes().first().icon, MsgIcon::Error);
        QVERIFY(windows->testRoom());  // the program goes on
        // Showing the start screen again and waiting 50 ms must not repeat the warning.
        windows->startScreen()->hide();
        windows->startScreen()->show();
        QTest::qWait(50);
        QCOMPARE(soundBoxes().size(), 1);  // once
        // The windows go before the folder and before the key sound is cleared, in the same order
        // as Room's destructor.
        windows.reset();
    }
    setKeySound(nullptr);
}

void TestRoomTest::counterOfALongPaperIsShownWhole()
{
    Room r;
    // Additions(1000) makes the counter text reach "题目:1000/1000", which must fit in the label's
    // contents.
    QVERIFY(WritePaper(QStringLiteral("千题"), Additions(1000)));
    r.start(QStringLiteral("千题"), kUntimed);
    const QLabel* counter = Ctl<QLabel>(r.room(), "lblstate");
    const auto shownWhole = [counter] {
        return counter->fontMetrics().horizontalAdvance(counter->text()) <= counter->contentsRect().width();
    };
    QCOMPARE(counter->text(), QStringLiteral("题目:1/1000"));
    QVERIFY(shownWhole());
    // Answers questions 1 to 999 right, each with i+1, which leaves question 1000 on screen.
    for (int i = 1; i < 1000; ++i) {
        r.type(Ctl<QLineEdit>(r.room(), "txtkey"), QString::number(i + 1));
        r.enter(Ctl<QLineEdit>(r.room(), "txtkey"));
    }
    QCOMPARE(counter->text(), QStringLiteral("题目:1000/1000"));
    QVERIFY(shownWhole());

    // A short paper afterwards: the counter is back at its designed width.
    r.room()->btnquitClick();
    QVERIFY(WritePaper(QStringLiteral("二题"), Additions(2)));
    r.start(QStringLiteral("二题"), kUntimed);
    QCOMPARE(counter->text(), QStringLiteral("题目:1/2"));
    // The widened counter returns to its designed 185 pixels for a short paper.
    QCOMPARE(counter->width(), 185);
}

void TestRoomTest::renderScreens_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addRow("1366x768") << QSize(1366, 768);
    QTest::addRow("1920x1080") << QSize(1920, 1080);
}

void TestRoomTest::renderScreens()
{
    // Skipped unless the environment variable names a folder; the case then renders the room to
    // PNG files at each stage to be looked at.
    if (qEnvironmentVariableIsEmpty("ZENTARO_SHOTS"))
        QSKIP("set ZENTARO_SHOTS to a folder to look at the test room");
    QFETCH(QSize, screen);
    Room r(true, screen);
    QVERIFY(WritePaper(QStringLiteral("样张"),
                       {{QStringLiteral("125＋(37－17)×4＝"), QStringLiteral("205"), 0},
                        {QStringLiteral(" 3    1\r\n──＋──＝\r\n 4    8"),
                         Fraction(QString(), "7", "8"), 1},
                        {QStringLiteral(" 7\r\n──＝\r\n 4"), Fraction("1", "3", "4"), 1},
                        {QStringLiteral("x＋3＝8"), QStringLiteral("X=5"), 2}}));
    r.start(QStringLiteral("样张"), kOneMinute);
    Tfrmtest* t = r.room();
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    // 123 ticks is 12.3 s of countdown before typing.
    r.ticks(123);
    r.type(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("205"));
    RenderToPng(t, QStringLiteral("general-") + size);
    r.enter(Ctl<QLineEdit>(t, "txtkey"));
    r.type(Ctl<QLineEdit>(t, "edit1"), QStringLiteral("7"));
    r.type(Ctl<QLineEdit>(t, "edit2"), QStringLiteral("8"));
    RenderToPng(t, QStringLiteral("fraction-") + size);
    Ctl<QPushButton>(t, "btn_next")->click();
    r.type(Ctl<QLineEdit>(t, "edit3"), QStringLiteral("1"));
    RenderToPng(t, QStringLiteral("mixed-") + size);
    Ctl<QPushButton>(t, "btn_next")->click();
    // From background 3, one click wraps to picture 0 for the skin0 shot.
    Ctl<QToolButton>(t, "btnface")->click();
    RenderToPng(t, QStringLiteral("skin0-") + size);
    // Skipping the last question ends the test, so the next shot is the summary.
    Ctl<QPushButton>(t, "btn_next")->click();
    RenderToPng(t, QStringLiteral("summary-") + size);
    t->btnshowClick();
    r.pickRow(1);
    RenderToPng(t, QStringLiteral("review-") + size);
    r.pickRow(2);
    RenderToPng(t, QStringLiteral("review-mixed-") + size);
}

// The windows need a GUI application, unlike the record tests.
QTEST_MAIN(TestRoomTest)
#include "testroom_test.moc"
