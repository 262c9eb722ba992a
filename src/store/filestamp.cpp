#include "store/filestamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {
// File systems keep modification times as coarse as 2 seconds: a write that lands in the
// same tick as the one read keeps the time. Only a time this much older than the read
// proves the file unchanged by itself.
constexpr qint64 kCoarsestClockMs = 2000;

// Telling a changed file from the loaded one needs no protection against forgery, only
// speed: SHA-1 hashes a paper of 10,000 questions in under 2 ms.
QByteArray Hash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}
} // namespace

FileStamp::FileStamp(const QDateTime& modifiedBeforeRead, const QByteArray& bytes)
    : size_(bytes.size())
    , modified_(modifiedBeforeRead)
    , hash_(Hash(bytes))
    , settled_(modifiedBeforeRead.isValid()
               && modifiedBeforeRead.msecsTo(QDateTime::currentDateTimeUtc()) > kCoarsestClockMs)
{
}

QDateTime FileStamp::ModificationTime(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

FileStamp::OnDisk FileStamp::check(const QString& path) const
{
    if (!isKnown())
        return OnDisk::Unchanged;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return OnDisk::Gone;
    if (info.size() != size_)
        return OnDisk::Changed;
    if (settled_ && info.lastModified() == modified_)
        return OnDisk::Unchanged;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OnDisk::Changed;  // it cannot even be read: not the file that was loaded
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return OnDisk::Changed;
    return hash.result() == hash_ ? OnDisk::Unchanged : OnDisk::Changed;
}
