/*
 * Tests the parts of dictation. DictationTiming decides, tick by tick, when a question's text is
 * shown, when a reading that never ends is cut off, and when the answer countdown goes on again.
 * SpeakQuestion turns a question, including fractions drawn over three lines, into the text to be
 * read, and flags whether it could be read in full. The file also tests the choice lists with
 * their seconds and speech rates, and reading and writing PupilOptions in Set.ini through
 * SettingsStore. The timing test plays a script of steps and records the tick at which each change
 * arrives.
 */
#include "drill/dictation.h"
#include "store/paper.h"
#include "store/pupiloptions.h"
#include "store/settings.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <QtTest>

class DictationTest : public QObject {
    Q_OBJECT
private slots:
    void timing_data();
    void timing();
    void readingLimit();
    void drawnFractions_data();
    void drawnFractions();
    void everyQuestionOfTheSampleFractionPaperIsRead();
    void choiceLists();
    void optionsRead_data();
    void optionsRead();
    void optionsRoundTripKeepsOtherKeys();
    void optionsWriteFailureIsReported();
};

// Steps: "P" presents a readable question, "p" one that cannot be read in full, "F" the
// speech service reports the reading over, "X" it failed to start, "R" 再听一遍, "K" the
// pupil types, "E" the test ends, "T<n>" n ticks. showAt / stopAt: the tick (counted
// from 1 over the whole script) at which the text was to be shown / the reading cut off;
// 0 for never. resumes: how often the countdown was to go on again.
void DictationTest::timing_data()
{
    QTest::addColumn<int>("textSeconds");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("speaking");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("showAt");
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<int>("resumes");

    // The reading takes 5 ticks and finishes at tick 5. The text comes 30 ticks later, at 35, so
    // one second is ten ticks.
    QTest::addRow("text_3s_after_reading") << 3 << "P T5 F T40" << false << true << 35 << 0 << 1;
    QTest::addRow("text_10s_after_reading") << 10 << "P F T100" << false << true << 100 << 0 << 1;
    // Five seconds is 50 ticks after the finish; 49 ticks is one short.
    QTest::addRow("not_yet_before_its_time") << 5 << "P F T49" << false << false << 0 << 0 << 1;
    QTest::addRow("never_shown") << 0 << "P F T500" << false << false << 0 << 0 << 1;
    // No finish and only 60 ticks, under the 65-tick limit, so the reading goes on and the text
    // stays hidden.
    QTest::addRow("hidden_while_reading") << 3 << "P T60" << true << false << 0 << 0 << 0;
    // Text that cannot be read in full is shown at presentation and not through a tick change, so
    // shownAt stays 0 while shown is true.
    QTest::addRow("unreadable_shown_at_once") << 0 << "p T5" << true << true << 0 << 0 << 0;
    // "二十五加十七等于几" may take 20 + 5 × 9 = 65 ticks; a stuck engine is cut off then.
    QTest::addRow("stuck_engine_cut_off") << 5 << "P T120" << false << true << 115 << 65 << 1;
    // A finish arriving after the cut-off changes nothing: the text still comes at 115.
    QTest::addRow("late_finish_after_cut_off") << 5 << "P T70 F T45" << false << true << 115 << 65 << 1;
    // A failed start counts as the end of the reading, and the text is shown at once, at tick 3.
    QTest::addRow("failed_reading_shows_text") << 10 << "P T3 X T200" << false << true << 3 << 0 << 1;
    QTest::addRow("failure_after_the_end_is_nothing") << 10 << "P F X" << false << false << 0 << 0 << 1;
    // Typing stops the countdown for the rest of the question, reading or not.
    QTest::addRow("typed_while_reading") << 3 << "P T5 K F T40" << false << true << 35 << 0 << 0;
    // The wait starts at the cut-off, tick 65, and needs 30 more ticks, so the text is not shown
    // yet.
    QTest::addRow("typed_then_cut_off") << 3 << "P K T65" << false << false << 0 << 65 << 0;
    // Only the second question's finish resumes the countdown, so typing held only for the first.
    QTest::addRow("typing_forgotten_next_question") << 3 << "P K F P F" << false << false << 0 << 0 << 1;
    // The wait was not restarted by the repeat: 10 ticks before it plus 20 after the second finish
    // at tick 60 gives 30, at tick 80.
    QTest::addRow("repeat_holds_the_wait") << 3 << "P F T10 R T50 F T20" << false << true << 80 << 0 << 2;
    // A repeat after the text is shown leaves it shown while reading again.
    QTest::addRow("repeat_after_text_shown") << 3 << "P F T30 R" << true << true << 30 << 0 << 1;
    QTest::addRow("next_question_hides_again") << 3 << "P F T30 P" << true << false << 30 << 0 << 1;
    // The second finish does not restart the wait; otherwise the text would come at 40.
    QTest::addRow("finished_twice_counts_once") << 3 << "P F T10 F T20" << false << true << 30 << 0 << 1;
    QTest::addRow("ended_test_stays_quiet") << 3 << "P E F T100 R X" << false << false << 0 << 0 << 0;
}

