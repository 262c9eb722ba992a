/*
 * Writes batches of questions into paper files through PaperDocument, with one save per batch.
 * AppendToPaper loads an existing paper and fills it in place. CreatePaperWith copies the template
 * to a hidden file beside the target, fills that file, and only then moves it to its name,
 * deleting the hidden file whenever a step fails. Each returns empty text on success, otherwise a
 * message.
 */
#include "store/paperwriter.h"

#include "store/datapaths.h"
#include "store/gradefolders.h"
#include "store/paper.h"

#include <QFileInfo>

namespace {

QString Fill(PaperDocument& doc, const QList<NewQuestion>& questions)
{
    for (const NewQuestion& q : questions)
        doc.append(q.question, q.answer, q.type);
    // Every question is appended in memory first, so a failed save writes none of them.
    return doc.save() ? QString() : doc.errorString();
}

} // namespace

QString PaperTemplatePath()
{
    return dataPath(QStringLiteral("Data\\self\\basicSJ.tpz"));
}

QString AppendToPaper(const QString& path, const QList<NewQuestion>& questions)
{
    PaperDocument doc;
    if (!doc.load(path))
        return doc.errorString();
    return Fill(doc, questions);
}

QString CreatePaperWith(const QString& templatePath, const QString& path, const QList<NewQuestion>& questions)
{
    if (EntryExists(path))
        return QStringLiteral("已经有“%1”这个文件了，不能覆盖。").arg(QFileInfo(path).fileName());
    const QFileInfo target(path);
    // A dot in front keeps it out of the paper lists; it does not end in ".tpz" either.
    const QString hidden = target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".new");
    DeletePaperFile(hidden);  // left over from an earlier attempt that was cut short
    switch (CopyFileNoReplace(templatePath, hidden)) {
    case CopyResult::Copied: break;
    case CopyResult::AlreadyExists:
    case CopyResult::Failed:
        return QStringLiteral("无法创建试卷文件“%1”，请检查试卷模板和年级文件夹。").arg(target.fileName());
    }
    PaperDocument doc;
    QString why = doc.load(hidden) ? Fill(doc, questions) : doc.errorString();
    // The move never replaces anything, so a file that appeared at the path after the first check
    // is kept and reported as existing.
    if (why.isEmpty() && !MoveFileNoReplace(hidden, path))
        why = EntryExists(path) ? QStringLiteral("已经有“%1”这个文件了，不能覆盖。").arg(target.fileName())
                                : QStringLiteral("无法创建试卷文件“%1”。").arg(target.fileName());
    if (!why.isEmpty())
        DeletePaperFile(hidden);
    return why;
}
