/*
 * Collects judged answers into a list of entries, indexed by QuestionKey, and reads back the ones
 * still open. add creates an entry only on a question's first wrong answer, then counts wrong
 * answers or practice answers that were right. openEntries drops entries with enough practice
 * rights, diagnoses each kept one once, and sorts them. Answers must arrive oldest first, because
 * each wrong answer resets the practice count and overwrites the last-wrong fields.
 */
#include "drill/mistakebook.h"

#include "store/paper.h"

#include <algorithm>

void MistakeBook::add(const JudgedQuestion& answer, bool practice, const QDateTime& when, const QString& grade,
                      const QString& paper)
{
    // A question with no mark had no answer to judge against: no pupil can get it right.
    if (!answer.isRight() && !answer.isWrong())
        return;
    const QString key = QuestionKey(answer.question, answer.answer, answer.type);
    auto found = index_.constFind(key);
    if (found == index_.constEnd()) {
        if (answer.isRight())
            return;  // right before it was ever wrong: not a mistake
        // index_ records the position the new entry will take in entries_. entries_ only grows, so
        // stored positions stay valid.
        found = index_.insert(key, entries_.size());
        MistakeEntry entry;
        entry.question = answer.question;
        entry.answer = answer.answer;
        entry.type = answer.type;
        entries_.append(entry);
    }
    MistakeEntry& entry = entries_[*found];
    if (answer.isWrong()) {
        ++entry.timesWrong;
        // A wrong answer in any test, practice or not, restarts the count toward leaving the book.
        entry.rightInPractice = 0;
        entry.lastWrong = when;
        entry.lastTyped = answer.typed;
        entry.lastTypedWhole = answer.typedWhole;
        entry.grade = grade;
        entry.paper = paper;
    } else if (practice) {
        // A right answer outside practice leaves the entry unchanged.
        ++entry.rightInPractice;
    }
}

QList<MistakeEntry> MistakeBook::openEntries() const
{
    QList<MistakeEntry> open;
    for (const MistakeEntry& entry : entries_) {
        if (entry.rightInPractice < kRightInPracticeToLeave) {
            open.append(entry);
            // Diagnosed once per open question, not for every wrong answer fed in.
            open.last().lastCause = DiagnoseMistake(
                {entry.question, entry.answer, entry.type, entry.lastTyped, entry.lastTypedWhole});
        }
    }
    // stable_sort keeps the order of first appearance among entries with the same lastWrong time.
    std::stable_sort(open.begin(), open.end(),
                     [](const MistakeEntry& a, const MistakeEntry& b) { return a.lastWrong > b.lastWrong; });
    return open;
}

QList<QuestionItem> MistakeBookItems(const QList<MistakeEntry>& entries)
{
    QList<QuestionItem> items;
    for (const MistakeEntry& e : entries)
        items.append({int(items.size()) + 1, e.question, e.answer, e.type});
    return items;
}
