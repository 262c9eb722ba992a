// 听算 and the on-screen keypad, from the start screen's options strip through the test
// room: what is said, when the countdown runs, when the text shows, what the keypad types.
#include "app/coordinator.h"
#include "drill/dictation.h"
#include "drill/pacer.h"
#include "drill/showntext.h"
#include "platform/keysound.h"
#include "store/datapaths.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "store/pupiloptions.h"
#include "store/settings.h"
#include "support/accessible.h"
#include "support/controls.h"
#include "support/recordingspeech.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/keypad.h"
#include "windows/optionsstrip.h"
#include "windows/usplash.h"
#include "windows/utest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

// Every paper these tests write goes under this grade, and Room::start selects it before choosing
// a paper.
const QString kGrade = QStringLiteral("一年级");
// An index into cmbtime, not a number of minutes.
constexpr int kOneMinute = 0;


// It always claims it can play and counts each play, so the keypad test can expect one sound per
// tap.
class CountingKeySound final : public KeySound {
public:
    int played = 0;
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override { ++played; }
};

// Writes a paper under kGrade, so start can find it by name.
bool WritePaper(const QString& name, const QList<PaperQuestion>& questions)
{
    return WritePaper(kGrade, name, questions);
}

// Three general questions of type 0. The dictation test answers the first two with 42 and 63 and
// the last one wrongly.
const QList<PaperQuestion> kThree = {{QStringLiteral("25＋17＝"), QStringLiteral("42"), 0},
                                {QStringLiteral("100－37＝"), QStringLiteral("63"), 0},
                                {QStringLiteral("9－4＝"), QStringLiteral("5"), 0}};

// The program folder, the seven windows at 1366 × 768, a recording speech service, a
// hand-driven clock and a counting key sound.
class Room {
public:
    // The key sound is registered before the windows are built. The start screen is sized as if on
    // a 1366 × 768 screen. The test room is given the manual clock instead of real time.
    Room()
    {
        setKeySound(&sound);
        windows = std::make_unique<WindowCoordinator>();
        splash()->SizeToScreen(QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768));
        room()->setClock(&clock);
        splash()->show();
    }
    ~Room()
    {
        // The windows go first, while the key sound they were given is still registered. The
        // members declared before windows outlive them as well.
        windows.reset();
        setKeySound(nullptr);
    }

    Tfrmsplash* splash() const { return windows->startScreen(); }
    Tfrmtest* room() const { return windows->testRoom(); }
    OptionsStrip* strip() const { return Ctl<OptionsStrip>(splash(), "pnloptions"); }

    // Only the aids part is replaced; the strip's other options stay as they were.
    void setAids(const PupilOptions& aids)
    {
        TestOptions options = strip()->options();
        options.aids = aids;
        strip()->setOptions(options);
    }
    // The grade is picked and its change handler called directly before the paper is looked up by
    // its text. The time index is set last, and then the begin handler starts the test.
    void start(const QString& paper)
    {
        Tfrmsplash* s = splash();
        Ctl<QComboBox>(s, "cmbgrade")->setCurrentIndex(Ctl<QComboBox>(s, "cmbgrade")->findText(kGrade));
        s->cmbgradeChange();
        Ctl<QComboBox>(s, "cmbshijuan")->setCurrentIndex(Ctl<QComboBox>(s, "cmbshijuan")->findText(paper));
        Ctl<QComboBox>(s, "cmbtime")->setCurrentIndex(kOneMinute);
        s->btn_beginClick();
    }
    // Calls the speech timer's handler directly n times instead of waiting for the timer to fire.
    void speechTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            room()->tim_speechTimer();
    }
    // The countdown is Timer1 in the test room. When it is inactive, the question's time is not
    // running.
    bool countdownRuns() const { return Ctl<QTimer>(room(), "Timer1")->isActive(); }
    // lbl_show holds the question text during the test and the summary at its end.
    bool textShown() const { return !Ctl<QLabel>(room(), "lbl_show")->isHidden(); }
    // Types the text into the answer box, then submits it with Return.
    void answer(const QString& text)
    {
        QTest::keyClicks(Ctl<QLineEdit>(room(), "txtkey"), text);
        QTest::keyClick(Ctl<QLineEdit>(room(), "txtkey"), Qt::Key_Return);
    }

    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    RecordingSpeech voice;
    ManualClock clock;
    CountingKeySound sound;
    std::unique_ptr<WindowCoordinator> windows;
};

