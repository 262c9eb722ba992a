/*
 * Tests FileStamp, which keeps a file's modification time and bytes after a load, or only the
 * bytes after the program's own save, and later says whether the file on disk is unchanged,
 * changed or gone. Each row of the load table alters a freshly written file in one way before the
 * check. The rows show that the bytes decide: a new time with the same bytes counts as unchanged,
 * the old time with new bytes as changed.
 */
#include "store/filestamp.h"
#include "support/files.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// What happens to a paper file after it was read, and what the check must say.
enum class Meanwhile { Nothing, Rewritten, SameSizeSameTime, TouchedOnly, Removed, ReplacedByFolder };
// Lets Meanwhile values be used in a test data column.
Q_DECLARE_METATYPE(Meanwhile)

class FileStampTest : public QObject {
    Q_OBJECT
private slots:
    void changesSinceLoad_data();
    void changesSinceLoad();
    void changesSinceSave();
    void unknownFileIsNeverReportedChanged();
};

void FileStampTest::changesSinceLoad_data()
{
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<FileStamp::OnDisk>("expected");
    QTest::addRow("untouched") << Meanwhile::Nothing << FileStamp::OnDisk::Unchanged;
    QTest::addRow("another copy saved a question more") << Meanwhile::Rewritten << FileStamp::OnDisk::Changed;
    // A coarse clock (or a restored time) hides the write; the bytes still tell.
    QTest::addRow("same size, same time, other bytes") << Meanwhile::SameSizeSameTime << FileStamp::OnDisk::Changed;
    QTest::addRow("time changed, bytes the same") << Meanwhile::TouchedOnly << FileStamp::OnDisk::Unchanged;
    QTest::addRow("deleted") << Meanwhile::Removed << FileStamp::OnDisk::Gone;
    QTest::addRow("a folder in its place") << Meanwhile::ReplacedByFolder << FileStamp::OnDisk::Gone;
}

void FileStampTest::changesSinceLoad()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(FileStamp::OnDisk, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("上册.tpz"));
    const QByteArray loaded = "<r><lesson Timu=\"MQ==\" Daan=\"MQ==\" Tixing=\"0\"/></r>";
    writeAll(path, loaded);
    const QDateTime modified = FileStamp::ModificationTime(path);
    // The stamp holds the time and the bytes as they were right after writing, as after a load.
    const FileStamp stamp(modified, readAll(path));

    QFile file(path);
    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::Rewritten:
        writeAll(path, loaded + "<lesson/>");
        break;
    case Meanwhile::SameSizeSameTime:
        // Swapping one Base64 value for another of the same length keeps the size, and the old
        // time is then put back.
        writeAll(path, QByteArray(loaded).replace("MQ==", "Mg=="));
        // setFileTime acts on an open file, hence the open before it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        break;
    case Meanwhile::TouchedOnly:
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time moves five seconds on while the content stays as it was.
        QVERIFY(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
        break;
    case Meanwhile::Removed:
        QVERIFY(QFile::remove(path));
        break;
    case Meanwhile::ReplacedByFolder:
        QVERIFY(QFile::remove(path));
        // A directory now stands at the file's path, which the check must also count as gone.
        QVERIFY(QDir().mkpath(path));
        break;
    }
    // Closes the file in the branches that opened it, before the check.
    file.close();
    QCOMPARE(stamp.check(path), expected);
}

// After its own save the program knows the bytes, not for sure the time: the next check
// compares bytes, so its own save is not taken for someone else's.
void FileStampTest::changesSinceSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tpz"));
    writeAll(path, "<r/>");
    const FileStamp stamp = FileStamp::Written("<r/>");
    QCOMPARE(stamp.check(path), FileStamp::OnDisk::Unchanged);
    // <R/> has the same length as <r/> and differs in one byte, yet it must count as changed.
    writeAll(path, "<R/>");
    QCOMPARE(stamp.check(path), FileStamp::OnDisk::Changed);
}

void FileStampTest::unknownFileIsNeverReportedChanged()
{
    // A default stamp knows no file, so even a missing path is reported unchanged rather than
    // gone.
    QCOMPARE(FileStamp().check(QStringLiteral("/no/such/file")), FileStamp::OnDisk::Unchanged);
}

QTEST_GUILESS_MAIN(FileStampTest)
#include "filestamp_test.moc"