void DictationTest::timing()
{
    QFETCH(int, textSeconds);
    QFETCH(QString, steps);
    QFETCH(bool, speaking);
    QFETCH(bool, shown);
    QFETCH(int, showAt);
    QFETCH(int, stopAt);
    QFETCH(int, resumes);

    const SpokenText readable{QStringLiteral("二十五加十七等于几"), true};
    const SpokenText unreadable{kUnreadableSpeech, false};
    DictationTiming timing(textSeconds);
    int ticks = 0;
    int shownAt = 0;
    int stoppedAt = 0;
    int resumed = 0;
    // Each change is taken as it arrives. Showing and cutting off may happen at most once per
    // script, and a resume may come only once the countdown is no longer held.
    const auto take = [&](const DictationTiming::Change& change) {
        if (change.showText) {
            QVERIFY2(shownAt == 0, "text shown twice");
            QVERIFY(timing.textShown());
            shownAt = ticks;
        }
        if (change.stopSpeech) {
            QVERIFY2(stoppedAt == 0, "reading cut off twice");
            stoppedAt = ticks;
        }
        if (change.resumeCountdown) {
            QVERIFY(!timing.holdsCountdown());
            ++resumed;
        }
    };
    for (const QString& step : steps.split(u' ')) {
        const QChar what = step.at(0);
        if (what == u'P')
            timing.present(readable);
        else if (what == u'p')
            timing.present(unreadable);
        else if (what == u'F')
            take(timing.speechFinished());
        else if (what == u'X')
            take(timing.speechFailed());
        else if (what == u'R')
            timing.repeat();
        else if (what == u'K')
            timing.pupilTyped();
        else if (what == u'E')
            timing.end();
        else if (what == u'T') {
            // Ticks are numbered over the whole script, so later steps carry on the count.
            for (int n = step.mid(1).toInt(); n > 0; --n) {
                ++ticks;
                take(timing.tick());
            }
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
        // This must hold after every step: the countdown is held exactly while a reading is in
        // progress.
        QCOMPARE(timing.holdsCountdown(), timing.speaking());
    }
    QCOMPARE(timing.speaking(), speaking);
    QCOMPARE(timing.textShown(), shown);
    QCOMPARE(shownAt, showAt);
    QCOMPARE(stoppedAt, stopAt);
    QCOMPARE(resumed, resumes);
}

void DictationTest::readingLimit()
{
    const int shortLimit = DictationTiming::readingLimitTicks(QStringLiteral("一加一等于几"));
    const int longerLimit = DictationTiming::readingLimitTicks(QStringLiteral("二十五加十七等于几"));
    QVERIFY(longerLimit > shortLimit);
    // A slow voice reads about three characters a second; the limit leaves room for that.
    QVERIFY(shortLimit * kDictationTickMs >= 6 * 1000 / 3);
    // Even a text of a thousand characters never holds the clock more than half a minute.
    QVERIFY(DictationTiming::readingLimitTicks(QString(1000, u'一')) * kDictationTickMs <= 30000);
}

namespace {
// Taken from the data folder installed with the program.
const QString kSampleFractionPaper = QStringLiteral(ZENTARO_DATA_DIR "/ShiJuan/一年级/2 分数线练习.tpz");

// An unreadable paper gives an empty list. The data rows then add no sample rows, and the test of
// the whole paper fails on its count of ten.
QList<QuestionItem> SampleFractionQuestions()
{
    PaperDocument doc;
    if (!doc.load(kSampleFractionPaper))
        return {};
    return doc.listQuestions().items;
}
} // namespace

// A fraction-line question drawn over three lines is read in its one-line form; a drawn
// text that is not in the question layout is not read, and its text is shown at once.
void DictationTest::drawnFractions_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("speech");
    QTest::addColumn<bool>("complete");
    const auto row = [](const char* name, const QString& question, const char* speech, bool complete = true) {
        QTest::addRow("%s", name) << question << QString::fromUtf8(speech) << complete;
    };

    // The 2 left of the first bar makes a mixed number, "二又四分之三".
    row("mixed_plus_proper", QStringLiteral("   3       1\r\n2── ＋ ── ＝\r\n   4       4"), "二又四分之三加四分之一等于几");
    row("times", QStringLiteral("  2      3\r\n── × ── ＝\r\n  3      4"), "三分之二乘四分之三等于几");
    row("times_whole_number", QStringLiteral("  2\r\n── × 6 ＝\r\n  3"), "三分之二乘六等于几");
    row("three_terms", QStringLiteral("  1       1       1\r\n── ＋ ── － ── ＝\r\n  6       3       2"),
        "六分之一加三分之一减二分之一等于几");
    // The 1 before the second bar makes the mixed number "一又十分之七".
    row("divided_by_mixed", QStringLiteral(" 12       7\r\n── ÷ 1── ＝\r\n 25      10"),
        "二十五分之十二除以一又十分之七等于几");
    // Typed by hand with other padding: still the layout, as long as each number stands
    // over or under its own bar.
    row("hand_padded", QStringLiteral(" 3     1 \r\n──＋──＝\r\n 4     2 "), "四分之三加二分之一等于几");
    // CR alone also breaks lines.
    row("line_breaks_cr_only", QStringLiteral("  1       2\r── ＋ ── ＝\r  5       5"), "五分之一加五分之二等于几");

    // From the sample paper installed with the program.
    const QList<QuestionItem> sample = SampleFractionQuestions();
    if (sample.size() >= 9) {
        row("sample_paper_sum", sample.at(0).question, "五分之一加五分之二等于几");
        row("sample_paper_times", sample.at(7).question, "三分之二乘四分之三等于几");
        row("sample_paper_to_a_decimal", sample.at(8).question, "四分之三等于几，化成小数");
    }

    // Not the layout: the text is shown.
    row("four_lines", QStringLiteral("1\r\n──\r\n2\r\n＋1＝"), "请看屏幕上的题目", false);
    row("denominator_missing", QStringLiteral("  1       2\r\n── ＋ ── ＝\r\n  5"), "请看屏幕上的题目", false);
    // The 9 stands over the "＋" and not over a bar.
    row("number_over_no_bar", QStringLiteral("  1   9   2\r\n── ＋ ── ＝\r\n  5       5"), "请看屏幕上的题目", false);
    row("no_equals_sign", QStringLiteral("  3\r\n──\r\n  4"), "请看屏幕上的题目", false);
    row("letter_over_the_bar", QStringLiteral("  x\r\n── ＋ 1 ＝\r\n  4"), "请看屏幕上的题目", false);

    // Fractions written inline are read as they are.
    row("inline", QStringLiteral("3/4＋1/2＝"), "四分之三加二分之一等于几");
}