// Dictation on, with the delay in seconds before the text shows, or PupilOptions::kTextNever.
PupilOptions Dictation(int textSeconds, SpeechPace pace = SpeechPace::Normal)
{
    PupilOptions aids;
    aids.dictation = true;
    aids.dictationTextSeconds = textSeconds;
    aids.pace = pace;
    return aids;
}

} // namespace

class RoomAidsTest : public QObject {
    Q_OBJECT
private slots:
    void stripKeepsTheAidsInTheSettingsFile();
    void stripGreysDictationWithoutAVoice();
    void dictationReadsEachQuestionAndHoldsTheCountdown();
    void textAppearsAsChosen_data();
    void textAppearsAsChosen();
    void readingsThatFail();
    void withTheAidsOffNothingIsReadOrShown();
    void keypadTypesAWholeTest();
    void keypadFitsTheFreeSpace();
    void everyControlIsAnnounced();
};

void RoomAidsTest::stripKeepsTheAidsInTheSettingsFile()
{
    Room r;
    OptionsStrip* s = r.strip();
    // A fresh program folder has no aid keys, so every aid is off. The text-delay box stays greyed
    // until dictation is ticked.
    QCOMPARE(s->options().aids, PupilOptions{});  // a settings file without the keys: all off
    QVERIFY(!Ctl<QComboBox>(s, "cmbxianshi")->isEnabled());
    Ctl<QCheckBox>(s, "chktingsuan")->click();
    QVERIFY(Ctl<QComboBox>(s, "cmbxianshi")->isEnabled());
    auto* text = Ctl<QComboBox>(s, "cmbxianshi");
    text->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, so the signal is raised by hand, as a user's
    // pick would raise it.
    emit text->activated(2);
    auto* pace = Ctl<QComboBox>(s, "cmbyusu");
    pace->setCurrentIndex(0);
    emit pace->activated(0);
    Ctl<QCheckBox>(s, "chkjianpan")->click();

    const PupilOptions chosen = r.strip()->options().aids;
    QCOMPARE(chosen.dictation, true);
    // Index 2 of cmbxianshi is 5 seconds, and index 0 of cmbyusu is the slow pace.
    QCOMPARE(chosen.dictationTextSeconds, 5);
    QCOMPARE(chosen.pace, SpeechPace::Slow);
    QCOMPARE(chosen.keypad, true);
    {
        // The strip has already written the choices to Data/self/Set.ini, and reading that file
        // gives the same options.
        SettingsStore store(r.folder.file(QStringLiteral("Data/self/Set.ini")));
        QCOMPARE(ReadPupilOptions(store), chosen);
    }
    // The next start of the program reads them back.
    r.windows.reset();
    // A new coordinator over the same folder loads the saved aids.
    r.windows = std::make_unique<WindowCoordinator>();
    QCOMPARE(r.strip()->options().aids, chosen);
}

void RoomAidsTest::stripGreysDictationWithoutAVoice()
{
    Room r;
    r.setAids(Dictation(3));
    auto* box = Ctl<QCheckBox>(r.strip(), "chktingsuan");
    QVERIFY(box->isEnabled());

    const QString why = QStringLiteral("没有找到普通话语音");
    // Losing the voice greys the checkbox and gives the reason as its tooltip and the pace box's.
    r.voice.setUnavailable(why);
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->toolTip(), why);
    QVERIFY(!Ctl<QComboBox>(r.strip(), "cmbxianshi")->isEnabled());
    QCOMPARE(Ctl<QComboBox>(r.strip(), "cmbyusu")->toolTip(), why);
    // The test is an ordinary one, but the pupil's choice is kept for when a voice is there.
    QVERIFY(!r.strip()->options().aids.dictation);
    QVERIFY(r.strip()->chosenAids().dictation);

    r.voice.setReady();
    QVERIFY(box->isEnabled());
    QVERIFY(Ctl<QComboBox>(r.strip(), "cmbxianshi")->isEnabled());
    // Once the voice is ready again, options() reports dictation without the box being ticked
    // again.
    QVERIFY(r.strip()->options().aids.dictation);
}

