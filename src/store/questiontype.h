#pragma once
#include <QString>
#include <optional>

// The question types, by their value in a paper file (the question's "Tixing").
enum class QuestionType { General = 0, Fraction = 1, LetterEquation = 2 };

// A stored type as a whole number, the one way every reader of a paper takes it: decimal
// digits with an optional sign, ASCII blanks around them allowed; nullopt for anything
// else ("", "x", "1.0", and digits with a full-width space or other non-ASCII blank around
// them, which are text, not blanks). Numbers other than 0, 1 and 2 are valid types too:
// they are shown and judged like a general question.
std::optional<int> ParseQuestionType(const QString& stored);

// Whether a stored type is the fraction-line question, the only type the test room, the
// review and the printed sheet treat apart.
bool IsFractionType(const QString& stored);
bool IsFractionType(int type);
