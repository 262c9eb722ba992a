#pragma once
#include "drill/testrecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

struct QuestionItem;

// A pupil's 错题本: every question the pupil has answered wrong, in any test. A question
// leaves it once the pupil has answered it right twice in practice since its last wrong
// answer; a wrong answer, anywhere, puts it back.
inline constexpr int kRightInPracticeToLeave = 2;

// One question of the book.
struct MistakeEntry {
    QString question;
    QString answer;
    QString type;
    int timesWrong = 0;           // over the whole history
    int rightInPractice = 0;      // right practice answers since the last wrong one
    QDateTime lastWrong;
    QString lastTyped;            // the last wrong answer, as judging recorded it
    QString lastTypedWhole;
    MistakeCause lastCause = MistakeCause::None;
    QString grade;                // of the test with the last wrong answer
    QString paper;
};

// Builds the book from the pupil's answers, fed oldest first.
class MistakeBook {
public:
    void add(const JudgedQuestion& answer, bool practice, const QDateTime& when, const QString& grade,
             const QString& paper);
    // The questions still in the book, the most recently missed first.
    QList<MistakeEntry> openEntries() const;

private:
    QHash<QString, qsizetype> index_;  // QuestionKey → position in entries_
    QList<MistakeEntry> entries_;
};

// The book's questions as a paper to practise, numbered from 1.
QList<QuestionItem> MistakeBookItems(const QList<MistakeEntry>& entries);
