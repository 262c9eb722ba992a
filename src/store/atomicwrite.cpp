#include "store/atomicwrite.h"

#include "store/datapaths.h"
#include "store/errorreason.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString systemReason(int error)
{
    return FailureReason(error);
}

// Where the file at `path` is really read or written, or the empty text (with `why`)
// when the link rule refuses it: a link, or a path written inside the data folder, must
// really lie inside the data folder.
QString allowedLocation(const QString& path, QString* why)
{
    const QFileInfo entry(path);
    const bool link = entry.isSymLink() || entry.isJunction();
    if (!link && !PathIsBelow(path, DataFolder()))
        return path;
    if (link && entry.canonicalFilePath().isEmpty()) {
        *why = QStringLiteral("“%1”是一个链接，它指向的文件不存在").arg(path);
        return {};
    }
    if (!RealPathIsBelow(path, DataFolder())) {
        *why = QStringLiteral("“%1”指向数据文件夹以外的位置，为了安全不能读写").arg(path);
        return {};
    }
    return link ? entry.canonicalFilePath() : path;
}

// After the rename the folder entry itself must reach the disk, or a crash can bring
// back the old name. (Windows: the rename's MOVEFILE_WRITE_THROUGH covers it.)
void syncFolder(const QString& folder)
{
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The new file takes over the old one's owner, group and permission bits. Changing the
// owner works only for root (and the group only for its members); a failure there is no
// reason to give up the save. Windows: ReplaceFileW keeps the replaced file's attributes
// and security descriptor by itself.
void keepPermissions(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    ::fchmod(fd, old.st_mode & 0777);
}
} // namespace

QString WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return QStringLiteral("没有文件名");
    QString why;
    const QString target = allowedLocation(path, &why);
    if (target.isEmpty())
        return why;

    // stat follows links; allowedLocation has let through only links that stay inside.
    struct stat old {};
    const bool replacing = ::stat(native(target).constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return systemReason(errno);
    if (replacing) {
        if (S_ISDIR(old.st_mode))
            return QStringLiteral("该位置是一个文件夹");
        if (!S_ISREG(old.st_mode))
            return QStringLiteral("“%1”不是普通文件").arg(path);
        // The rename would replace a write-protected file without asking: the user's
        // "read-only" must hold. (Windows: FILE_ATTRIBUTE_READONLY from GetFileAttributesW,
        // which ReplaceFileW would otherwise refuse with ERROR_ACCESS_DENIED anyway.)
        if (::faccessat(AT_FDCWD, native(target).constData(), W_OK, AT_EACCESS) != 0)
            return systemReason(errno);
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("文件夹“%1”不存在").arg(folder);

    // A short name of its own, so that even a file whose name uses up the length the file
    // system allows has room for its temporary beside it. Its name never ends in a data
    // file's extension, so a leftover from a crash is never taken for a paper.
    QTemporaryFile temp(folder + QStringLiteral("/.zentaro-XXXXXX.tmp"));
    if (!temp.open())
        return FailureReason(temp.errorString(), errno);
    // write() only fills Qt's buffer; the disk's answer comes with flush(). A write cut
    // short by a full disk leaves Qt's text at "Unknown error": errno tells why.
    if (temp.write(bytes) != bytes.size() || !temp.flush()) {
        const int code = errno;
        return FailureReason(temp.errorString(), code);
    }
    if (replacing)
        keepPermissions(temp.handle(), old);
    else
        ::fchmod(temp.handle(), 0644);
    // Windows: FlushFileBuffers.
    if (::fsync(temp.handle()) != 0)
        return systemReason(errno);

    const QString tempName = temp.fileName();
    temp.setAutoRemove(false);
    temp.close();
    // Windows: ReplaceFileW over an existing file, MoveFileExW with MOVEFILE_REPLACE_EXISTING
    // and MOVEFILE_WRITE_THROUGH for a new one.
    if (::rename(native(tempName).constData(), native(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(tempName);
        return systemReason(error);
    }
    syncFolder(folder);
    return {};
}

QString OpenForReading(QFile& file, qint64 maxBytes)
{
    const QString path = file.fileName();
    if (path.isEmpty())
        return QStringLiteral("没有文件名");
    QString why;
    if (allowedLocation(path, &why).isEmpty())
        return why;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, forever.
    // (Windows: CreateFileW never waits; GetFileType must say FILE_TYPE_DISK.)
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return systemReason(errno);
    struct stat st {};
    QString refusal;
    if (::fstat(fd, &st) != 0)
        refusal = systemReason(errno);
    else if (S_ISDIR(st.st_mode))
        refusal = QStringLiteral("该位置是一个文件夹");
    else if (!S_ISREG(st.st_mode))
        refusal = QStringLiteral("“%1”不是普通文件").arg(path);
    else if (maxBytes >= 0 && st.st_size > maxBytes)
        refusal = QStringLiteral("文件太大（%1 字节，最多 %2 字节）").arg(qint64(st.st_size)).arg(maxBytes);
    if (!refusal.isEmpty()) {
        ::close(fd);
        return refusal;
    }
    // A regular file never blocks; reads go on in the usual mode.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return {};
}

NoReplace RenameNoReplace(const QString& from, const QString& to)
{
    // rename() silently replaces an existing file or empty folder; renameat2 with
    // RENAME_NOREPLACE refuses atomically. (Windows: MoveFileExW without
    // MOVEFILE_REPLACE_EXISTING does the same.)
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE)
        == 0)
        return NoReplace::Done;
    if (errno == EEXIST || errno == ENOTEMPTY)
        return NoReplace::Exists;
    if (errno != EINVAL && errno != ENOSYS)
        return NoReplace::Failed;
#endif
    return NoReplace::Unsupported;
}

NoReplace LinkNoReplace(const QString& from, const QString& to)
{
    // Windows: CreateHardLinkW, which also refuses an existing name.
    if (::link(native(from).constData(), native(to).constData()) == 0)
        return NoReplace::Done;
    if (errno == EEXIST)
        return NoReplace::Exists;
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV)
        return NoReplace::Unsupported;
    return NoReplace::Failed;
}
