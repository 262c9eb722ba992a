/*
 * Exercises TestCourse, the state of one test run over a paper, together with its text helpers and
 * TickPacer. A course is built by arm (the time-limit choice), addQuestion and start, and select
 * then picks the current row for submit, trimUnanswered or the clock steps; start also resets the
 * counters. Submitting judges the typed answer against the question's answer and type, filling the
 * row's typed and mark fields and the answered and right counts. The countdown and elapsed
 * counters are driven with explicit tick counts instead of real timers, and TickPacer reads a
 * ManualClock so its arithmetic is checked without waiting.
 */
#include "drill/course.h"
#include "drill/pacer.h"
#include "drill/timelimits.h"
#include "store/paper.h"

#include <QtTest>

namespace {

// Builds a question as a paper would list it. Type "0" questions are answered in the key box and
// type "1" in numerator and denominator boxes, while an empty type is rejected on submit.
QuestionItem Item(int number, const QString& question, const QString& answer, const QString& type)
{
    QuestionItem item;
    item.number = number;
    item.question = question;
    item.answer = answer;
    item.type = type;
    return item;
}

// Question i reads "i＋1＝" and has answer i+1, for example "5＋1＝" with "6". The course is already
// started, with the first row selected.
TestCourse CourseOf(int questions)
{
    TestCourse course;
    for (int i = 1; i <= questions; ++i)
        course.addQuestion(Item(i, QStringLiteral("%1＋1＝").arg(i), QString::number(i + 1),
                                QStringLiteral("0")));
    course.start();
    course.select(0);
    return course;
}

// Fills only the key box, the one type "0" questions are judged from.
AnswerBoxes Key(const QString& text)
{
    AnswerBoxes boxes;
    boxes.key = text;
    return boxes;
}

} // namespace

class CourseTest : public QObject {
    Q_OBJECT
private slots:
    void rowsKeepPaperOrderAndStartEmpty();
    void countsAnsweredAndRight();
    void badTypeChangesNothing();
    void unjudgeableAnswerCountsAnsweredOnly();
    void trimKeepsJudgedRows_data();
    void trimKeepsJudgedRows();
    void texts_data();
    void texts();
    void secondsUsed_data();
    void secondsUsed();
    void clockArming_data();
    void clockArming();
    void courseSteps_data();
    void courseSteps();
    void pacerCountsOneTickPerCallbackWhenOnTime();
    void pacerMakesUpLateTicks();
    void pacerRestartsFromNow();
};

void CourseTest::rowsKeepPaperOrderAndStartEmpty()
{
    TestCourse course = CourseOf(20);
    QCOMPARE(course.total(), 20);
    // Row numbers are kept as text in paper order.
    QCOMPARE(course.rows().first().number, QStringLiteral("1"));
    QCOMPARE(course.rows().last().number, QStringLiteral("20"));
    QCOMPARE(course.rows().at(4).question, QStringLiteral("5＋1＝"));
    for (const QuestionRow& row : course.rows()) {
        QVERIFY(row.typed.isEmpty());
        QVERIFY(row.mark.isEmpty());
    }
    QVERIFY(!course.isLast());
    course.select(19);
    // isLast holds only for index 19 of 20, and selecting 20, one past the end, leaves no current
    // question.
    QVERIFY(course.isLast());
    course.select(20);
    QVERIFY(!course.hasCurrent());
}

void CourseTest::countsAnsweredAndRight()
{
    TestCourse course = CourseOf(3);
    // Surrounding spaces are dropped before judging, so " 2 " is right for "1＋1＝".
    course.submit(Key(QStringLiteral(" 2 ")));
    course.select(1);
    course.submit(Key(QString()));  // skipped: counts answered, judged wrong
    course.select(2);
    // Row 2 is "3＋1＝", so "4" is right and the right count becomes 2: rows 0 and 2.
    course.submit(Key(QStringLiteral("4")));
    QCOMPARE(course.answered(), 3);
    QCOMPARE(course.right(), 2);
    // The row shows the trimmed text, not the key as typed.
    QCOMPARE(course.rows().at(0).typed, QStringLiteral("2"));
    QCOMPARE(course.rows().at(0).mark, kMarkRight);
    QCOMPARE(course.rows().at(1).typed, QString());
    QCOMPARE(course.rows().at(1).mark, kMarkWrong);

    course.start();  // a new test starts the counters afresh
    QCOMPARE(course.answered(), 0);
    QCOMPARE(course.right(), 0);
}