void RoomAidsTest::dictationReadsEachQuestionAndHoldsTheCountdown()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("听算"), kThree));
    r.setAids(Dictation(PupilOptions::kTextNever, SpeechPace::Slow));
    r.start(QStringLiteral("听算"));
    Tfrmtest* t = r.room();

    // The first question is read as soon as the test starts, at the slow rate. The text stays
    // hidden because of kTextNever.
    QCOMPARE(r.voice.said(), QStringList{QStringLiteral("二十五加十七等于几")});
    QCOMPARE(r.voice.rate(), SpeechRate(SpeechPace::Slow));
    QVERIFY(!r.textShown());
    QVERIFY(!Ctl<QPushButton>(t, "btnrepeat")->isHidden());
    QVERIFY(!r.countdownRuns());  // held while the question is read
    // Only the end of the reading starts the countdown.
    r.voice.finishReading();
    QVERIFY(r.countdownRuns());
    QVERIFY(!r.textShown());

    // 再听一遍 holds the countdown again; so does F5.
    Ctl<QPushButton>(t, "btnrepeat")->click();
    QCOMPARE(r.voice.said().size(), 2);
    QVERIFY(!r.countdownRuns());
    r.voice.finishReading();
    QVERIFY(r.countdownRuns());
    QTest::keyClick(Ctl<QLineEdit>(t, "txtkey"), Qt::Key_F5);
    QCOMPARE(r.voice.said().size(), 3);
    QCOMPARE(r.voice.said().last(), QStringLiteral("二十五加十七等于几"));
    QVERIFY(Ctl<QLineEdit>(t, "txtkey")->text().isEmpty());  // F5 types nothing

    // Typing during the reading keeps the countdown stopped after it, as any key does.
    QTest::keyClicks(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("4"));
    // The typed 4 stopped the countdown, and the end of the reading does not restart it.
    r.voice.finishReading();
    QVERIFY(!r.countdownRuns());
    QTest::keyClicks(Ctl<QLineEdit>(t, "txtkey"), QStringLiteral("2"));
    // 42 is right. Submitting moves on and at once reads the second question, with the countdown
    // held again.
    QTest::keyClick(Ctl<QLineEdit>(t, "txtkey"), Qt::Key_Return);

    QCOMPARE(r.voice.said().last(), QStringLiteral("一百减三十七等于几"));
    QVERIFY(!r.countdownRuns());
    // Listened to the end, then answered.
    r.voice.finishReading();
    // 63 moves on to the third question.
    r.answer(QStringLiteral("63"));
    QCOMPARE(r.voice.said().last(), QStringLiteral("九减四等于几"));
    r.answer(QStringLiteral("6"));  // answered while it is being read: the test ends

    QVERIFY(r.textShown());  // the summary
    // 6 is wrong for 9－4, so two of three are right.
    QVERIFY(Ctl<QLabel>(t, "lbl_show")->text().startsWith(QStringLiteral("答题：3道，对题：2道；")));
    QVERIFY(Ctl<QPushButton>(t, "btnrepeat")->isHidden());
    // The speech timer stops with the test, and F5 after the end reads nothing more.
    QVERIFY(!Ctl<QTimer>(t, "tim_speech")->isActive());
    QVERIFY(r.voice.stops() >= 1);  // the last reading was cut off at the end
    const int said = int(r.voice.said().size());
    QTest::keyClick(Ctl<QLineEdit>(t, "txtkey"), Qt::Key_F5);
    QCOMPARE(r.voice.said().size(), said);

    // The review always shows the question text; a screen reader hears the marks as words.
    t->btnshowClick();
    QCOMPARE(Ctl<QLabel>(t, "lbltimu")->text(), QStringLiteral("25＋17＝"));
    // Column 4 of the review holds the marks; row 0 was right and row 2 wrong.
    const QAbstractItemModel* review = Ctl<QTableView>(t, "LVmodify")->model();
    QCOMPARE(review->index(0, 4).data(Qt::AccessibleTextRole).toString(), QStringLiteral("对"));
    QCOMPARE(review->index(2, 4).data(Qt::AccessibleTextRole).toString(), QStringLiteral("错"));
}

