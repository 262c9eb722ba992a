#pragma once
#include "drill/drill_random.h"
#include "drill/question_model.h"
#include "store/paper.h"
#include "store/paperwriter.h"

#include <QList>
#include <optional>

// Variant papers ("变式卷"): from an existing paper, a new one whose every question keeps
// its shape with new numbers and a recomputed answer. The shape is the question type,
// the signs and brackets, where the blank or the letter stands, how many digits each
// number has before and after the point (a 0 stays 0, and so does a whole 1 of a
// general question, since ×1 and ÷1 are what such a question is about), the carrying
// and borrowing of every column, whether each step comes out whole, and for fractions which terms are
// whole, proper or mixed, which share a denominator, and whether the answer is whole,
// below 1 or a mixed number. Questions the program cannot read (see ReadQuestion), and
// those whose shape no other numbers fit, are copied unchanged.

struct VariantPaper {
    QList<NewQuestion> questions;  // in the order of the paper
    QList<int> unchanged;          // numbers (from 1) of the questions copied as they were
};

// A question whose type is not a whole number is copied with type 0.
VariantPaper MakeVariantPaper(const QList<QuestionItem>& items, quint64 seed);

// What the window says of a variant paper: how many questions, and which were copied.
QString VariantSummaryText(const VariantPaper& paper);

// The shape a variant keeps, so that tests and callers can compare two questions.
struct QuestionShape {
    QuestionType type = QuestionType::General;
    QList<int> layout;  // signs, brackets, blank, form: everything but the numbers
    QList<int> digits;  // per number: whole digits, places, and whether it is 0
    QList<int> working; // carry masks, whole-ness of steps, answer kind, shared denominators
    bool operator==(const QuestionShape&) const = default;
};
std::optional<QuestionShape> ShapeOf(const Question& q);

// A question of the same shape with other numbers, not one of `taken` (keys of
// questions the new paper must not repeat); nullopt when none was found.
std::optional<Question> VaryQuestion(const Question& original, DrillRandom& random, const QuestionKeySet& taken);
