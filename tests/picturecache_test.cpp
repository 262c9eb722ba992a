#include "platform/picturecache.h"
#include "support/files.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBackground = QStringLiteral(ZENTARO_DATA_DIR "/bg/begin.jpg");
const QString kOtherPicture = QStringLiteral(ZENTARO_DATA_DIR "/bg/0.jpg");
const QSize kScreen(1366, 768);

// The picture decoded the way the start screen always did it.
QImage DecodedTheOldWay(const QString& path, QSize size)
{
    QImageReader reader(path);
    reader.setScaledSize(size);
    return reader.read();
}

// A picture file of the test's own and a cache folder, in a temporary folder.
struct Fixture {
    QTemporaryDir dir;
    QString picture = dir.filePath(QStringLiteral("begin.jpg"));
    QString folder = dir.filePath(QStringLiteral("cache/pictures"));
    PictureCache cache{folder};

    Fixture() { QFile::copy(kBackground, picture); }
    QString cacheFile(QSize size = kScreen) const { return cache.fileFor(picture, size); }
    // Loads and, when it was not a cache hit, keeps what was loaded.
    PictureCache::Picture loadAndStore(QSize size = kScreen) const
    {
        PictureCache::Picture p = cache.load(picture, size);
        if (!p.fromCache)
            cache.store(picture, p);
        return p;
    }
};

void SetModificationTime(const QString& path, const timespec& when)
{
    const timespec times[2] = {when, when};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

timespec ModificationTime(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mtim;
}

// Runs `load` with a watchdog: a load that waits on a FIFO ends the test run.
PictureCache::Picture LoadWithin(const Fixture& f, unsigned seconds)
{
    ::alarm(seconds);
    PictureCache::Picture p = f.cache.load(f.picture, kScreen);
    ::alarm(0);
    return p;
}

} // namespace

class PictureCacheTest : public QObject {
    Q_OBJECT
private slots:
    void coldThenWarm_data();
    void coldThenWarm();
    void keptCopyNotUsedForAnotherFile_data();
    void keptCopyNotUsedForAnotherFile();
    void pictureChangedBeforeStore();
    void otherSizeHasItsOwnCopy();
    void damagedCopyIsIgnoredAndRewritten_data();
    void damagedCopyIsIgnoredAndRewritten();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void linkedCacheFolderIsNotUsed();
    void unwritableCacheFolder_data();
    void unwritableCacheFolder();
    void missingPicture();
};

void PictureCacheTest::coldThenWarm_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addRow("1366x768") << QSize(1366, 768);
    QTest::addRow("1920x1080") << QSize(1920, 1080);  // the picture's own size
    QTest::addRow("1024x600") << QSize(1024, 600);
    QTest::addRow("odd_1023x577") << QSize(1023, 577);  // rows that need padding in some formats
}

// The first load decodes exactly as before and the copy kept from it comes back unchanged.
void PictureCacheTest::coldThenWarm()
{
    QFETCH(QSize, size);
    Fixture f;
    const QImage expected = DecodedTheOldWay(f.picture, size);
    QVERIFY(!expected.isNull());

    const PictureCache::Picture cold = f.cache.load(f.picture, size);
    QVERIFY(!cold.fromCache);
    QCOMPARE(cold.image, expected);
    QVERIFY(!QFile::exists(f.cacheFile(size)));  // a load alone writes nothing
    QVERIFY(f.cache.store(f.picture, cold));
    QVERIFY(QFile::exists(f.cacheFile(size)));

    const PictureCache::Picture warm = f.cache.load(f.picture, size);
    QVERIFY(warm.fromCache);
    QCOMPARE(warm.image.size(), size);
    QCOMPARE(warm.image.format(), expected.format());
    QCOMPARE(warm.image, expected);
    // Nothing but the copy itself stays in the folder.
    QCOMPARE(QDir(f.folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{QFileInfo(f.cacheFile(size)).fileName()});
}

void PictureCacheTest::keptCopyNotUsedForAnotherFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addRow("another_picture") << "another_picture";  // other bytes, other size
    QTest::addRow("touched") << "touched";                  // same bytes, newer time
    // Rewritten in place, same length, its old modification time put back: only the
    // change time tells.
    QTest::addRow("rewritten_time_put_back") << "rewritten_time_put_back";
    QTest::addRow("replaced_by_copy") << "replaced_by_copy";  // same bytes, a new file
}

