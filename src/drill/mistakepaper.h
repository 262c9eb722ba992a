#pragma once
#include <QDate>
#include <QList>
#include <QString>

struct QuestionItem;

// 保存为错题卷: a list of questions written as a paper of a grade, so the editor, the
// printed sheet and the start screen work on it like on any other paper.

// "错题卷 张三 2024-06-11" (未署名 for the empty name). Characters a file name cannot
// hold are left out of the pupil's name, and a long name is shortened.
QString MistakePaperName(const QString& pupil, const QDate& date);

struct PaperWriteOutcome {
    bool ok = false;
    QString paper;   // the name the paper was written under
    QString reason;  // why not, when !ok
};

// Writes `questions` as a new paper of `grade` named `name`, or "name（2）", "name（3）", …
// when that paper exists already (no paper is ever replaced). The paper starts as a copy
// of the template, as every new paper does, and appears whole or not at all.
PaperWriteOutcome WriteMistakePaper(const QString& grade, const QString& name, const QList<QuestionItem>& questions,
                                    const QString& templatePath);
