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
    // Under the title on the first page, a line of its own ("姓名＿＿ …"); empty: none.
    QString headerLine;
    // The questions flow down 1 to 4 columns side by side.
    int columns = 1;
};

// "《" + grade + "》——" + paper + "试卷".
QString SheetTitle(const QString& grade, const QString& paper);

// Each question becomes "<n>:  " followed by its text; the lines of a question become
// paragraphs of their own. A fraction-line question starts on the line after its
// number, so its numerator, bar and denominator stay one under the other.
QStringList SheetParagraphs(const QList<QuestionItem>& rows);

QuestionSheet BuildQuestionSheet(const QString& grade, const QString& paper,
                                 const QList<QuestionItem>& rows);

// What a printed sheet may have beyond the plain questions. With everything off the
// sheet is the plain one of BuildQuestionSheet.
inline constexpr int kMaxSheetColumns = 4;
inline constexpr int kMaxSheetVersions = 6;  // A卷 to F卷
struct SheetOptions {
    bool answerPage = false;  // after the questions of each version, a page of answers
    int columns = 1;          // 1 to kMaxSheetColumns, for the questions and the answers
    bool nameLine = false;    // 姓名＿＿ 日期＿＿ 得分＿＿ under the title
    int versions = 1;         // 1 to kMaxSheetVersions papers, each in its own order
    quint64 seed = 0;         // the orders of B卷 and after
    bool operator==(const SheetOptions&) const = default;
};

// "姓名＿＿＿＿  日期＿＿＿＿  得分＿＿＿＿"
QString NameLineText();
// "A卷" for 0, "B卷" for 1, …
QString VersionName(int index);

// The order of the questions (indexes into the paper) in version `index`: the paper's own
// for A卷; a shuffle for the others, differing from every earlier version's where the
// paper has enough questions for that.
QList<int> VersionOrder(int questionCount, int index, quint64 seed);

// The printed parts, in print order: for each version its questions, then (with
// answerPage) its answers, numbered as its questions are. Each part starts a new page.
QList<QuestionSheet> BuildSheetSet(const QString& grade, const QString& paper, const QList<QuestionItem>& rows,
                                   const SheetOptions& options);