void RoomAidsTest::textAppearsAsChosen_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("shownAfterTicks");  // after the reading; -1: never
    // Here each speech tick counts as a tenth of a second: 3 s is 30 ticks and 10 s is 100.
    QTest::newRow("after 3 s") << 3 << 30;
    QTest::newRow("after 10 s") << 10 << 100;
    QTest::newRow("never") << int(PupilOptions::kTextNever) << -1;
}

void RoomAidsTest::textAppearsAsChosen()
{
    QFETCH(int, seconds);
    QFETCH(int, shownAfterTicks);
    Room r;
    QVERIFY(WritePaper(QStringLiteral("听算"), kThree));
    r.setAids(Dictation(seconds));
    r.start(QStringLiteral("听算"));
    QVERIFY(!r.textShown());
    r.speechTicks(5);  // while it is read, the wait for the text has not begun
    r.voice.finishReading();
    if (shownAfterTicks < 0) {
        // With kTextNever, even 200 ticks after the reading leave the text hidden.
        r.speechTicks(200);
        QVERIFY(!r.textShown());
        return;
    }
    // One tick short, the text is still hidden, and the next tick shows it. So the wait is counted
    // from the end of the reading, not from the start of the test.
    r.speechTicks(shownAfterTicks - 1);
    QVERIFY(!r.textShown());
    r.speechTicks(1);
    QVERIFY(r.textShown());
    QCOMPARE(Ctl<QLabel>(r.room(), "lbl_show")->text(), QStringLiteral("25＋17＝"));

    // The next question starts hidden again.
    r.answer(QStringLiteral("42"));
    QVERIFY(!r.textShown());
}

void RoomAidsTest::readingsThatFail()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("听算"), kThree));
    r.setAids(Dictation(3));
    r.start(QStringLiteral("听算"));
    // readingLimitTicks gives the most ticks a reading of this text may take. The reading is never
    // finished here, so the limit decides when it ends.
    const int limit = DictationTiming::readingLimitTicks(r.voice.said().first());
    r.speechTicks(limit - 1);
    QVERIFY(!r.countdownRuns());
    QCOMPARE(r.voice.stops(), 0);
    r.speechTicks(1);
    // At the limit the reading is stopped once and the countdown starts. The text stays hidden,
    // because its 3-second delay counts ticks of its own.
    QCOMPARE(r.voice.stops(), 1);
    QVERIFY(r.countdownRuns());
    QVERIFY(!r.textShown());

    // The voice is gone by 再听一遍: the pupil needs the text now, and the clock goes on.
    r.voice.setUnavailable(QStringLiteral("朗读引擎没有响应"));
    Ctl<QPushButton>(r.room(), "btnrepeat")->click();
    // With no voice, the text is shown at once instead of after the delay. The countdown keeps
    // running and nothing new is said.
    QVERIFY(r.textShown());
    QVERIFY(r.countdownRuns());
    QCOMPARE(r.voice.said().size(), 1);
}

