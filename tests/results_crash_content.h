#pragma once
// What the results crash child stores, test after test, and how the test checks that a
// stored test is whole. Test n has its own number of questions and its own texts, so a
// test cut short or mixed with another cannot pass for whole.
#include "drill/judge.h"
#include "drill/testrecord.h"

#include <QString>

namespace resultscrash {

inline int QuestionCount(int n)
{
    return 3 + n % 7 * 4;  // 3 to 27
}

inline QString PaperName(int n)
{
    return QStringLiteral("第%1卷，“错题”").arg(n);
}

inline QString QuestionText(int n, int i)
{
    return QStringLiteral("%1＋%2＝").arg(n).arg(i);
}

// Every third question wrong, with a dropped carry where the numbers allow one.
inline bool IsRight(int i)
{
    return i % 3 != 0;
}

inline TestRecord MakeTest(int n)
{
    TestRecord t;
    t.pupil = QStringLiteral("学生%1").arg(n % 3);
    t.grade = QStringLiteral("一年级");
    t.paper = PaperName(n);
    t.paperHash = QString::number(n);
    t.timeLimitSeconds = 60;
    t.started = QDateTime::currentDateTime();
    t.summarySeconds = n % 60;
    t.wallMilliseconds = 1000 * n;
    t.ending = n % 2 ? TestEnding::Finished : TestEnding::Unfinished;
    for (int i = 1; i <= QuestionCount(n); ++i) {
        JudgedQuestion q;
        q.number = i;
        q.question = QuestionText(n, i);
        q.answer = QString::number(n + i);
        q.type = QStringLiteral("0");
        q.typed = IsRight(i) ? q.answer : QString::number(n + i + 1);
        q.mark = IsRight(i) ? kMarkRight : kMarkWrong;
        q.milliseconds = 100 * i;
        t.questions.append(q);
    }
    return t;
}

} // namespace resultscrash
