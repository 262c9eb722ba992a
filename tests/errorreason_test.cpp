/*
 * Checks FailureReason, which turns a system error text and an errno code into the message shown
 * to the user. A known cause gives a Chinese phrase followed by the system's words in full-width
 * brackets, other causes give the system's words alone, and nothing known gives a fixed phrase.
 * Two further tests cause real failures, one through /dev/full and one through WriteFileAtomically
 * while a DiskFull object is alive.
 */
#include "store/atomicwrite.h"
#include "store/errorreason.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

class ErrorReasonTest : public QObject {
    Q_OBJECT
private slots:
    void reasons_data();
    void reasons();
    void fullDiskAsTheSystemReportsIt();
    void crashSafeWriterOnAFullDisk();
};

void ErrorReasonTest::reasons_data()
{
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<int>("errnoCode");
    QTest::addColumn<QString>("reason");
    QTest::addRow("permission by errno") << QString() << EACCES
                                         << QStringLiteral("没有写入或删除的权限（Permission denied）");
    // With errno 0 the cause is found in the text itself, and the whole text, path included, goes
    // inside the brackets.
    QTest::addRow("permission in QFile's words") << QStringLiteral("Cannot open /x/a.tpz: Permission denied") << 0
                                                << QStringLiteral("没有写入或删除的权限（Cannot open /x/a.tpz: "
                                                                  "Permission denied）");
    // Qt's "Unknown error" names no cause, so errno decides, and errno's own text replaces Qt's
    // words.
    QTest::addRow("disk full behind Qt's unknown error") << QStringLiteral("Unknown error") << ENOSPC
                                                         << QStringLiteral("磁盘空间已满（No space left on device）");
    QTest::addRow("quota") << QString() << EDQUOT << QStringLiteral("磁盘空间已满（Disk quota exceeded）");
    QTest::addRow("not found") << QStringLiteral("No such file or directory") << ENOENT
                               << QStringLiteral("找不到文件或文件夹（No such file or directory）");
    QTest::addRow("read-only file system") << QString() << EROFS
                                           << QStringLiteral("磁盘是只读的，不能写入（Read-only file system）");
    // A text that names its cause wins over an errno code that points elsewhere.
    QTest::addRow("the text wins over a stale errno") << QStringLiteral("Read-only file system") << EACCES
                                                      << QStringLiteral("磁盘是只读的，不能写入（Read-only file system）");
    QTest::addRow("other errors keep the system's words") << QString() << EIO << QStringLiteral("Input/output error");
    QTest::addRow("nothing known") << QStringLiteral("Unknown error") << 0 << QStringLiteral("原因不明");
}

void ErrorReasonTest::reasons()
{
    QFETCH(QString, systemText);
    QFETCH(int, errnoCode);
    QFETCH(QString, reason);
    QCOMPARE(FailureReason(systemText, errnoCode), reason);
}

// The device that is always full answers as a full disk does.
void ErrorReasonTest::fullDiskAsTheSystemReportsIt()
{
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered makes write() reach the device at once, so the failure and its errno show on this
    // call and not at a later flush.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    QCOMPARE(full.write("1+1=2\n"), qint64(-1));
    // errno is copied right away, before errorString() or any other call can change it.
    const int code = errno;
    QCOMPARE(FailureReason(full.errorString(), code), QStringLiteral("磁盘空间已满（No space left on device）"));
}

// A write cut short leaves Qt with nothing to say; the reason must still be given.
void ErrorReasonTest::crashSafeWriterOnAFullDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tpz"));
    QString why;
    {
        // DiskFull lives only in this block, so the checks below run after it is gone; the
        // expected reason is the file-too-large one, and the failed write must leave no file at
        // path.
        DiskFull full(1024);
        why = WriteFileAtomically(path, QByteArray(64 * 1024, 'x'));
    }
    QCOMPARE(why, QStringLiteral("文件超过了允许的大小（File too large）"));
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(ErrorReasonTest)
#include "errorreason_test.moc"
