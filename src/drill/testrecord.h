#pragma once
#include "drill/mistakecause.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct QuestionItem;
struct QuestionRow;

// A test as the results history keeps it, filled by the test room when a test ends or
// is left. Plain values only: the history stores it, the windows show it.

// One judged question.
struct JudgedQuestion {
    int number = 0;        // position in the paper, from 1
    QString question;      // as stored in the paper
    QString answer;
    QString type;
    QString typed;         // as judging recorded it (what the review shows)
    QString typedWhole;    // fraction questions: the whole-number box, which `typed` leaves out
    QString mark;          // kMarkRight, kMarkWrong, or empty when the answer has no form to judge
    qint64 milliseconds = 0;  // time the pupil spent on it

    bool isRight() const;
    bool isWrong() const;
    // The cause of a wrong answer where it can be told; None for every other.
    MistakeCause cause() const;
};

// A judged row of the test room as the history keeps it, with the whole-number box as it
// was typed and the time the question took.
JudgedQuestion JudgedFromRow(const QuestionRow& row, const QString& typedWhole, qint64 milliseconds);

// How a test came to an end.
enum class TestEnding {
    Finished,    // the last question answered
    TimeUp,      // the countdown ran out
    Unfinished,  // left by 返回, 退出 or the close box
};

struct TestRecord {
    QString pupil;            // as chosen; CleanPupilName() gives the stored form
    QString grade;
    QString paper;
    QString paperHash;        // PaperContentHash() of the paper's questions
    int timeLimitSeconds = 0; // 0: 不限制
    QDateTime started;
    int summarySeconds = 0;   // 用时 as the test room counts it (the countdown pauses while the pupil types)
    qint64 wallMilliseconds = 0;  // the clock on the wall, from start to end
    TestEnding ending = TestEnding::Finished;
    bool practice = false;    // 错题重练
    QList<JudgedQuestion> questions;  // every question judged, in the order answered

    int answered() const { return int(questions.size()); }
    int right() const;
};

// The name that stands for "no name given".
QString UnnamedPupil();  // 未署名
// A name as it is stored: trimmed; nothing, or 未署名 itself, is the empty name.
QString CleanPupilName(const QString& typed);
// The stored name as shown: the empty name is 未署名.
QString PupilDisplayName(const QString& stored);

// A fingerprint of a paper's questions (question, answer and type of each, in order),
// so tests of one paper name can be told apart when the paper was changed in between.
QString PaperContentHash(const QList<QuestionItem>& items);

// The limit a time-limit choice of the start screen stands for, in whole minutes as
// seconds (60 for "1分钟"); 0 for "不限制" and for an index outside the list.
int TimeLimitSeconds(int timeLimitIndex);
// "1分钟", "15分钟", "不限制".
QString TimeLimitText(int seconds);

// The questions of a list answered wrong, each once (the same question, answer and type
// twice is one question), in the order first met, numbered from 1: the questions of a
// 错题重练.
QList<QuestionItem> WrongQuestionItems(const QList<JudgedQuestion>& questions);

// What makes two questions the same question, wherever they were asked.
QString QuestionKey(const QString& question, const QString& answer, const QString& type);
