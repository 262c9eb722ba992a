#pragma once
// What the crash-safety child writes, generation by generation, and how the test tells
// the generations apart. Every generation has a different length from the one before,
// so a truncated or mixed file cannot pass for either.
#include "store/paper.h"

#include <QString>

namespace crashsafe {

inline constexpr int kQuestions = 120;
inline constexpr char kPaperMode[] = "paper";
inline constexpr char kSettingsMode[] = "settings";
inline const QString kCounterSection = QStringLiteral("AppSet");
inline const QString kCounterKey = QStringLiteral("Counter");

inline QString QuestionText(int generation, int number)
{
    return QStringLiteral("第%1代第%2题：%3＋%2＝").arg(generation).arg(number).arg(generation % 97)
           + QString(generation % 2 ? 30 : 1, QChar(u'（'));
}

inline QString AnswerText(int generation)
{
    return QString::number(generation);
}

inline QString CounterValue(int generation)
{
    return QString::number(generation) + QLatin1Char(' ')
           + QString(generation % 2 ? 400 : 3, QLatin1Char('x'));
}

// The generation every question of the paper carries, or -1 when the questions are not
// all of one complete generation.
inline int PaperGeneration(const PaperListing& listing)
{
    if (!listing.complete || listing.items.size() != kQuestions)
        return -1;
    bool ok = false;
    const int generation = listing.items.first().answer.toInt(&ok);
    if (!ok)
        return -1;
    for (const QuestionItem& item : listing.items) {
        if (item.answer != AnswerText(generation) || item.question != QuestionText(generation, item.number)
            || item.type != QLatin1String("0"))
            return -1;
    }
    return generation;
}

// The generation of a counter value, or -1.
inline int CounterGeneration(const QString& value)
{
    bool ok = false;
    const int generation = value.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && value == CounterValue(generation) ? generation : -1;
}

} // namespace crashsafe
