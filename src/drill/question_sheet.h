#pragma once
#include "store/paper.h"

#include <QList>
#include <QString>
#include <QStringList>

// The printable test sheet of a paper: a title and the numbered questions, one
// paragraph per printed line, without answers.
struct QuestionSheet {
    QString title;
    QStringList paragraphs;
    // How many paragraphs each question has, in order: a question's paragraphs are kept
    // on one page (a fraction is never cut between its lines). Empty: each paragraph alone.
    QList<int> questionSizes;
};

// "《" + grade + "》——" + paper + "试卷".
QString SheetTitle(const QString& grade, const QString& paper);

// Each question becomes "<n>:  " followed by its text; the lines of a question become
// paragraphs of their own. A fraction-line question starts on the line after its
// number, so its numerator, bar and denominator stay one under the other.
QStringList SheetParagraphs(const QList<QuestionItem>& rows);

QuestionSheet BuildQuestionSheet(const QString& grade, const QString& paper,
                                 const QList<QuestionItem>& rows);
