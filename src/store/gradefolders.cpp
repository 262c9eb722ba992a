#include "store/gradefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// rename() silently replaces an existing file or empty folder; renameat2 with
// RENAME_NOREPLACE refuses atomically. Gives errno-style failure: 0 on success.
int renameNoReplace(const QString& from, const QString& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                    RENAME_NOREPLACE)
        == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    return ENOSYS;  // the file system cannot do it atomically; callers fall back
}
} // namespace

bool EntryExists(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

bool CreateGradeFolder(const QString& path)
{
    return ::mkdir(native(path).constData(), 0777) == 0;
}

bool RenameFolder(const QString& oldPath, const QString& newPath)
{
    const int rc = renameNoReplace(oldPath, newPath);
    if (rc != ENOSYS)
        return rc == 0;
    if (EntryExists(newPath))
        return false;
    return ::rename(native(oldPath).constData(), native(newPath).constData()) == 0;
}

bool DeleteFolderTree(const QString& path)
{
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
    if (EntryExists(to))
        return CopyResult::AlreadyExists;
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return CopyResult::Failed;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return CopyResult::Failed;

    // Write a temporary file beside the target, then link it in: link() refuses an
    // existing name, so a file that appeared meanwhile is never overwritten, and the
    // target never shows half-written.
    QTemporaryFile temp(QFileInfo(to).absolutePath() + QStringLiteral("/.zentaro-copy-XXXXXX"));
    if (!temp.open())
        return CopyResult::Failed;
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return CopyResult::Failed;
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    if (::link(native(temp.fileName()).constData(), native(to).constData()) == 0)
        return CopyResult::Copied;  // the temporary name is removed by QTemporaryFile
    if (errno == EEXIST)
        return CopyResult::AlreadyExists;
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
    const int rc = renameNoReplace(from, to);
    if (rc != ENOSYS)
        return rc == 0;
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return ::unlink(native(from).constData()) == 0;
    if (errno == EEXIST || EntryExists(to))
        return false;
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool DeletePaperFile(const QString& path)
{
    if (::unlink(native(path).constData()) == 0)
        return true;
    return errno == ENOENT;
}

QString RenameTarget(const QString& oldPath, const QString& resolved, const QString& newName)
{
    if (resolved != oldPath)
        return resolved;
    return QFileInfo(oldPath).path() + QLatin1Char('/') + newName;
}