void DictationTest::drawnFractions()
{
    QFETCH(QString, question);
    QFETCH(QString, speech);
    QFETCH(bool, complete);
    const SpokenText spoken = SpeakQuestion(question);
    QCOMPARE(spoken.speech, speech);
    QCOMPARE(spoken.complete, complete);
}

void DictationTest::everyQuestionOfTheSampleFractionPaperIsRead()
{
    const QList<QuestionItem> sample = SampleFractionQuestions();
    QCOMPARE(sample.size(), 10);
    for (const QuestionItem& item : sample) {
        const SpokenText spoken = SpeakQuestion(item.question);
        QVERIFY2(spoken.complete && spoken.speech.contains(QStringLiteral("分之"))
                     && spoken.speech.contains(QStringLiteral("等于几")),
                 qPrintable(item.question + " → " + spoken.speech));
    }
}

void DictationTest::choiceLists()
{
    // Each offered index maps to seconds and back to itself. A value that is not offered, such as
    // 7, maps to index 0, and an index outside the list gives kTextNever.
    QCOMPARE(DictationTextItems(), (QStringList{QStringLiteral("不显示"), QStringLiteral("3秒后显示"),
                                                QStringLiteral("5秒后显示"), QStringLiteral("10秒后显示")}));
    for (int i = 0; i < DictationTextItems().size(); ++i)
        QCOMPARE(DictationTextIndex(DictationTextSeconds(i)), i);
    QCOMPARE(DictationTextIndex(7), 0);
    QCOMPARE(DictationTextSeconds(-1), PupilOptions::kTextNever);
    QCOMPARE(DictationTextSeconds(4), PupilOptions::kTextNever);

    QCOMPARE(SpeechPaceItems(), (QStringList{QStringLiteral("慢"), QStringLiteral("中"), QStringLiteral("快")}));
    QVERIFY(SpeechRate(SpeechPace::Slow) < SpeechRate(SpeechPace::Normal));
    QVERIFY(SpeechRate(SpeechPace::Normal) < SpeechRate(SpeechPace::Fast));
    for (SpeechPace pace : {SpeechPace::Slow, SpeechPace::Normal, SpeechPace::Fast})
        QVERIFY(SpeechRate(pace) >= -1.0 && SpeechRate(pace) <= 1.0);
}

