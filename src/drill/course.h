#pragma once
#include "drill/judge.h"

#include <QList>
#include <QString>
#include <stdexcept>

struct QuestionItem;

// One question of a running test, with the pupil's answer and the mark. The rows of a
// test, in paper order, are its whole state.
struct QuestionRow {
    QString number;    // position in the paper, from 1
    QString question;
    QString answer;
    QString typed;     // what judging recorded
    QString mark;      // kMarkRight, kMarkWrong or empty
    QString type;      // as stored in the paper
};

// A question type that is not an integer: the question can be neither shown nor judged.
class BadQuestionType : public std::runtime_error {
public:
    explicit BadQuestionType(const QString& stored);
};

// The course of one test: the rows, the current question, the two counters, the clock and
// how the test room is left. The test room's gauge, timers and buttons only show it.
//
// The clock. A timed test counts down in 100 ms ticks from the length of its time limit;
// the countdown runs while a question waits for its first key and is paused from that key
// until the next question is presented, so typing is never rushed. A test without time
// limit counts whole seconds from the start, never paused by keys; its gauge counts
// questions instead of time.
class TestCourse {
public:
    // Arms the clock for a time-limit index of the start screen (kNoTimeLimitIndex: no
    // limit) and starts it: a test begins with its clock running.
    void arm(int timeLimitIndex);
    void clear();
    void addQuestion(const QuestionItem& item);
    void addRow(const QuestionRow& row) { rows_.append(row); }

    const QList<QuestionRow>& rows() const { return rows_; }
    int total() const { return total_; }
    int answered() const { return answered_; }
    int right() const { return right_; }

    // -1 when there is no current question.
    int current() const { return current_; }
    void select(int index);
    bool hasCurrent() const { return current_ >= 0 && current_ < rows_.size(); }
    bool isLast() const { return hasCurrent() && current_ == rows_.size() - 1; }
    const QuestionRow& currentRow() const { return rows_.at(current_); }
    // The current question's type; throws BadQuestionType.
    int currentType() const;

    // Starts counting: both counters to 0, the total from the rows loaded.
    void start();
    // Judges the current question from the boxes, records the typed answer and the mark
    // in its row and counts it answered. Throws BadQuestionType before anything changes.
    Judgement submit(const AnswerBoxes& boxes);
    // Removes the rows after the current one: after a time-up only the judged questions
    // stay for the review.
    void trimUnanswered();

    // --- The clock.
    int timeLimitIndex() const { return timeLimitIndex_; }
    bool untimed() const;
    // The time-limit item the test was started with ("1分钟", …, "不限制").
    QString timeLimitText() const;
    // Timed: the countdown's length and the ticks left.
    int countdownLength() const { return countdownLength_; }
    int ticksLeft() const { return ticksLeft_; }
    // Untimed: the seconds counted so far.
    int elapsedSeconds() const { return elapsedSeconds_; }
    // Which of the two clocks runs now.
    bool countdownRunning() const { return clockRunning_ && !untimed() && !pausedByKey_; }
    bool elapsedRunning() const { return clockRunning_ && untimed(); }
    // A question is presented: the clock runs (the countdown again after a key).
    void presentClock();
    // A key went down in an answer box: the countdown waits for the next question.
    void pauseForKey();
    // The test ended or was left, or there is nothing to time: both clocks stop for good.
    void stopClock();
    // Takes `ticks` off the running countdown, not below 0. True when this made the time
    // run out (less than a tick left): the clock has then stopped.
    bool countDown(int ticks);
    // Adds seconds to the running elapsed time.
    void countSeconds(int seconds);
    // Seconds a test used, for the summary at its end.
    int secondsUsed() const;

    // --- The gauge under the question: timed, the ticks left of the length; untimed, the
    // number of the question reached of the questions loaded.
    int gaugeMaximum() const;
    int gaugeValue() const;
    // Untimed: the gauge moves on with every answered question, up to its maximum.
    void advanceGauge();

    // --- The course of the room.
    // A loading failure was reported to the pupil: nothing can be answered any more.
    void noteLoadFailure();
    bool loadFailureReported() const { return loadFailed_; }
    // The test ended (the last question answered or the time up): the summary shows.
    void end();
    bool ended() const { return ended_; }
    // Whether the current question can be answered now.
    bool canAnswer() const { return !loadFailed_ && !ended_ && hasCurrent(); }
    // How closing the room goes on: back to the start screen (after the end of a test, or
    // "返回") or the end of the program (during a test, or "退出").
    bool returnsToStart() const { return returnsToStart_; }
    void leaveToStart();
    void leaveProgram();

private:
    QList<QuestionRow> rows_;
    int current_ = -1;
    int total_ = 0;
    int answered_ = 0;
    int right_ = 0;

    int timeLimitIndex_ = 0;
    int countdownLength_ = 0;
    int ticksLeft_ = 0;
    int elapsedSeconds_ = 0;
    int questionGauge_ = 1;
    bool clockRunning_ = false;
    bool pausedByKey_ = false;
    bool loadFailed_ = false;
    bool ended_ = false;
    bool returnsToStart_ = false;
};

// Texts of a test's course.
QString CounterText(int index, int count);                 // 题目:1/20
QString RemainingText(int positionTicks);                   // 剩余：59秒
QString ElapsedText(int total, int index, int seconds);     // 共20题，当前为第1题，用时：5秒
QString FinishedMessage();
QString TimeUpMessage(const QString& limitText);
QString FinishedSummary(int answered, int right, int seconds);
QString TimeUpSummary(int answered, int right);
// Seconds a timed test used, read off the countdown (whole seconds each side).
int TimedSecondsUsed(int maximumTicks, int positionTicks);
