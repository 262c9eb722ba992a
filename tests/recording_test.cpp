// Every test taken in the test room lands in the results history, however it ends, with
// the pupil named on the start screen; a history that cannot take it never stops the test.
#include "app/coordinator.h"
#include "drill/pacer.h"
#include "drill/timelimits.h"
#include "platform/keysound.h"
#include "results/resultsdb.h"
#include "store/datapaths.h"
#include "store/paper.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "support/withoutoverride.h"
#include "windows/usplash.h"
#include "windows/utest.h"
#include "windows/utest_look.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("进位加法");
// A combo box index, not seconds; choosing index 0 must store a 60-second limit.
constexpr int kOneMinute = 0;

// Claims a sound can always be played but plays nothing, so the room's key-sound path runs in full
// without making any noise.
class SilentKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override {}
};

// Message boxes, each with what the test room's summary showed when it came up.
class WatchingBoxes final : public MessageBoxService {
public:
    // One shown message box, plus a snapshot of the test room taken at the moment the box came up.
    struct Box {
        QString caption;
        QString text;
        QString summary;
        bool summaryButtons = false;  // 做题情况, 返   回 and 成绩记录 shown
    };
    // Registers itself for its whole lifetime, so every box the windows raise goes through show
    // and none waits for a click.
    WatchingBoxes() { setMessageBoxService(this); }
    ~WatchingBoxes() override { setMessageBoxService(nullptr); }
    // Agrees to every question (Yes for yes/no boxes, Ok otherwise), so no box can cancel the path
    // under test.
    MsgAnswer show(QWidget*, const QString& caption, const QString& text, MsgIcon, bool yesNo) override
    {
        // Before Walk::open sets room, this is false and the summary is left empty; after that, it
        // is true only if all three buttons are visible.
        bool buttons = room != nullptr;
        for (const char* name : {"btnshow", "btnback", "btnhistory"})
            buttons = buttons && Ctl(room, name)->isVisibleTo(room);
        boxes.append({caption, text, room ? ShownText(Ctl<QLabel>(room, "lbl_show")) : QString(), buttons});
        return yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
    QStringList captions() const
    {
        QStringList list;
        for (const Box& b : boxes)
            list << b.caption;
        return list;
    }
    QList<Box> boxes;
    // Set by Walk::open; null until then.
    QWidget* room = nullptr;
};

// Builds the paper the room will run: the empty lesson file copied, made owner-writable so the
// save can write it, then three questions whose order the tests rely on. Typed answers are 42,
// then 43 or 33, then 13.
void WritePaper()
{
    const QString path = PaperPath(kGrade, kPaper);
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QVERIFY(QFile::copy(dataPath(QStringLiteral("Data\\self\\basicSJ.tpz")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    PaperDocument doc;
    QVERIFY(doc.load(path));
    doc.append(QStringLiteral("25＋17＝"), QStringLiteral("42"), 0);
    doc.append(QStringLiteral("38＋5＝"), QStringLiteral("43"), 0);
    doc.append(QStringLiteral("6＋7＝"), QStringLiteral("13"), 0);
    QVERIFY(doc.save());
}

// A program folder with one paper of three questions, the windows, a hand-driven clock.
class Walk {
public:
    Walk()
    {
        folder.writeFile(QStringLiteral("Data/self/Set.ini"),
                         QStringLiteral("[AppSet]\r\nAppName=口算\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=%1\r\n"
                                        "[BasicSet]\r\nbFullScreen=1\r\nBPW=0\r\n")
                             .arg(kGrade)
                             .toUtf8());
        // Must exist before WritePaper runs, because that copies this file as the paper's starting
        // point.
        folder.writeFile(QStringLiteral("Data/self/basicSJ.tpz"),
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons/>\r\n");
        WritePaper();
        setKeySound(&sound);
    }
    // The windows go first, while the key sound and the message box service they may still use are
    // hooked in.
    ~Walk()
    {
        windows.reset();
        setKeySound(nullptr);
    }
    // Kept apart from the constructor so a test can damage the history file before any window
    // exists and opens it.
    void open()
    {
        windows = std::make_unique<WindowCoordinator>();
        // With the room on the manual clock, answer times and wall time move only when the test
        // calls advance.
        room()->setClock(&clock);
        boxes.room = room();
        splash()->show();
    }
    Tfrmsplash* splash() const { return windows->startScreen(); }
    Tfrmtest* room() const { return windows->testRoom(); }
    // The pupil name goes in as typed, spaces included, so that the trimming is checked where it
    // is stored.
    void start(const QString& pupil, int timeIndex)
    {
        Ctl<QComboBox>(splash(), "cmbpupil")->setEditText(pupil);
        Ctl<QComboBox>(splash(), "cmbtime")->setCurrentIndex(timeIndex);
        splash()->btn_beginClick();
    }
    // The clock moves before the answer is typed, so that question's recorded time equals ms; for
    // example, answer("42", 2000) stores 2000.
    void answer(const QString& typed, qint64 ms)
    {
        clock.advance(ms);
        QTest::keyClicks(Ctl<QLineEdit>(room(), "txtkey"), typed);
        Ctl<QPushButton>(room(), "btn_next")->click();
    }
    // Uses an empty filter, so all stored tests are returned; .value is taken without checking ok.
    QList<TestSummary> stored() const { return windows->results().listTests({}).value; }

    TempProgramFolder folder{TempProgramFolder::EmptyData};
    WatchingBoxes boxes;
    ManualClock clock;
    SilentKeySound sound;
    std::unique_ptr<WindowCoordinator> windows;
};

// The ways a test can be left, each of which must still produce exactly one stored test.
enum class Leave { Finished, TimeUp, BackButton, ExitButton, CloseBox };

} // namespace

Q_DECLARE_METATYPE(Leave)
Q_DECLARE_METATYPE(TestEnding)

class RecordingTest : public QObject {
    Q_OBJECT
private slots:
    void everyEndingIsStored_data();
    void everyEndingIsStored();
    void testLeftBeforeTheFirstAnswerIsNotStored();
    void failingHistoryLetsTheTestFinish_data();
    void failingHistoryLetsTheTestFinish();
};

// Natural endings count three answered questions and show the completion box; leaving mid-test
// stores the two answered questions and shows no box.
void RecordingTest::everyEndingIsStored_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<TestEnding>("ending");
    QTest::addColumn<int>("answered");
    QTest::addColumn<QStringList>("boxes");
    const QStringList finished{QStringLiteral("测试完成！")};
    QTest::addRow("last question answered") << Leave::Finished << TestEnding::Finished << 3 << finished;
    QTest::addRow("time up on the third") << Leave::TimeUp << TestEnding::TimeUp << 3 << finished;
    QTest::addRow("返回 during the test") << Leave::BackButton << TestEnding::Unfinished << 2 << QStringList();
    QTest::addRow("退出 during the test") << Leave::ExitButton << TestEnding::Unfinished << 2 << QStringList();
    QTest::addRow("close box during the test") << Leave::CloseBox << TestEnding::Unfinished << 2 << QStringList();
}

void RecordingTest::everyEndingIsStored()
{
    QFETCH(Leave, leave);
    QFETCH(TestEnding, ending);
    QFETCH(int, answered);
    QFETCH(QStringList, boxes);
    Walk w;
    w.open();
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    w.start(QStringLiteral("  小明 "), kOneMinute);
    w.answer(QStringLiteral("42"), 2000);
    w.answer(QStringLiteral("33"), 3500);  // the carry dropped
    switch (leave) {
    case Leave::Finished:
        w.answer(QStringLiteral("13"), 1000);
        break;
    case Leave::TimeUp:
        // The ticks below end the test without moving the manual clock, so wall time stays at
        // 2000+3500+700 = 6200.
        w.clock.advance(700);  // the third question waits, untouched, until the time is up
        // Capped at 1000 ticks, so a room that never ends fails the comparisons below instead of
        // hanging.
        for (int i = 0; i < 1000 && !w.room()->course().ended(); ++i)
            w.room()->Timer1Timer();
        break;
    case Leave::BackButton:
        Ctl<QToolButton>(w.room(), "btnquit")->click();
        break;
    case Leave::ExitButton:
        Ctl<QToolButton>(w.room(), "btnexit")->click();
        break;
    case Leave::CloseBox:
        w.room()->close();
        break;
    }
    QCOMPARE(w.boxes.captions(), boxes);

    const QList<TestSummary> tests = w.stored();
    QCOMPARE(tests.size(), 1);
    const TestSummary& t = tests.at(0);
    // Stored trimmed, without the spaces that were typed around the name.
    QCOMPARE(t.pupil, QStringLiteral("小明"));
    QCOMPARE(t.grade, kGrade);
    QCOMPARE(t.paper, kPaper);
    QVERIFY(!t.paperHash.isEmpty());
    QCOMPARE(t.timeLimitSeconds, 60);
    QCOMPARE(t.ending, ending);
    QCOMPARE(t.answered, answered);
    // 42 is always right and 33 always wrong. The third question counts as right only when 13 was
    // typed; time-up marks it answered but not right.
    QCOMPARE(t.right, answered == 3 && leave == Leave::Finished ? 2 : 1);
    QVERIFY(!t.practice);
    QVERIFY(t.started >= before && t.started <= QDateTime::currentDateTime());
    // Finished: 2000+3500+1000 = 6500. Time up: 6200. Left early: 2000+3500 = 5500.
    QCOMPARE(t.wallMilliseconds, leave == Leave::Finished ? 6500 : leave == Leave::TimeUp ? 6200 : 5500);

    // Only the answered questions are kept, in order; 33 for 38＋5 misses the carry from 8+5, hence
    // DroppedCarry.
    const QList<HistoryQuestion> questions = w.windows->results().testQuestions(t.id).value;
    QCOMPARE(questions.size(), answered);
    QCOMPARE(questions.at(0).judged.typed, QStringLiteral("42"));
    QCOMPARE(questions.at(0).judged.milliseconds, 2000);
    QCOMPARE(questions.at(1).judged.question, QStringLiteral("38＋5＝"));
    QCOMPARE(questions.at(1).judged.typed, QStringLiteral("33"));
    QCOMPARE(questions.at(1).judged.milliseconds, 3500);
    QCOMPARE(questions.at(1).cause, MistakeCause::DroppedCarry);
}

// A test left before any answer leaves no trace: no stored row and no box. The next run of the
// room must be unaffected by this.
void RecordingTest::testLeftBeforeTheFirstAnswerIsNotStored()
{
    Walk w;
    w.open();
    // The no-limit choice is stored as a time limit of 0 seconds.
    w.start(QStringLiteral("小红"), kNoTimeLimitIndex);
    Ctl<QToolButton>(w.room(), "btnquit")->click();
    QVERIFY(w.stored().isEmpty());
    QVERIFY(w.boxes.boxes.isEmpty());

    // The next test is recorded whole, under its own pupil, and 姓名 lists the name after it.
    w.splash()->show();
    w.start(QStringLiteral("小刚"), kNoTimeLimitIndex);
    for (const char* typed : {"42", "43", "13"})
        w.answer(QString::fromLatin1(typed), 1000);
    // The summary's back button returns to the start screen; the test is already stored by then.
    Ctl<QPushButton>(w.room(), "btnback")->click();
    QCOMPARE(w.stored().size(), 1);
    QCOMPARE(w.stored().at(0).pupil, QStringLiteral("小刚"));
    QCOMPARE(w.stored().at(0).right, 3);
    QCOMPARE(w.stored().at(0).timeLimitSeconds, 0);
    // The start screen's pupil list gains the new name and keeps it selected.
    auto* names = Ctl<QComboBox>(w.splash(), "cmbpupil");
    QVERIFY(names->findText(QStringLiteral("小刚")) >= 0);
    QCOMPARE(names->currentText(), QStringLiteral("小刚"));
}

void RecordingTest::failingHistoryLetsTheTestFinish_data()
{
    QTest::addColumn<QString>("trouble");
    // A fragment the failure message must contain for each kind of trouble.
    QTest::addColumn<QString>("reason");
    QTest::addRow("corrupt file") << "corrupt" << "已经损坏";
    QTest::addRow("read-only file") << "read-only" << "只读";
}

void RecordingTest::failingHistoryLetsTheTestFinish()
{
    QFETCH(QString, trouble);
    QFETCH(QString, reason);
    Walk w;
    const QString path = w.folder.file(QStringLiteral("Data/self/ChengJi.db"));
    // Shows that the program's history lives at this file, so damaging it hits the database the
    // room opens.
    QCOMPARE(ResultsDatabase::defaultPath(), path);
    if (trouble == QStringLiteral("corrupt")) {
        // A SQLite header text followed by 8000 filler bytes: the file looks like a database but
        // cannot be read.
        writeAll(path, QByteArray("SQLite format 3").append(8000, '\x5A'));
    } else {
        {
            // A proper database is created first and closed when this scope ends, before its
            // permissions drop to read-only.
            ResultsDatabase db(path);
            QVERIFY(db.open().ok);
        }
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Kept so the end can show that the failed store did not change a single byte.
    const QByteArray before = readAll(path);
    const WithoutOverride asUser;
    w.open();
    w.start(QStringLiteral("小明"), kNoTimeLimitIndex);
    for (const char* typed : {"42", "33", "13"})
        w.answer(QString::fromLatin1(typed), 1000);

    // The pupil sees the end as always, then one box that says why nothing was saved, with
    // the summary already on the screen.
    QCOMPARE(w.boxes.captions(), (QStringList{QStringLiteral("测试完成！"), QStringLiteral("成绩记录")}));
    // The second box is the history warning; the summary was already on screen when it appeared.
    const WatchingBoxes::Box& box = w.boxes.boxes.at(1);
    QVERIFY2(box.text.startsWith(QStringLiteral("成绩没有保存！")), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    // Two of three right, because 33 was typed for 38＋5.
    QVERIFY2(box.summary.startsWith(QStringLiteral("答题：3道，对题：2道")), qPrintable(box.summary));
    QVERIFY(box.summaryButtons);
    QVERIFY(Ctl<QPushButton>(w.room(), "btnshow")->isVisibleTo(w.room()));
    QCOMPARE(readAll(path), before);

    // The room goes on as usual: back to the start screen, and a new test runs.
    Ctl<QPushButton>(w.room(), "btnback")->click();
    // After the failure, the room returns to the start screen as usual.
    QVERIFY(w.splash()->isVisible());
    w.start(QStringLiteral("小明"), kNoTimeLimitIndex);
    QVERIFY(w.room()->isVisible());
    // The new test opens on the paper's first question.
    QCOMPARE(ShownText(Ctl<QLabel>(w.room(), "lbl_show")), QStringLiteral("25＋17＝"));
}

QTEST_MAIN(RecordingTest)
#include "recording_test.moc"
