/*
 * Builds the plain records the results history keeps, and the helpers around them: pupil name
 * forms, a question's identity key, a fingerprint of a paper, time-limit conversion and the list
 * of questions for a retry. QuestionKey is the one notion of sameness here. The paper hash and the
 * retry list both rest on it, so two questions match only when question, answer and type all do.
 */
#include "drill/testrecord.h"

#include "drill/course.h"
#include "drill/judge.h"
#include "drill/timelimits.h"
#include "store/paper.h"
#include "text/lines.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

namespace {
constexpr int kTicksPerMinute = 600;
constexpr int kSecondsPerMinute = 60;
// Separators that never stand in a question text of their own accord.
constexpr char16_t kFieldSeparator = 0x1F;
constexpr char16_t kItemSeparator = 0x1E;
} // namespace

bool JudgedQuestion::isRight() const
{
    return mark == kMarkRight;
}

bool JudgedQuestion::isWrong() const
{
    return mark == kMarkWrong;
}

MistakeCause JudgedQuestion::cause() const
{
    // Right and unjudged answers never reach the diagnosis.
    if (!isWrong())
        return MistakeCause::None;
    return DiagnoseMistake({question, answer, type, typed, typedWhole});
}

JudgedQuestion JudgedFromRow(const QuestionRow& row, const QString& typedWhole, qint64 milliseconds)
{
    JudgedQuestion q;
    q.number = row.number.toInt();
    q.question = row.question;
    q.answer = row.answer;
    q.type = row.type;
    q.typed = row.typed;
    // Only a fraction question has a whole-number box.
    if (IsFractionType(row.type))
        q.typedWhole = TrimBlanks(typedWhole);
    q.mark = row.mark;
    q.milliseconds = milliseconds;
    return q;
}

int TestRecord::right() const
{
    return int(std::count_if(questions.begin(), questions.end(),
                             [](const JudgedQuestion& q) { return q.isRight(); }));
}

QString UnnamedPupil()
{
    return QStringLiteral("未署名");
}

QString CleanPupilName(const QString& typed)
{
    const QString name = TrimBlanks(typed);
    // Blanks are trimmed first, so " 未署名 " also stores as the empty name, and PupilDisplayName
    // shows that as 未署名 again.
    return name == UnnamedPupil() ? QString() : name;
}

QString PupilDisplayName(const QString& stored)
{
    return stored.isEmpty() ? UnnamedPupil() : stored;
}

QString QuestionKey(const QString& question, const QString& answer, const QString& type)
{
    // The separator keeps the fields apart: ("12", "3") and ("1", "23") would otherwise give the
    // same key.
    return question + QChar(kFieldSeparator) + answer + QChar(kFieldSeparator) + type;
}

QString PaperContentHash(const QList<QuestionItem>& items)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QuestionItem& item : items) {
        hash.addData(QuestionKey(item.question, item.answer, item.type).toUtf8());
        // Ending each item with its own separator makes the item boundaries part of the hash.
        hash.addData(QString(QChar(kItemSeparator)).toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

int TimeLimitSeconds(int timeLimitIndex)
{
    // Ticks round up to whole minutes: 1190 gives (1190 + 599) / 600 = 2, so 120 seconds; 600
    // gives 60.
    const std::optional<int> ticks = CountdownTicks(timeLimitIndex);
    if (!ticks)
        return 0;
    // The countdowns above one minute stop ten ticks short of the minute.
    return (*ticks + kTicksPerMinute - 1) / kTicksPerMinute * kSecondsPerMinute;
}

QString TimeLimitText(int seconds)
{
    if (seconds <= 0)
        return TimeLimitItems().at(kNoTimeLimitIndex);
    // 90 gives "90秒", 120 gives "2分钟".
    if (seconds % kSecondsPerMinute == 0)
        return QStringLiteral("%1分钟").arg(seconds / kSecondsPerMinute);
    return QStringLiteral("%1秒").arg(seconds);
}

QList<QuestionItem> WrongQuestionItems(const QList<JudgedQuestion>& questions)
{
    QList<QuestionItem> items;
    QSet<QString> seen;
    for (const JudgedQuestion& q : questions) {
        if (!q.isWrong())
            continue;
        const QString key = QuestionKey(q.question, q.answer, q.type);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Numbers come from the list's own size, so they run 1, 2, 3 without gaps where right
        // answers or duplicates were skipped.
        items.append({int(items.size()) + 1, q.question, q.answer, q.type});
    }
    return items;
}
