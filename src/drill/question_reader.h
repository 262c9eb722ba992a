#pragma once
#include "drill/question_model.h"

#include <QString>
#include <optional>

// Reads a stored question back into numbers, for making a variant of it. Only the forms
// the program makes itself are read, and only when the stored answer is the question's
// own (same value), so that a new answer computed for new numbers means what the old one
// meant:
// - type 0: two or three numbers (whole or decimal) with ＋ － × ÷, at most one pair of
//   brackets around two of three numbers, then "＝" (optionally an empty answer bracket
//   after it) or nothing; or a missing-operand question with one blank （ ）, ( ) or □ and
//   the result after "＝";
// - type 1: the drawn form of drill/fraction_question.h with two or three terms of whole
//   numbers, fractions and mixed numbers, nothing after "＝";
// - type 2: x＋b＝c, b＋x＝c, x－b＝c, b－x＝c, ax＝c, x÷a＝c, ax＋b＝c, ax－b＝c with whole
//   numbers, any one ASCII letter, and a whole-number solution.
// Anything else gives nullopt.
std::optional<Question> ReadQuestion(const QString& question, const QString& answer, int type);

// A number as typed: digits with at most one decimal point between digits. With
// `strict`, a leading zero ("07") or a trailing zero after the point ("2.50") is refused,
// so the number writes back as it stood.
std::optional<Decimal> ParseDecimal(QStringView text, bool strict);
