#pragma once
// Small tests for the results history, made the way the test room fills them.
#include "drill/judge.h"
#include "drill/testrecord.h"

#include <QDateTime>
#include <QString>

namespace fixture {

// A question of type 0 judged right or wrong; `typed` is what the pupil typed.
inline JudgedQuestion General(int number, const QString& question, const QString& answer, const QString& typed,
                              qint64 ms = 1500)
{
    JudgedQuestion q;
    q.number = number;
    q.question = question;
    q.answer = answer;
    q.type = QStringLiteral("0");
    q.typed = typed;
    q.mark = typed == answer ? kMarkRight : kMarkWrong;
    q.milliseconds = ms;
    return q;
}

inline TestRecord Test(const QString& pupil, const QString& grade, const QString& paper, const QDateTime& started,
                       QList<JudgedQuestion> questions, bool practice = false)
{
    TestRecord t;
    t.pupil = pupil;
    t.grade = grade;
    t.paper = paper;
    t.paperHash = QStringLiteral("hash-") + paper;
    t.timeLimitSeconds = 60;
    t.started = started;
    t.summarySeconds = 40;
    t.wallMilliseconds = 60000;
    t.practice = practice;
    t.questions = std::move(questions);
    return t;
}

// A fixed local time on a given day, so date filters have something to bite on.
inline QDateTime Day(int month, int day, int hour = 10)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, 0));
}

} // namespace fixture
