#include "store/gradefolders.h"

#include "store/atomicwrite.h"
#include "store/errorreason.h"
#include "store/names.h"
#include "store/paper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

// Every path here comes from GradeFolder or PaperPath, which give the empty text for a
// name that would lead outside its folder; an empty path is refused, never taken for
// the working folder.

namespace {
// A failure, with its reason noted where the caller asked for one.
bool Failed(QString* why, const QString& systemText, int code)
{
    if (why)
        *why = FailureReason(systemText, code);
    return false;
}

bool Failed(QString* why, int code)
{
    return Failed(why, QString(), code);
}

// The file operations below the store leave errno at the system's refusal.
bool NoPath(QString* why)
{
    return Failed(why, ENOENT);
}
} // namespace

bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && (info.exists() || info.isSymLink() || info.isJunction());
}

bool CreateGradeFolder(const QString& path, QString* why)
{
    if (path.isEmpty())
        return NoPath(why);
    errno = 0;
    return QDir().mkdir(path) || Failed(why, errno);
}

bool RenameFolder(const QString& oldPath, const QString& newPath, QString* why)
{
    if (oldPath.isEmpty() || newPath.isEmpty())
        return NoPath(why);
    switch (RenameNoReplace(oldPath, newPath)) {
    case NoReplace::Done:
        return true;
    case NoReplace::Exists:
        return Failed(why, EEXIST);
    case NoReplace::Failed:
        return Failed(why, errno);
    case NoReplace::Unsupported:
        break;
    }
    if (EntryExists(newPath))
        return Failed(why, EEXIST);
    errno = 0;
    return QDir().rename(oldPath, newPath) || Failed(why, errno);
}

bool DeleteFolderTree(const QString& path, QString* why)
{
    if (path.isEmpty())
        return NoPath(why);
    const QFileInfo info(path);
    if (info.isSymLink()) {
        QFile link(path);
        return link.remove() || !EntryExists(path) || Failed(why, link.errorString(), errno);
    }
    if (!info.isDir())
        return !EntryExists(path);
    // removeRecursively removes links inside as links and never descends through them.
    // It says nothing of why; errno holds the last refusal.
    errno = 0;
    return QDir(path).removeRecursively() || Failed(why, errno);
}

CopyResult CopyFileNoReplace(const QString& from, const QString& to, QString* why)
{
    auto failed = [why](const QString& text, int code) {
        Failed(why, text, code);
        return CopyResult::Failed;
    };
    if (to.isEmpty())
        return failed(QString(), ENOENT);
    if (EntryExists(to))
        return CopyResult::AlreadyExists;
    QFile source(from);
    const QString refused = OpenForReading(source, kMaxPaperBytes);
    if (!refused.isEmpty()) {
        if (why)
            *why = refused;  // already worded for the user
        return CopyResult::Failed;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return failed(source.errorString(), errno);

    // Write a temporary file beside the target, then link it in: a link refuses an
    // existing name, so a file that appeared meanwhile is never overwritten, and the
    // target never shows half-written.
    QTemporaryFile temp(QFileInfo(to).absolutePath() + QStringLiteral("/.zentaro-copy-XXXXXX"));
    if (!temp.open())
        return failed(temp.errorString(), errno);
    if (temp.write(bytes) != bytes.size() || !temp.flush()) {
        const int code = errno;
        return failed(temp.errorString(), code);
    }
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
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const int code = errno;
        return EntryExists(to) ? CopyResult::AlreadyExists : failed(target.errorString(), code);
    }
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        const int code = errno;
        const QString text = target.errorString();
        target.close();
        target.remove();
        return failed(text, code);
    }
    return CopyResult::Copied;
}

bool MoveFileNoReplace(const QString& from, const QString& to, QString* why)
{
    if (from.isEmpty() || to.isEmpty())
        return NoPath(why);
    switch (RenameNoReplace(from, to)) {
    case NoReplace::Done:
        return true;
    case NoReplace::Exists:
        return Failed(why, EEXIST);
    case NoReplace::Failed:
        return Failed(why, errno);
    case NoReplace::Unsupported:
        break;
    }
    switch (LinkNoReplace(from, to)) {
    case NoReplace::Done: {
        QFile old(from);
        return old.remove() || Failed(why, old.errorString(), errno);
    }
    case NoReplace::Exists:
        return Failed(why, EEXIST);
    case NoReplace::Failed:
    case NoReplace::Unsupported:
        break;
    }
    if (EntryExists(to))
        return Failed(why, EEXIST);
    QFile file(from);
    return file.rename(to) || Failed(why, file.errorString(), errno);
}

bool DeletePaperFile(const QString& path, QString* why)
{
    if (path.isEmpty())
        return NoPath(why);
    // QFile::remove takes a link away as a link, never its target.
    QFile file(path);
    return file.remove() || !EntryExists(path) || Failed(why, file.errorString(), errno);
}

QString RenameTarget(const QString& oldPath, const QString& resolved, const QString& newName)
{
    if (resolved != oldPath)
        return resolved;
    return PathInFolder(QFileInfo(oldPath).path(), newName);
}
