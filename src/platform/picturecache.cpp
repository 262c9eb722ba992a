#include "platform/picturecache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The file handling below is POSIX (open/openat with O_NOFOLLOW, fdatasync, renameat). A
// Windows build would open with CreateFileW and FILE_FLAG_OPEN_REPARSE_POINT (and refuse a
// reparse point), flush with FlushFileBuffers and replace with MoveFileExW
// (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).

namespace {

constexpr char kMagic[8] = {'Z', 'T', 'P', 'I', 'C', 'S', '1', '\n'};
constexpr int kLargestSide = 16384;
constexpr qsizetype kLargestPath = 4096;

// A cache file: this header, the picture's path (UTF-8), the pixel rows. The numbers are
// in this machine's byte order: the files never leave it.
struct Header {
    char magic[8];
    quint32 headerBytes;  // this header and the path
    quint32 width;
    quint32 height;
    quint32 format;  // QImage::Format
    quint32 bytesPerLine;
    quint32 pathBytes;
    quint64 sourceSize;
    quint64 sourceSeconds;
    quint64 sourceNanoseconds;
    quint64 sourceChangeSeconds;
    quint64 sourceChangeNanoseconds;
    quint64 sourceInode;
    quint64 sourceDevice;
    quint64 checksum;  // of the header (this field zero) and the path
};
static_assert(sizeof(Header) == 96, "no padding: the header is written as it lies in memory");

quint64 Fnv1a(const char* data, size_t length, quint64 hash = 0xcbf29ce484222325ULL)
{
    for (size_t i = 0; i < length; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

quint64 ChecksumOf(Header header, const QByteArray& path)
{
    header.checksum = 0;
    return Fnv1a(path.constData(), size_t(path.size()),
                 Fnv1a(reinterpret_cast<const char*>(&header), sizeof header));
}

PictureCache::Stamp StampOf(const QString& picture)
{
    PictureCache::Stamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(picture).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.size = st.st_size;
    stamp.seconds = st.st_mtim.tv_sec;
    stamp.nanoseconds = st.st_mtim.tv_nsec;
    stamp.changeSeconds = st.st_ctim.tv_sec;
    stamp.changeNanoseconds = st.st_ctim.tv_nsec;
    stamp.inode = st.st_ino;
    stamp.device = st.st_dev;
    return stamp;
}

// Formats kept as they come: plain pixels without a colour table.
bool KeptAsItIs(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Invalid:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return false;
    default:
        return true;
    }
}

class Fd {
public:
    explicit Fd(int fd = -1)
        : fd_(fd)
    {
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool ReadFully(int fd, char* to, qint64 bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::read(fd, to, size_t(bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        bytes -= n;
    }
    return true;
}

bool WriteFully(int fd, const char* from, qint64 bytes)
{
    while (bytes > 0) {
        const ssize_t n = ::write(fd, from, size_t(bytes));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        from += n;
        bytes -= n;
    }
    return true;
}

// Our own folder, opened without following a link in its place.
Fd OpenFolder(const QString& folder)
{
    return Fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

QString FileName(const QString& picture, QSize size)
{
    const QByteArray key = QFileInfo(picture).absoluteFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("%1-%2x%3.pixels").arg(QString::fromLatin1(hash)).arg(size.width()).arg(size.height());
}

// The kept copy of `picture` at `size` made from the file `source`, or a null image.
QImage ReadCopy(const QString& folder, const QString& picture, const PictureCache::Stamp& source, QSize size)
{
    const Fd dir = OpenFolder(folder);
    if (!dir.valid())
        return {};
    // Non-blocking: a FIFO in the file's place must not hold the start-up up.
    const Fd fd(::openat(dir.get(), QFile::encodeName(FileName(picture, size)).constData(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return {};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return {};

    Header header{};
    if (!ReadFully(fd.get(), reinterpret_cast<char*>(&header), sizeof header))
        return {};
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.pathBytes > kLargestPath
        || header.headerBytes != sizeof header + header.pathBytes)
        return {};
    QByteArray path(qsizetype(header.pathBytes), Qt::Uninitialized);
    if (!ReadFully(fd.get(), path.data(), path.size()) || ChecksumOf(header, path) != header.checksum)
        return {};
    if (path != QFileInfo(picture).absoluteFilePath().toUtf8() || header.width != quint32(size.width())
        || header.height != quint32(size.height()) || qint64(header.sourceSize) != source.size
        || qint64(header.sourceSeconds) != source.seconds
        || qint64(header.sourceNanoseconds) != source.nanoseconds
        || qint64(header.sourceChangeSeconds) != source.changeSeconds
        || qint64(header.sourceChangeNanoseconds) != source.changeNanoseconds || header.sourceInode != source.inode
        || header.sourceDevice != source.device)
        return {};
    const auto format = static_cast<QImage::Format>(header.format);
    if (header.format >= QImage::NImageFormats || !KeptAsItIs(format))
        return {};
    QImage image(size, format);
    if (image.isNull() || quint32(image.bytesPerLine()) != header.bytesPerLine
        || st.st_size != qint64(header.headerBytes) + image.sizeInBytes())
        return {};
    if (!ReadFully(fd.get(), reinterpret_cast<char*>(image.bits()), image.sizeInBytes()))
        return {};
    return image;
}

} // namespace

PictureCache::PictureCache(QString folder)
    : folder_(std::move(folder))
{
}

QString PictureCache::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

QString PictureCache::fileFor(const QString& picture, QSize size) const
{
    return folder_ + QLatin1Char('/') + FileName(picture, size);
}

PictureCache::Picture PictureCache::load(const QString& picture, QSize size) const
{
    Picture result;
    if (size.isEmpty() || size.width() > kLargestSide || size.height() > kLargestSide)
        return result;
    // Taken before the file is read: a change while it is read makes the stamp stale, and
    // a stale stamp only costs a decode at the next start.
    result.source = StampOf(picture);
    if (result.source.size < 0)
        return result;
    result.image = ReadCopy(folder_, picture, result.source, size);
    if (!result.image.isNull()) {
        result.fromCache = true;
        return result;
    }
    QImageReader reader(picture);
    reader.setScaledSize(size);
    result.image = reader.read();
    return result;
}

bool PictureCache::store(const QString& picture, const Picture& loaded) const
{
    if (loaded.image.isNull() || loaded.source.size < 0)
        return false;
    const QImage image = KeptAsItIs(loaded.image.format())
        ? loaded.image
        : loaded.image.convertToFormat(QImage::Format_RGB32);
    const QByteArray path = QFileInfo(picture).absoluteFilePath().toUtf8();
    if (path.size() > kLargestPath || !QDir().mkpath(folder_))
        return false;
    const Fd dir = OpenFolder(folder_);
    if (!dir.valid())
        return false;

    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.pathBytes = quint32(path.size());
    header.headerBytes = quint32(sizeof header) + header.pathBytes;
    header.width = quint32(image.width());
    header.height = quint32(image.height());
    header.format = quint32(image.format());
    header.bytesPerLine = quint32(image.bytesPerLine());
    header.sourceSize = quint64(loaded.source.size);
    header.sourceSeconds = quint64(loaded.source.seconds);
    header.sourceNanoseconds = quint64(loaded.source.nanoseconds);
    header.sourceChangeSeconds = quint64(loaded.source.changeSeconds);
    header.sourceChangeNanoseconds = quint64(loaded.source.changeNanoseconds);
    header.sourceInode = loaded.source.inode;
    header.sourceDevice = loaded.source.device;
    header.checksum = ChecksumOf(header, path);

    const QByteArray name = QFile::encodeName(FileName(picture, image.size()));
    // One temporary name per cache file: one left by a crash is simply replaced.
    const QByteArray temporary = name + ".new";
    ::unlinkat(dir.get(), temporary.constData(), 0);
    Fd fd(::openat(dir.get(), temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.valid())
        return false;
    const bool written = WriteFully(fd.get(), reinterpret_cast<const char*>(&header), sizeof header)
        && WriteFully(fd.get(), path.constData(), path.size())
        && WriteFully(fd.get(), reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())
        && ::fdatasync(fd.get()) == 0;
    const bool closed = ::close(fd.release()) == 0;
    // The rename replaces whatever has the name (a link or a FIFO included) without
    // following it; only a folder there makes it fail.
    if (!written || !closed || ::renameat(dir.get(), temporary.constData(), dir.get(), name.constData()) != 0) {
        ::unlinkat(dir.get(), temporary.constData(), 0);
        return false;
    }
    return true;
}
