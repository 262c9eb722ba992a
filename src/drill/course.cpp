/*
 * TestCourse holds one test's question rows, the current row, the score and the clock. arm resets
 * everything and sets the countdown from a time-limit index, start counts the rows and zeroes the
 * score, select and submit judge the current row, and end stops the clock. A timed test counts
 * ticks down, ten to a second as the texts show; an untimed one counts elapsed seconds and moves a
 * per-question gauge. The free functions format the texts the test window shows.
 */
#include "drill/course.h"

#include "drill/timelimits.h"
#include "store/paper.h"

#include <algorithm>

BadQuestionType::BadQuestionType(const QString& stored)
    : std::runtime_error(QStringLiteral("“%1”不是有效的题型（应为整数）").arg(stored).toStdString())
{
}

// Every member goes back to its default by assigning a fresh object.
void TestCourse::clear()
{
    *this = TestCourse();
}

// Clearing first drops the rows and score of any earlier test. An index with no countdown gives
// length 0 and an untimed test.
void TestCourse::arm(int timeLimitIndex)
{
    clear();
    timeLimitIndex_ = timeLimitIndex;
    countdownLength_ = CountdownTicks(timeLimitIndex).value_or(0);
    ticksLeft_ = countdownLength_;
    clockRunning_ = true;
}

bool TestCourse::untimed() const
{
    return !CountdownTicks(timeLimitIndex_);
}

QString TestCourse::timeLimitText() const
{
    return TimeLimitItems().value(timeLimitIndex_);
}

void TestCourse::presentClock()
{
    pausedByKey_ = false;
}

void TestCourse::pauseForKey()
{
    pausedByKey_ = true;
}

void TestCourse::stopClock()
{
    clockRunning_ = false;
}

// The count is clamped at zero. For example, 5 ticks left and countDown(8) leaves 0, stops the
// clock and returns true.
bool TestCourse::countDown(int ticks)
{
    if (!countdownRunning())
        return false;  // a tick that comes while paused or after the end
    ticksLeft_ = std::max(0, ticksLeft_ - ticks);
    if (ticksLeft_ >= 1)
        return false;
    stopClock();
    return true;
}

void TestCourse::countSeconds(int seconds)
{
    if (elapsedRunning())
        elapsedSeconds_ += seconds;
}

int TestCourse::secondsUsed() const
{
    return untimed() ? elapsedSeconds_ : TimedSecondsUsed(countdownLength_, ticksLeft_);
}

int TestCourse::gaugeMaximum() const
{
    // At least 1 for an untimed test, so an empty paper still gives the gauge a positive maximum.
    return untimed() ? std::max(1, total_) : countdownLength_;
}

int TestCourse::gaugeValue() const
{
    return untimed() ? std::min(questionGauge_, gaugeMaximum()) : ticksLeft_;
}

void TestCourse::advanceGauge()
{
    if (untimed())
        questionGauge_ = std::min(questionGauge_ + 1, gaugeMaximum());
}

void TestCourse::noteLoadFailure()
{
    loadFailed_ = true;
}

void TestCourse::end()
{
    ended_ = true;
    stopClock();
    leaveToStart();
}

void TestCourse::leaveToStart()
{
    returnsToStart_ = true;
}

void TestCourse::leaveProgram()
{
    returnsToStart_ = false;
}

void TestCourse::addQuestion(const QuestionItem& item)
{
    QuestionRow row;
    row.number = QString::number(item.number);
    row.question = item.question;
    row.answer = item.answer;
    row.type = item.type;
    rows_.append(row);
}

void TestCourse::select(int index)
{
    // An index out of range leaves no current row (-1) instead of failing.
    current_ = (index >= 0 && index < rows_.size()) ? index : -1;
}

// A stored type that is not an integer throws BadQuestionType; submit lets it pass to its caller.
int TestCourse::currentType() const
{
    const QString& stored = currentRow().type;
    const std::optional<int> type = ParseQuestionType(stored);
    if (!type)
        throw BadQuestionType(stored);
    return *type;
}

void TestCourse::start()
{
    answered_ = 0;
    right_ = 0;
    total_ = rows_.size();
    questionGauge_ = 1;
}

// Without a current row nothing is judged or counted. Otherwise the typed answer and mark are
// stored on the row, and every submission counts as answered.
Judgement TestCourse::submit(const AnswerBoxes& boxes)
{
    if (!hasCurrent())
        return {};
    const int type = currentType();
    QuestionRow& row = rows_[current_];
    const Judgement j = JudgeAnswer(row.answer, type, boxes);
    row.typed = j.typed;
    row.mark = j.mark;
    if (j.right())
        ++right_;
    ++answered_;
    return j;
}

// Rows after the current one are dropped so results show only questions reached; with no current
// row nothing changes.
void TestCourse::trimUnanswered()
{
    if (hasCurrent())
        rows_.resize(current_ + 1);
}

QString CounterText(int index, int count)
{
    return QStringLiteral("题目:%1/%2").arg(index + 1).arg(count);
}

QString RemainingText(int positionTicks)
{
    return QStringLiteral("剩余：%1秒").arg(positionTicks / 10);
}

QString ElapsedText(int total, int index, int seconds)
{
    return QStringLiteral("共%1题，当前为第%2题，用时：%3秒").arg(total).arg(index + 1).arg(seconds);
}

QString FinishedMessage()
{
    return QStringLiteral("本试卷的题目已经全部测试完成！\r\r点击确定按钮，将看到测试的成绩！");
}

QString TimeUpMessage(const QString& limitText)
{
    return limitText + QStringLiteral("时间到！") + QStringLiteral("\r\r")
           + QStringLiteral("点击确定按钮，将看到测试的成绩！");
}

QString TimeUpSummary(int answered, int right)
{
    return QStringLiteral("答题：%1道，对题：%2道").arg(answered).arg(right);
}

QString FinishedSummary(int answered, int right, int seconds)
{
    return TimeUpSummary(answered, right) + QStringLiteral("；用时：%1秒").arg(seconds);
}

// Each count is truncated to seconds separately: 600 and 245 ticks give 60 − 24 = 36 seconds.
int TimedSecondsUsed(int maximumTicks, int positionTicks)
{
    return maximumTicks / 10 - positionTicks / 10;
}
