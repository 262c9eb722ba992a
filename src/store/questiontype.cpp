/*
 * Parses a stored question type as a base-10 whole number and tests it for the fraction type; an
 * unparsable text is never a fraction.
 */
#include "store/questiontype.h"

std::optional<int> ParseQuestionType(const QString& stored)
{
    bool ok = false;
    const int value = stored.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool IsFractionType(int type)
{
    return type == int(QuestionType::Fraction);
}

bool IsFractionType(const QString& stored)
{
    const std::optional<int> type = ParseQuestionType(stored);
    return type && IsFractionType(*type);
}
