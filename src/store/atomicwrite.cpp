#include "store/atomicwrite.h"

#include "store/errorreason.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
bool syncHandle(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

// After the rename the folder entry itself must reach the disk, or a crash can bring
// back the old name.
void syncFolder(const QString& folder)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}
} // namespace

QString WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    info = QFileInfo(target);
    if (info.isDir())
        return QStringLiteral("该位置是一个文件夹");
    const QString folder = info.absolutePath();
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
    if (!syncHandle(temp.handle()))
        return FailureReason(errno);
    const QFile::Permissions permissions = info.exists()
        ? info.permissions()
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    temp.setPermissions(permissions);

    const QString tempName = temp.fileName();
    temp.setAutoRemove(false);
    temp.close();
    std::error_code error;
    std::filesystem::rename(fsPath(tempName), fsPath(target), error);
    if (error) {
        QFile::remove(tempName);
        return FailureReason(QString::fromLocal8Bit(error.message().c_str()), error.value());
    }
    syncFolder(folder);
    return {};
}
