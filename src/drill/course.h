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

// The course of one test: the rows, the current question and the two counters.
class TestCourse {
public:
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

private:
    QList<QuestionRow> rows_;
    int current_ = -1;
    int total_ = 0;
    int answered_ = 0;
    int right_ = 0;
};

// Texts of a test's course.
QString CounterText(int index, int count);                 // 题目:1/20
QString RemainingText(int positionTicks);                   // 剩余：59秒
QString ElapsedText(int total, int index, int seconds);     // 共20题，当前为第1题，用时：5秒
QString FinishedMessage();
QString TimeUpMessage(const QString& limitText);
QString FinishedSummary(int answered, int right, int seconds);
QString TimeUpSummary(int answered, int right);
// Seconds a timed test used, read off the countdown gauge (whole seconds each side).
int TimedSecondsUsed(int maximumTicks, int positionTicks);
