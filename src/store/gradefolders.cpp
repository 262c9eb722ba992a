#include "store/gradefolders.h"

#include "store/errorreason.h"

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
} // namespace

bool EntryExists(const QString& path)
{
    struct stat st;
    return ::lstat(native(path).constData(), &st) == 0;
}

bool CreateGradeFolder(const QString& path, QString* why)
{
    return ::mkdir(native(path).constData(), 0777) == 0 || Failed(why, errno);
}

bool RenameFolder(const QString& oldPath, const QString& newPath, QString* why)
{
    const int rc = renameNoReplace(oldPath, newPath);
    if (rc != ENOSYS)
        return rc == 0 || Failed(why, rc);
    if (EntryExists(newPath))
        return Failed(why, EEXIST);
    return ::rename(native(oldPath).constData(), native(newPath).constData()) == 0 || Failed(why, errno);
}

bool DeleteFolderTree(const QString& path, QString* why)
{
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
    if (EntryExists(to))
        return CopyResult::AlreadyExists;
    auto failed = [why](const QString& text, int code) {
        Failed(why, text, code);
        return CopyResult::Failed;
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return failed(source.errorString(), errno);
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return failed(source.errorString(), errno);

    // Write a temporary file beside the target, then link it in: link() refuses an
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
    if (::link(native(temp.fileName()).constData(), native(to).constData()) == 0)
        return CopyResult::Copied;  // the temporary name is removed by QTemporaryFile
    if (errno == EEXIST)
        return CopyResult::AlreadyExists;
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
    const int rc = renameNoReplace(from, to);
    if (rc != ENOSYS)
        return rc == 0 || Failed(why, rc);
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return ::unlink(native(from).constData()) == 0 || Failed(why, errno);
    if (errno == EEXIST || EntryExists(to))
        return Failed(why, EEXIST);
    return ::rename(native(from).constData(), native(to).constData()) == 0 || Failed(why, errno);
}

bool DeletePaperFile(const QString& path, QString* why)
{
    if (::unlink(native(path).constData()) == 0)
        return true;
    return errno == ENOENT || Failed(why, errno);
}

QString RenameTarget(const QString& oldPath, const QString& resolved, const QString& newName)
{
    if (resolved != oldPath)
        return resolved;
    return QFileInfo(oldPath).path() + QLatin1Char('/') + newName;
}
