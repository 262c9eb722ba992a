#include "store/gradefolders.h"

#include "store/atomicwrite.h"
#include "store/names.h"
#include "store/paper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

// Every path here comes from GradeFolder or PaperPath, which give the empty text for a
// name that would lead outside its folder; an empty path is refused, never taken for
// the working folder.

bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink() || info.isJunction());
}

bool CreateGradeFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkdir(path);
}

bool RenameFolder(const QString& oldPath, const QString& newPath)
{
    if (oldPath.isEmpty() || newPath.isEmpty())
        return false;
    const NoReplace result = RenameNoReplace(oldPath, newPath);
    if (result != NoReplace::Unsupported)
        return result == NoReplace::Done;
    if (EntryExists(newPath))
        return false;
    return QDir().rename(oldPath, newPath);
}

bool DeleteFolderTree(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path) || !EntryExists(path);
    if (!info.isDir())
        return !EntryExists(path);
    // removeRecursively removes links inside as links and never descends through them.
    return QDir(path).removeRecursively();
}

CopyResult CopyFileNoReplace(const QString& from, const QString& to)
{
    if (to.isEmpty())
        return CopyResult::Failed;
    if (EntryExists(to))
        return CopyResult::AlreadyExists;
    QFile source(from);
    if (!OpenForReading(source, kMaxPaperBytes).isEmpty())
        return CopyResult::Failed;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return CopyResult::Failed;

    // Write a temporary file beside the target, then link it in: a link refuses an
    // existing name, so a file that appeared meanwhile is never overwritten, and the
    // target never shows half-written.
    QTemporaryFile temp(QFileInfo(to).absolutePath() + QStringLiteral("/.zentaro-copy-XXXXXX"));
    if (!temp.open())
        return CopyResult::Failed;
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return CopyResult::Failed;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    switch (LinkNoReplace(temp.fileName(), to)) {
    case NoReplace::Done:
        return CopyResult::Copied;  // the temporary name is removed by QTemporaryFile
    case NoReplace::Exists:
        return CopyResult::AlreadyExists;
    case NoReplace::Failed:
    case NoReplace::Unsupported:
        break;
    }
    // No hard links on this file system: create the target exclusively instead.
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return EntryExists(to) ? CopyResult::AlreadyExists : CopyResult::Failed;
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        target.close();
        target.remove();
        return CopyResult::Failed;
    }
    return CopyResult::Copied;
}

bool MoveFileNoReplace(const QString& from, const QString& to)
{
    if (from.isEmpty() || to.isEmpty())
        return false;
    const NoReplace renamed = RenameNoReplace(from, to);
    if (renamed != NoReplace::Unsupported)
        return renamed == NoReplace::Done;
    switch (LinkNoReplace(from, to)) {
    case NoReplace::Done:
        return QFile::remove(from);
    case NoReplace::Exists:
        return false;
    case NoReplace::Failed:
    case NoReplace::Unsupported:
        break;
    }
    if (EntryExists(to))
        return false;
    return QFile::rename(from, to);
}

bool DeletePaperFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // QFile::remove takes a link away as a link, never its target.
    return QFile::remove(path) || !EntryExists(path);
}

QString RenameTarget(const QString& oldPath, const QString& resolved, const QString& newName)
{
    if (resolved != oldPath)
        return resolved;
    return PathInFolder(QFileInfo(oldPath).path(), newName);
}