void PictureCacheTest::keptCopyNotUsedForAnotherFile()
{
    QFETCH(QString, change);
    Fixture f;
    f.loadAndStore();
    QVERIFY(f.cache.load(f.picture, kScreen).fromCache);

    const timespec before = ModificationTime(f.picture);
    if (change == "another_picture") {
        QVERIFY(QFile::remove(f.picture));
        QVERIFY(QFile::copy(kOtherPicture, f.picture));
    } else if (change == "touched") {
        SetModificationTime(f.picture, timespec{before.tv_sec + 60, before.tv_nsec});
    } else if (change == "rewritten_time_put_back") {
        QByteArray bytes = readAll(f.picture);
        QFile file(f.picture);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.write(bytes) == bytes.size());
        file.close();
        QTest::qSleep(20);  // a change time of its own even on coarse clocks
        SetModificationTime(f.picture, before);
    } else if (change == "replaced_by_copy") {
        const QString copy = f.dir.filePath(QStringLiteral("copy.jpg"));
        QVERIFY(QFile::copy(f.picture, copy));
        SetModificationTime(copy, before);
        QCOMPARE(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(f.picture).constData()), 0);
    }

    const PictureCache::Picture after = f.cache.load(f.picture, kScreen);
    QVERIFY(!after.fromCache);
    QCOMPARE(after.image, DecodedTheOldWay(f.picture, kScreen));
    // Kept afresh for the file as it is now.
    QVERIFY(f.cache.store(f.picture, after));
    QVERIFY(f.cache.load(f.picture, kScreen).fromCache);
}

// The picture changes after it was read but before its copy is kept: the copy belongs to
// the old file and is never used for the new one.
void PictureCacheTest::pictureChangedBeforeStore()
{
    Fixture f;
    const PictureCache::Picture old = f.cache.load(f.picture, kScreen);
    QVERIFY(QFile::remove(f.picture));
    QVERIFY(QFile::copy(kOtherPicture, f.picture));
    QVERIFY(f.cache.store(f.picture, old));

    const PictureCache::Picture now = f.cache.load(f.picture, kScreen);
    QVERIFY(!now.fromCache);
    QCOMPARE(now.image, DecodedTheOldWay(kOtherPicture, kScreen));
}

// A new screen size gets a copy of its own; the copy for the old size stays usable.
void PictureCacheTest::otherSizeHasItsOwnCopy()
{
    Fixture f;
    f.loadAndStore(kScreen);
    const QSize wide(1920, 1080);
    const PictureCache::Picture first = f.cache.load(f.picture, wide);
    QVERIFY(!first.fromCache);
    QCOMPARE(first.image.size(), wide);
    QVERIFY(f.cache.store(f.picture, first));
    QVERIFY(f.cache.load(f.picture, wide).fromCache);
    QVERIFY(f.cache.load(f.picture, kScreen).fromCache);
    QVERIFY(f.cacheFile(wide) != f.cacheFile(kScreen));
}

void PictureCacheTest::damagedCopyIsIgnoredAndRewritten_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addRow("empty") << "empty";
    QTest::addRow("header_only") << "header_only";
    QTest::addRow("last_row_short") << "last_row_short";
    QTest::addRow("bytes_appended") << "bytes_appended";
    QTest::addRow("magic_changed") << "magic_changed";
    QTest::addRow("width_changed") << "width_changed";  // the checksum no longer fits
    QTest::addRow("path_changed") << "path_changed";
    QTest::addRow("zeros") << "zeros";    // as a file system may leave it after a crash
    QTest::addRow("foreign") << "foreign";  // some other file under our name
    QTest::addRow("other_pictures_copy") << "other_pictures_copy";
}

void PictureCacheTest::damagedCopyIsIgnoredAndRewritten()
{
    QFETCH(QString, damage);
    Fixture f;
    f.loadAndStore();
    const QString file = f.cacheFile();
    QByteArray bytes = readAll(file);
    QVERIFY(bytes.size() > 4 * 1366 * 768);

    if (damage == "empty") {
        bytes.clear();
    } else if (damage == "header_only") {
        bytes.truncate(96);
    } else if (damage == "last_row_short") {
        bytes.chop(1);
    } else if (damage == "bytes_appended") {
        bytes.append(QByteArray(64, '\0'));
    } else if (damage == "magic_changed") {
        bytes[0] = 'X';
    } else if (damage == "width_changed") {
        bytes[12] = char(bytes[12] ^ 1);
    } else if (damage == "path_changed") {
        bytes[bytes.indexOf("begin.jpg")] = 'B';
    } else if (damage == "zeros") {
        bytes.fill('\0');
    } else if (damage == "foreign") {
        bytes = QByteArray(bytes.size(), 'x');
    } else if (damage == "other_pictures_copy") {
        // A sound copy, made for another picture, under this picture's name.
        const QString other = f.dir.filePath(QStringLiteral("other.jpg"));
        QVERIFY(QFile::copy(kOtherPicture, other));
        QVERIFY(f.cache.store(other, f.cache.load(other, kScreen)));
        bytes = readAll(f.cache.fileFor(other, kScreen));
    }
    writeAll(file, bytes);

    const PictureCache::Picture loaded = f.cache.load(f.picture, kScreen);
    QVERIFY(!loaded.fromCache);
    QCOMPARE(loaded.image, DecodedTheOldWay(f.picture, kScreen));
    QVERIFY(f.cache.store(f.picture, loaded));
    const PictureCache::Picture again = f.cache.load(f.picture, kScreen);
    QVERIFY(again.fromCache);
    QCOMPARE(again.image, loaded.image);
}

void PictureCacheTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("link_to_sound_copy") << "link";
    QTest::addRow("fifo") << "fifo";
    QTest::addRow("fifo_with_writer_gone") << "fifo";  // the same, run twice: never waits
    QTest::addRow("folder") << "folder";
    if (RunningAsRoot())
        QTest::addRow("another_users_copy") << "owner";
}

// Whatever is in the cache file's place other than a regular file of this user is not
// read, and a load never waits for it; a store puts a sound copy in its place (a folder
// there stays, and nothing is kept).
void PictureCacheTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    Fixture f;
    const QString file = f.cacheFile();
    f.loadAndStore();
    const QByteArray path = QFile::encodeName(file);
    if (kind == "link") {
        const QString elsewhere = f.dir.filePath(QStringLiteral("sound-copy.pixels"));
        QVERIFY(QFile::rename(file, elsewhere));
        QVERIFY(QFile::link(elsewhere, file));
    } else if (kind == "fifo") {
        QVERIFY(QFile::remove(file));
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
    } else if (kind == "owner") {
        QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
    }

    const PictureCache::Picture loaded = LoadWithin(f, 10);
    QVERIFY(!loaded.fromCache);
    QCOMPARE(loaded.image, DecodedTheOldWay(f.picture, kScreen));

    const bool kept = f.cache.store(f.picture, loaded);
    QCOMPARE(kept, kind != "folder");
    QCOMPARE(LoadWithin(f, 10).fromCache, kept);
    if (kept) {
        struct stat st {};
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
    }
}

// The cache folder itself replaced by a link to a folder with a sound copy: not used.
void PictureCacheTest::linkedCacheFolderIsNotUsed()
{
    Fixture f;
    f.loadAndStore();
    const QString moved = f.dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().rename(f.folder, moved));
    QVERIFY(QFile::link(moved, f.folder));

    const PictureCache::Picture loaded = f.cache.load(f.picture, kScreen);
    QVERIFY(!loaded.fromCache);
    QVERIFY(!loaded.image.isNull());
    QVERIFY(!f.cache.store(f.picture, loaded));
}

void PictureCacheTest::unwritableCacheFolder_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("read_only_folder") << "read_only_folder";
    QTest::addRow("read_only_parent") << "read_only_parent";
    QTest::addRow("file_in_place_of_folder") << "file_in_place_of_folder";
}

// The picture still shows; nothing is kept, nothing else happens.
void PictureCacheTest::unwritableCacheFolder()
{
    QFETCH(QString, how);
    if (how.startsWith("read_only") && RanAsUnprivilegedChild())
        return;
    Fixture f;
    const QString parent = QFileInfo(f.folder).path();
    if (how == "read_only_folder") {
        QVERIFY(QDir().mkpath(f.folder));
        QCOMPARE(::chmod(QFile::encodeName(f.folder).constData(), 0555), 0);
    } else if (how == "read_only_parent") {
        QVERIFY(QDir().mkpath(parent));
        QCOMPARE(::chmod(QFile::encodeName(parent).constData(), 0555), 0);
    } else {
        QVERIFY(QDir().mkpath(parent));
        writeAll(f.folder, "not a folder");
    }

    const PictureCache::Picture loaded = f.cache.load(f.picture, kScreen);
    QVERIFY(!loaded.fromCache);
    QCOMPARE(loaded.image, DecodedTheOldWay(f.picture, kScreen));
    QVERIFY(!f.cache.store(f.picture, loaded));
    QVERIFY(!f.cache.load(f.picture, kScreen).fromCache);
    ::chmod(QFile::encodeName(f.folder).constData(), 0755);
    ::chmod(QFile::encodeName(parent).constData(), 0755);
}

void PictureCacheTest::missingPicture()
{
    Fixture f;
    QVERIFY(QFile::remove(f.picture));
    const PictureCache::Picture loaded = f.cache.load(f.picture, kScreen);
    QVERIFY(loaded.image.isNull());
    QVERIFY(!loaded.fromCache);
    QVERIFY(!f.cache.store(f.picture, loaded));
    QVERIFY(!QDir(f.folder).exists());
}

QTEST_MAIN(PictureCacheTest)
#include "picturecache_test.moc"