void CourseTest::badTypeChangesNothing()
{
    TestCourse course;
    course.addQuestion(Item(1, QStringLiteral("1＋1＝"), QStringLiteral("2"), QString()));
    course.start();
    course.select(0);
    // The type is checked before anything is recorded, so the exception leaves the counters and
    // the row unchanged.
    QVERIFY_THROWS_EXCEPTION(BadQuestionType, course.submit(Key(QStringLiteral("2"))));
    QCOMPARE(course.answered(), 0);
    QCOMPARE(course.right(), 0);
    QVERIFY(course.rows().at(0).typed.isEmpty());
    QVERIFY(course.rows().at(0).mark.isEmpty());
}

void CourseTest::unjudgeableAnswerCountsAnsweredOnly()
{
    TestCourse course;
    // A type "1" question whose answer holds two values, each ended by "\r\n".
    course.addQuestion(Item(1, QStringLiteral("?"), QStringLiteral("1\r\n2\r\n"), QStringLiteral("1")));
    course.start();
    course.select(0);
    AnswerBoxes boxes;
    boxes.numerator = QStringLiteral("1");
    boxes.denominator = QStringLiteral("2");
    course.submit(boxes);
    QCOMPARE(course.answered(), 1);
    QCOMPARE(course.right(), 0);
    // The mark stays empty, neither right nor wrong, yet the question still counts as answered.
    QCOMPARE(course.rows().at(0).mark, QString());
    // The typed text joins numerator and denominator with "\r\r".
    QCOMPARE(course.rows().at(0).typed, QStringLiteral("1\r\r2"));
}

void CourseTest::trimKeepsJudgedRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("left");

    // With current index 3, the fourth question, rows 0 to 3 stay and the unreached ones are
    // removed.
    QTest::addRow("time_up_on_4_of_20") << 20 << 3 << 4;
    QTest::addRow("time_up_on_first") << 20 << 0 << 1;
    QTest::addRow("last_question_unchanged") << 20 << 19 << 20;
    // With no current row (-1), trimming removes nothing.
    QTest::addRow("no_current_unchanged") << 5 << -1 << 5;
}

void CourseTest::trimKeepsJudgedRows()
{
    QFETCH(int, rows);
    QFETCH(int, current);
    TestCourse course = CourseOf(rows);
    course.select(current);
    course.trimUnanswered();
    QTEST(int(course.rows().size()), "left");
    // The kept rows are always a leading run of the paper, so the last number equals the count.
    QCOMPARE(course.rows().last().number, QString::number(course.rows().size()));
}

void CourseTest::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The counter shows index 0 as question 1.
    QTest::addRow("counter_first_of_20") << CounterText(0, 20) << "题目:1/20";
    // Countdown ticks come ten to the second and are cut to whole seconds: 599 ticks show 59, 1189
    // show 118.
    QTest::addRow("remaining_after_first_tick") << RemainingText(599) << "剩余：59秒";
    QTest::addRow("remaining_two_minutes") << RemainingText(1189) << "剩余：118秒";
    QTest::addRow("remaining_zero") << RemainingText(0) << "剩余：0秒";
    // Index 2 is shown as the third question.
    QTest::addRow("elapsed") << ElapsedText(20, 2, 75) << "共20题，当前为第3题，用时：75秒";
    QTest::addRow("finished_summary") << FinishedSummary(10, 7, 15) << "答题：10道，对题：7道；用时：15秒";
    QTest::addRow("time_up_summary") << TimeUpSummary(4, 1) << "答题：4道，对题：1道";
    QTest::addRow("finished_message") << FinishedMessage()
                                      << "本试卷的题目已经全部测试完成！\r\r点击确定按钮，将看到测试的成绩！";
    QTest::addRow("time_up_message") << TimeUpMessage(QStringLiteral("1分钟"))
                                     << "1分钟时间到！\r\r点击确定按钮，将看到测试的成绩！";
}

void CourseTest::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void CourseTest::secondsUsed_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("seconds");

    // Gauge maximum and position are in countdown ticks. The rows fit cutting each side to whole
    // seconds before subtracting: 60 − 45 = 15, and 119 − 118 = 1 even though only 9 ticks passed.
    QTest::addRow("gauge_455_of_600") << 600 << 455 << 15;
    QTest::addRow("untouched") << 600 << 600 << 0;
    QTest::addRow("two_minutes_rounds_each_side") << 1190 << 1181 << 1;
    QTest::addRow("all_used") << 1190 << 0 << 119;
}

void CourseTest::secondsUsed()
{
    QFETCH(int, maximum);
    QFETCH(int, position);
    QTEST(TimedSecondsUsed(maximum, position), "seconds");
}