void DictationTest::optionsRead_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("dictation");
    QTest::addColumn<int>("textSeconds");
    QTest::addColumn<int>("pace");
    QTest::addColumn<bool>("keypad");

    const int normal = int(SpeechPace::Normal);
    // Without a file everything is off and the pace is Normal.
    QTest::addRow("no_file_all_off") << QByteArray() << false << 0 << normal << false;
    QTest::addRow("other_sections_only")
        << QByteArray("[AppSet]\r\nAppName=口算\r\n[BasicSet]\r\nBPW=1\r\n") << false << 0 << normal << false;
    QTest::addRow("all_set")
        << QByteArray("[PupilSet]\r\nDictation=1\r\nDictationText=5\r\nDictationPace=slow\r\nKeypad=1\r\n")
        << true << 5 << int(SpeechPace::Slow) << true;
    // Section and key names match in any case and values are trimmed. Keypad is absent here and
    // stays false.
    QTest::addRow("case_and_blanks")
        << QByteArray("[pupilset]\r\ndictation=1\r\nDICTATIONTEXT= 10 \r\nDictationPace= Fast \r\n")
        << true << 10 << int(SpeechPace::Fast) << false;
    // Any unusable value falls back to its default without touching the other options.
    QTest::addRow("text_delay_not_offered")
        << QByteArray("[PupilSet]\r\nDictationText=4\r\n") << false << 0 << normal << false;
    QTest::addRow("text_delay_not_a_number")
        << QByteArray("[PupilSet]\r\nDictationText=abc\r\n") << false << 0 << normal << false;
    QTest::addRow("unknown_pace")
        << QByteArray("[PupilSet]\r\nDictationPace=turbo\r\n") << false << 0 << normal << false;
    QTest::addRow("flags_not_numbers")
        << QByteArray("[PupilSet]\r\nDictation=yes\r\nKeypad=on\r\n") << false << 0 << normal << false;
}

void DictationTest::optionsRead()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, dictation);
    QFETCH(int, textSeconds);
    QFETCH(int, pace);
    QFETCH(bool, keypad);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Set.ini"));
    // An empty row means no file is written at all.
    if (!ini.isEmpty())
        writeAll(path, ini);
    const SettingsStore store(path);
    const PupilOptions options = ReadPupilOptions(store);
    QCOMPARE(options.dictation, dictation);
    QCOMPARE(options.dictationTextSeconds, textSeconds);
    QCOMPARE(int(options.pace), pace);
    QCOMPARE(options.keypad, keypad);
}

void DictationTest::optionsRoundTripKeepsOtherKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Set.ini"));
    writeAll(path, QByteArray("[AppSet]\r\nAppName=口算秀\r\n[GradeSet]\r\nGradeName1=一年级\r\n"));
    SettingsStore store(path);
    PupilOptions options;
    options.dictation = true;
    options.dictationTextSeconds = 3;
    options.pace = SpeechPace::Fast;
    options.keypad = true;
    QVERIFY(WritePupilOptions(store, options));
    // A fresh store on the same path reads the options back, so they reached the file and not just
    // memory.
    QCOMPARE(ReadPupilOptions(SettingsStore(path)), options);
    QCOMPARE(store.readText(QStringLiteral("AppSet"), QStringLiteral("AppName"), QString()),
             QStringLiteral("口算秀"));
    // The grade list and the application name survive the write.
    QCOMPARE(ListGrades(store), QStringList{QStringLiteral("一年级")});

    // Switching everything off again writes the defaults, not nothing.
    QVERIFY(WritePupilOptions(store, PupilOptions()));
    QCOMPARE(ReadPupilOptions(store), PupilOptions());
    // The key is written as "0" rather than removed.
    QCOMPARE(store.readText(kPupilSection, kDictationKey, QString()), QStringLiteral("0"));
}

void DictationTest::optionsWriteFailureIsReported()
{
    QTemporaryDir dir;
    // The folder does not exist, so writing fails.
    SettingsStore store(dir.filePath(QStringLiteral("missing/Set.ini")));
    PupilOptions options;
    options.keypad = true;
    QVERIFY(!WritePupilOptions(store, options));
    // The failed write left nothing behind, not even in the store's memory.
    QCOMPARE(ReadPupilOptions(store), PupilOptions());
}

QTEST_APPLESS_MAIN(DictationTest)
#include "dictation_test.moc"