void RoomAidsTest::withTheAidsOffNothingIsReadOrShown()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("听算"), kThree));
    r.start(QStringLiteral("听算"));
    Tfrmtest* t = r.room();
    // Without aids nothing is said, the text shows at once and the countdown runs. The repeat
    // button and keypad are hidden.
    QVERIFY(r.voice.said().isEmpty());
    QVERIFY(r.textShown());
    QVERIFY(r.countdownRuns());
    QVERIFY(Ctl<QPushButton>(t, "btnrepeat")->isHidden());
    QVERIFY(Ctl<Keypad>(t, "pnlkeypad")->isHidden());
    // F5 is a key like any other: it stops the countdown and reads nothing.
    QTest::keyClick(Ctl<QLineEdit>(t, "txtkey"), Qt::Key_F5);
    QVERIFY(r.voice.said().isEmpty());
    QVERIFY(!r.countdownRuns());
}

void RoomAidsTest::keypadTypesAWholeTest()
{
    Room r;
    // The fraction answers are made with ComposeFractionAnswer: whole 2, numerator 3, denominator
    // 4 for the mixed one, and no whole for the proper one.
    const QString mixed = ComposeFractionAnswer(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")).value();
    const QString proper = ComposeFractionAnswer(QString(), QStringLiteral("3"), QStringLiteral("4")).value();
    // Type 0 for the decimal, type 1 for both fractions, and type 2 for the equation, whose answer
    // is typed as X=5.
    QVERIFY(WritePaper(QStringLiteral("小键盘"),
                       {{QStringLiteral("0.5＋1.75＝"), QStringLiteral("2.25"), 0},
                        {QStringLiteral("11÷4＝"), mixed, 1},
                        {QStringLiteral("3÷4＝"), proper, 1},
                        {QStringLiteral("X＋3＝8"), QStringLiteral("X=5"), 2}}));
    PupilOptions aids;
    aids.keypad = true;
    r.setAids(aids);
    r.start(QStringLiteral("小键盘"));
    Tfrmtest* t = r.room();
    auto* pad = Ctl<Keypad>(t, "pnlkeypad");
    QVERIFY(!pad->isHidden());
    // Clicks keypad buttons by their face text, in the order given.
    const auto tap = [&](const QStringList& faces) {
        for (const QString& face : faces)
            pad->key(face)->click();
    };

    // Backspace removes the 6, leaving 2.25. The six taps, backspace included, play six key
    // sounds, and focus stays in the answer box.
    tap({"2", ".", "2", "6", Keypad::kBackspace, "5"});
    QCOMPARE(Ctl<QLineEdit>(t, "txtkey")->text(), QStringLiteral("2.25"));
    QVERIFY(!r.countdownRuns());  // a key on the keypad stops the countdown like the keyboard's
    QCOMPARE(r.sound.played, 6);
    QCOMPARE(t->focusWidget(), Ctl<QLineEdit>(t, "txtkey"));
    tap({Keypad::kConfirm});
    // Confirm submits like Return, so one question is answered.
    QCOMPARE(t->course().answered(), 1);

    // 2又3/4: whole number, → numerator, → denominator.
    QCOMPARE(t->focusWidget(), Ctl<QLineEdit>(t, "edit3"));
    tap({"2", Keypad::kNextBox, "3", Keypad::kNextBox, "4"});
    QCOMPARE(Ctl<QLineEdit>(t, "edit3")->text(), QStringLiteral("2"));
    QCOMPARE(Ctl<QLineEdit>(t, "edit1")->text(), QStringLiteral("3"));
    QCOMPARE(Ctl<QLineEdit>(t, "edit2")->text(), QStringLiteral("4"));
    tap({Keypad::kConfirm});

    // 3/4: no whole number; → goes round the two boxes.
    QCOMPARE(t->focusWidget(), Ctl<QLineEdit>(t, "edit1"));
    // A proper fraction skips edit3: the next-box tap from edit2 goes back to edit1.
    tap({"3", Keypad::kNextBox, "4", Keypad::kNextBox});
    QCOMPARE(t->focusWidget(), Ctl<QLineEdit>(t, "edit1"));
    tap({Keypad::kConfirm});

    // The equation is answered in txtkey with the X and = keys, and all four answers are right.
    tap({"X", "=", "5", Keypad::kConfirm});
    QVERIFY(Ctl<QLabel>(t, "lbl_show")->text().startsWith(QStringLiteral("答题：4道，对题：4道；")));
    QVERIFY(pad->isHidden());  // the summary and review have no use for it
}

void RoomAidsTest::keypadFitsTheFreeSpace()
{
    Room r;
    QVERIFY(WritePaper(QStringLiteral("小键盘"), {{QStringLiteral("11÷4＝"), ComposeFractionAnswer(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")).value(), 1}}));
    PupilOptions aids = Dictation(3);
    aids.keypad = true;
    r.setAids(aids);
    r.start(QStringLiteral("小键盘"));
    Tfrmtest* t = r.room();
    auto* pad = Ctl<Keypad>(t, "pnlkeypad");
    // The pad lies inside the window, and each key is at least 64 pixels wide and high.
    QVERIFY(t->rect().contains(pad->geometry()));
    QVERIFY(pad->key(QStringLiteral("5"))->width() >= 64);
    QVERIFY(pad->key(QStringLiteral("5"))->height() >= 64);
    // Clear of every other control shown (the question's label spans the window's width:
    // the pad stays below it).
    for (const char* name : {"lbl_show", "txtkey", "pnlfenshu", "btn_next", "btnrepeat", "pro_time",
                             "lblprograss", "lblstate", "btnquit", "btnface", "btnexit"}) {
        // Hidden controls are skipped; only those shown must be clear of the pad.
        auto* w = Ctl<QWidget>(t, name);
        if (!w->isHidden())
            QVERIFY2(!w->geometry().intersects(pad->geometry()), name);
    }
    // With dictation on, the repeat button is placed so that it does not cover the next button.
    QVERIFY(!Ctl<QWidget>(t, "btnrepeat")->geometry().intersects(Ctl<QWidget>(t, "btn_next")->geometry()));
}

void RoomAidsTest::everyControlIsAnnounced()
{
    // The check itself finds a box nobody named, and a button named in English only.
    {
        // One box with an accessible name and description, one box with none, and a button whose
        // only text is English. The check must report exactly the last two.
        QWidget window;
        auto* named = new QLineEdit(&window);
        named->setAccessibleName(QStringLiteral("答案"));
        named->setAccessibleDescription(QStringLiteral("输入答案"));
        auto* unnamed = new QLineEdit(&window);
        unnamed->setObjectName(QStringLiteral("unnamed"));
        auto* english = new QPushButton(QStringLiteral("OK"), &window);
        english->setObjectName(QStringLiteral("english"));
        for (QWidget* w : {static_cast<QWidget*>(named), static_cast<QWidget*>(unnamed), static_cast<QWidget*>(english)})
            w->resize(80, 30);
        window.show();
        const QStringList found = UnannouncedControls(&window);
        QCOMPARE(found.size(), 2);
        // The order of the findings is not fixed, so either entry may be the unnamed box.
        QVERIFY(found.at(0).startsWith(QStringLiteral("unnamed")) || found.at(1).startsWith(QStringLiteral("unnamed")));
    }
    // The strip with its new options, and the test room with both aids on.
    Room r;
    QVERIFY(WritePaper(QStringLiteral("小键盘"), kThree));
    // The start screen, with the strip's new controls, has nothing unannounced.
    QCOMPARE(UnannouncedControls(r.splash()), QStringList());
    PupilOptions aids = Dictation(3);
    aids.keypad = true;
    r.setAids(aids);
    r.start(QStringLiteral("小键盘"));
    // The repeat button is shown, so the room's check covers it.
    QVERIFY(!Ctl<QPushButton>(r.room(), "btnrepeat")->isHidden());
    QCOMPARE(UnannouncedControls(r.room()), QStringList());
}

// QTEST_MAIN builds a full application, which the shown windows and key clicks here need.
QTEST_MAIN(RoomAidsTest)
#include "roomaids_test.moc"