void CourseTest::clockArming_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("untimed");
    QTest::addColumn<int>("gaugeMaximum");  // with 20 questions loaded
    QTest::addColumn<int>("gaugeValue");

    // Index 0 is one minute, 600 ticks. Two minutes give 1190 rather than 1200, and 15 minutes
    // give 8990.
    QTest::addRow("1分钟") << 0 << "1分钟" << false << 600 << 600;
    QTest::addRow("2分钟") << 1 << "2分钟" << false << 1190 << 1190;
    QTest::addRow("15分钟") << 5 << "15分钟" << false << 8990 << 8990;
    // Untimed, the gauge counts questions instead: maximum 20, the number loaded, and value 1 for
    // the first question.
    QTest::addRow("不限制") << kNoTimeLimitIndex << "不限制" << true << 20 << 1;
}

// A test starts with its clock running: the countdown at its full length, or the elapsed
// seconds at 0 with the gauge on the first of the questions.
void CourseTest::clockArming()
{
    QFETCH(int, index);
    QFETCH(bool, untimed);
    TestCourse course;
    course.arm(index);
    for (int i = 1; i <= 20; ++i)
        course.addQuestion(Item(i, QStringLiteral("1＋1＝"), QStringLiteral("2"), QStringLiteral("0")));
    course.start();
    QTEST(course.timeLimitText(), "limit");
    QCOMPARE(course.untimed(), untimed);
    QCOMPARE(course.countdownRunning(), !untimed);
    QCOMPARE(course.elapsedRunning(), untimed);
    QCOMPARE(course.elapsedSeconds(), 0);
    // A fresh countdown starts at its full length.
    QCOMPARE(course.ticksLeft(), course.countdownLength());
    QTEST(course.gaugeMaximum(), "gaugeMaximum");
    QTEST(course.gaugeValue(), "gaugeValue");
    QCOMPARE(course.secondsUsed(), 0);
    QVERIFY(!course.returnsToStart());
    QVERIFY(!course.ended());
    course.select(0);
    // Answering becomes possible once a row is selected, not before.
    QVERIFY(course.canAnswer());
}

void CourseTest::courseSteps_data()
{
    // Steps: "key" (a key down in an answer box), "present" (the next question shown),
    // "down N" (N countdown ticks), "seconds N", "next" (the untimed gauge moves on),
    // "end", "back" ("返回"), "exit" ("退出"), "failed" (a loading failure reported).
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("countdown");  // running afterwards
    QTest::addColumn<bool>("elapsed");
    QTest::addColumn<int>("gaugeValue");
    QTest::addColumn<int>("secondsUsed");
    QTest::addColumn<bool>("canAnswer");
    QTest::addColumn<bool>("returnsToStart");
    QTest::addColumn<bool>("timeUp");  // the last "down" step said so

    // The key pauses the countdown after 145 ticks, so the 3 later ticks are ignored; 600 − 145
    // leaves 455, which is 15 seconds used.
    QTest::addRow("a key pauses the countdown") << 0 << QStringList{"down 145", "key", "down 3"} << false << false << 455 << 15
                                                << true << false << false;
    // Showing the next question resumes the countdown: 598 remains, and 60 − 59 gives 1 second.
    QTest::addRow("the next question resumes it") << 0 << QStringList{"key", "present", "down 2"} << true << false << 598 << 1
                                                  << true << false << false;
    // The gauge stops at 0 and the countdown stops; the five extra ticks go nowhere and the last
    // down step reports time up.
    QTest::addRow("the time runs out") << 0 << QStringList{"down 599", "down 5"} << false << false << 0 << 60 << true << false
                                       << true;
    // The two-minute countdown still runs with 1 tick left after 1189 ticks, with 119 seconds
    // used.
    QTest::addRow("a tick short of the end") << 1 << QStringList{"down 1189"} << true << false << 1 << 119 << true << false
                                             << false;
    QTest::addRow("keys never pause the elapsed time") << kNoTimeLimitIndex << QStringList{"key", "seconds 4"} << false << true
                                                       << 1 << 4 << true << false << false;
    // With 3 questions, the fourth "next" leaves the gauge at its maximum of 3.
    QTest::addRow("the question gauge stops at its maximum") << kNoTimeLimitIndex
        << QStringList{"next", "next", "next", "next", "seconds 8"} << false << true << 3 << 8 << true << false << false;
    // After end, ticks no longer move the gauge, which stays at 590. Answering stops and the
    // course leads back to the start.
    QTest::addRow("the end stops the clock and leads back") << 0 << QStringList{"down 10", "end", "down 10"} << false << false
                                                            << 590 << 1 << false << true << false;
    // "返回" leads back to the start but leaves the countdown running.
    QTest::addRow("返回 leads back") << 0 << QStringList{"back"} << true << false << 600 << 0 << true << true << false;
    // "退出" after the end neither leads back nor allows answering.
    QTest::addRow("退出 after the end ends the program") << kNoTimeLimitIndex << QStringList{"end", "exit"} << false << false << 1
                                                         << 0 << false << false << false;
    // A reported failure only stops answering; the countdown keeps running.
    QTest::addRow("a reported failure stops answering") << 0 << QStringList{"failed"} << true << false << 600 << 0 << false
                                                        << false << false;
}

