#pragma once
#include "drill/generator_rules.h"
#include "store/paperwriter.h"

#include <QList>
#include <QString>

// The question generator ("自动出题"): makes the questions of a paper from its sections.
// Every question keeps its section's rules, no question comes twice in a paper (a＋b and
// b＋a are the same question), and every answer is computed from the numbers in the
// form the test room judges right. The same sections and seed make the same paper.

struct GeneratedQuestion {
    QString question;  // as stored in a paper
    QString answer;    // as stored in a paper
    QuestionType type = QuestionType::General;
    int section = 0;   // index of the section it was made for
};

struct GeneratedPaper {
    QList<GeneratedQuestion> questions;  // section by section; empty when refused
    QString refusal;                     // why the sections cannot be made; empty on success
    quint64 seed = 0;
    bool ok() const { return refusal.isEmpty(); }
};

GeneratedPaper GeneratePaper(const QList<Section>& sections, quint64 seed);

// A seed for a new paper, short enough to write down: 1 to 999,999,999.
quint64 NewSeed();

// The questions as the paper writer takes them.
QList<NewQuestion> PaperQuestions(const QList<GeneratedQuestion>& questions);

// A question or an answer on one line, for lists and the command line: a drawn fraction
// as "1/5＋2/5＝", a fraction answer as "3/5" or "1又2/5"; other texts with their line
// breaks turned into spaces.
QString OneLineQuestion(const QString& question, QuestionType type);
QString OneLineAnswer(const QString& answer, QuestionType type);
