#pragma once
#include <QList>
#include <QString>

// Writing many questions into a paper at once (the question generator's "添加到试卷" and
// "保存为新试卷", and the command line): one save for all of them, so a paper never
// holds half a batch.

// The template new papers are made from: Data\self\basicSJ.tpz below the program folder.
QString PaperTemplatePath();

struct NewQuestion {
    QString question;
    QString answer;
    int type = 0;
};

// Appends the questions after the last one of the paper at `path` and saves it once,
// crash-safe. Gives the empty text on success, otherwise why it failed (the file is then
// as it was).
QString AppendToPaper(const QString& path, const QList<NewQuestion>& questions);

// Makes a new paper at `path` from the template, holding the questions. Refuses when
// anything already stands at `path`. The paper is written under a hidden name beside it
// and only then given its name, so it appears whole or not at all. Gives the empty text
// on success, otherwise why it failed.
QString CreatePaperWith(const QString& templatePath, const QString& path, const QList<NewQuestion>& questions);