void CourseTest::courseSteps()
{
    QFETCH(int, index);
    QFETCH(QStringList, steps);
    QFETCH(bool, countdown);
    QFETCH(bool, elapsed);
    TestCourse course;
    course.arm(index);
    for (int i = 1; i <= 3; ++i)
        course.addQuestion(Item(i, QStringLiteral("1＋1＝"), QStringLiteral("2"), QStringLiteral("0")));
    course.start();
    course.select(0);
    bool timeUp = false;
    for (const QString& step : steps) {
        const QString verb = step.section(QLatin1Char(' '), 0, 0);
        // One-word steps have no second section, so n is 0 for them.
        const int n = step.section(QLatin1Char(' '), 1, 1).toInt();
        if (verb == QLatin1String("key"))
            course.pauseForKey();
        else if (verb == QLatin1String("present"))
            course.presentClock();
        else if (verb == QLatin1String("down"))
            timeUp = course.countDown(n);
        else if (verb == QLatin1String("seconds"))
            course.countSeconds(n);
        else if (verb == QLatin1String("next"))
            course.advanceGauge();
        else if (verb == QLatin1String("end"))
            course.end();
        else if (verb == QLatin1String("back"))
            course.leaveToStart();
        else if (verb == QLatin1String("exit"))
            course.leaveProgram();
        else if (verb == QLatin1String("failed"))
            course.noteLoadFailure();
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(course.countdownRunning(), countdown);
    QCOMPARE(course.elapsedRunning(), elapsed);
    QTEST(course.gaugeValue(), "gaugeValue");
    QTEST(course.secondsUsed(), "secondsUsed");
    QTEST(course.canAnswer(), "canAnswer");
    QTEST(course.returnsToStart(), "returnsToStart");
    QTEST(timeUp, "timeUp");
}

void CourseTest::pacerCountsOneTickPerCallbackWhenOnTime()
{
    ManualClock clock;
    // One tick every 100 ms of clock time.
    TickPacer pacer(&clock, 100);
    int ticks = 0;
    for (int i = 0; i < 600; ++i) {
        clock.advance(100);
        // Each call returns the ticks that have fallen due since the previous call.
        ticks += pacer.ticksDue();
    }
    QCOMPARE(ticks, 600);
    // A frozen clock (tests calling the handler directly) still moves one tick a call.
    QCOMPARE(pacer.ticksDue(), 1);
    QCOMPARE(pacer.ticksDue(), 1);
}

void CourseTest::pacerMakesUpLateTicks()
{
    ManualClock clock;
    TickPacer pacer(&clock, 100);
    clock.advance(100);
    // 100 ms have passed, so one tick is due.
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(1050);  // the event loop was held up for a second
    // 1150 ms since the start make 11 whole ticks; one was already counted, so 10 are due.
    QCOMPARE(pacer.ticksDue(), 10);
    clock.advance(60);  // the next callback on its usual beat
    // At 1210 ms the twelfth tick is due.
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(100);
    QCOMPARE(pacer.ticksDue(), 1);  // 13 ticks after 1310 ms
}

void CourseTest::pacerRestartsFromNow()
{
    ManualClock clock;
    TickPacer pacer(&clock, 1000);
    clock.advance(5000);  // paused: time before the restart does not count
    // restart makes the current time, 5000 ms, the new start.
    pacer.restart();
    clock.advance(1000);
    // At 6000 ms, one second after the restart, one tick is due.
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(2000);
    // At 8000 ms, 3 ticks have passed since the restart, one of them already counted.
    QCOMPARE(pacer.ticksDue(), 2);
}

// Runs the tests with a core application object only, so no display is needed.
QTEST_GUILESS_MAIN(CourseTest)
#include "course_test.moc"
