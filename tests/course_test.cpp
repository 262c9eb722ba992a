#include "drill/course.h"
#include "drill/pacer.h"
#include "store/paper.h"

#include <QtTest>

namespace {

QuestionItem Item(int number, const QString& question, const QString& answer, const QString& type)
{
    QuestionItem item;
    item.number = number;
    item.question = question;
    item.answer = answer;
    item.type = type;
    return item;
}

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
    void pacerCountsOneTickPerCallbackWhenOnTime();
    void pacerMakesUpLateTicks();
    void pacerRestartsFromNow();
};

void CourseTest::rowsKeepPaperOrderAndStartEmpty()
{
    TestCourse course = CourseOf(20);
    QCOMPARE(course.total(), 20);
    QCOMPARE(course.rows().first().number, QStringLiteral("1"));
    QCOMPARE(course.rows().last().number, QStringLiteral("20"));
    QCOMPARE(course.rows().at(4).question, QStringLiteral("5＋1＝"));
    for (const QuestionRow& row : course.rows()) {
        QVERIFY(row.typed.isEmpty());
        QVERIFY(row.mark.isEmpty());
    }
    QVERIFY(!course.isLast());
    course.select(19);
    QVERIFY(course.isLast());
    course.select(20);
    QVERIFY(!course.hasCurrent());
}

void CourseTest::countsAnsweredAndRight()
{
    TestCourse course = CourseOf(3);
    course.submit(Key(QStringLiteral(" 2 ")));
    course.select(1);
    course.submit(Key(QString()));  // skipped: counts answered, judged wrong
    course.select(2);
    course.submit(Key(QStringLiteral("4")));
    QCOMPARE(course.answered(), 3);
    QCOMPARE(course.right(), 2);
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
    QVERIFY_THROWS_EXCEPTION(BadQuestionType, course.submit(Key(QStringLiteral("2"))));
    QCOMPARE(course.answered(), 0);
    QCOMPARE(course.right(), 0);
    QVERIFY(course.rows().at(0).typed.isEmpty());
    QVERIFY(course.rows().at(0).mark.isEmpty());
}

void CourseTest::unjudgeableAnswerCountsAnsweredOnly()
{
    TestCourse course;
    course.addQuestion(Item(1, QStringLiteral("?"), QStringLiteral("1\r\n2\r\n"), QStringLiteral("1")));
    course.start();
    course.select(0);
    AnswerBoxes boxes;
    boxes.numerator = QStringLiteral("1");
    boxes.denominator = QStringLiteral("2");
    course.submit(boxes);
    QCOMPARE(course.answered(), 1);
    QCOMPARE(course.right(), 0);
    QCOMPARE(course.rows().at(0).mark, QString());
    QCOMPARE(course.rows().at(0).typed, QStringLiteral("1\r\r2"));
}

void CourseTest::trimKeepsJudgedRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("left");

    QTest::addRow("time_up_on_4_of_20") << 20 << 3 << 4;
    QTest::addRow("time_up_on_first") << 20 << 0 << 1;
    QTest::addRow("last_question_unchanged") << 20 << 19 << 20;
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
    QCOMPARE(course.rows().last().number, QString::number(course.rows().size()));
}

void CourseTest::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    QTest::addRow("counter_first_of_20") << CounterText(0, 20) << "题目:1/20";
    QTest::addRow("remaining_after_first_tick") << RemainingText(599) << "剩余：59秒";
    QTest::addRow("remaining_two_minutes") << RemainingText(1189) << "剩余：118秒";
    QTest::addRow("remaining_zero") << RemainingText(0) << "剩余：0秒";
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

void CourseTest::pacerCountsOneTickPerCallbackWhenOnTime()
{
    ManualClock clock;
    TickPacer pacer(&clock, 100);
    int ticks = 0;
    for (int i = 0; i < 600; ++i) {
        clock.advance(100);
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
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(1050);  // the event loop was held up for a second
    QCOMPARE(pacer.ticksDue(), 10);
    clock.advance(60);  // the next callback on its usual beat
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(100);
    QCOMPARE(pacer.ticksDue(), 1);  // 13 ticks after 1310 ms
}

void CourseTest::pacerRestartsFromNow()
{
    ManualClock clock;
    TickPacer pacer(&clock, 1000);
    clock.advance(5000);  // paused: time before the restart does not count
    pacer.restart();
    clock.advance(1000);
    QCOMPARE(pacer.ticksDue(), 1);
    clock.advance(2000);
    QCOMPARE(pacer.ticksDue(), 2);
}

QTEST_GUILESS_MAIN(CourseTest)
#include "course_test.moc"
