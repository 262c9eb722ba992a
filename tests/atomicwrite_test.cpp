// The one writer of data files and its reading twin: links are followed only while they
// stay inside the data folder, protected files are never replaced, the new file keeps
// the old one's permissions, and only regular files are opened, never waiting.
#include "store/atomicwrite.h"
#include "store/datapaths.h"
#include "support/bounded.h"
#include "support/disklisting.h"
#include "support/files.h"
#include "support/testdata.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kBoundMs = 3000;  // a refusal takes microseconds; a hang never ends
const QByteArray kOld = "old content\n";
const QByteArray kNew = "new content\n";

// Keeps only the permission bits, so the result compares directly with chmod values. Returns
// all-ones when stat fails, so a failure never equals a real mode.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// Lists hidden and system entries too, sorted by name, so a leftover temporary file from a write
// shows up in comparisons.
QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}
} // namespace

class AtomicWriteTest : public QObject {
    Q_OBJECT
private slots:
    void linksAreFollowedOnlyInsideTheDataFolder_data();
    void linksAreFollowedOnlyInsideTheDataFolder();
    void newFileKeepsPermissions_data();
    void newFileKeepsPermissions();
    void newFileKeepsOwnerWhenRootSaves();
    void protectedFileIsNotReplaced_data();
    void protectedFileIsNotReplaced();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void specialFileInPlaceIsNotReplaced();
};

void AtomicWriteTest::linksAreFollowedOnlyInsideTheDataFolder_data()
{
    // Everything below the program folder: "Data/..." is the data folder, "outside/..."
    // lies beside it. `path` is written after `link` (if any) was made to point at `to`.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("reaches");  // the file that gets the bytes, "" when refused
    QTest::addRow("paper linked to another grade's paper")
        << "Data/ShiJuan/甲/p.tpz" << "Data/ShiJuan/甲/p.tpz" << "../乙/q.tpz" << "Data/ShiJuan/乙/q.tpz";
    QTest::addRow("settings linked inside self")
        << "Data/self/Set.ini" << "Data/self/Set.ini" << "real.ini" << "Data/self/real.ini";
    QTest::addRow("paper linked to a text file outside")
        << "Data/ShiJuan/甲/p.tpz" << "Data/ShiJuan/甲/p.tpz" << "../../../outside/notes.txt" << "";
    QTest::addRow("absolute link outside")
        << "Data/self/Set.ini" << "Data/self/Set.ini" << "@/outside/notes.txt" << "";
    // hop is a link in 乙 to outside/notes.txt, made in the test body, so the first step stays
    // inside and the second leaves.
    QTest::addRow("chain that leaves on its second step")
        << "Data/ShiJuan/甲/p.tpz" << "Data/ShiJuan/甲/p.tpz" << "../乙/hop" << "";
    // gone.ini never exists; the test also checks that the refusal does not create it.
    QTest::addRow("dangling link") << "Data/self/Set.ini" << "Data/self/Set.ini" << "gone.ini" << "";
    QTest::addRow("folder of the file is a link outside")
        << "Data/ShiJuan/甲/p.tpz" << "Data/ShiJuan/甲" << "@/outside" << "";
    QTest::addRow("folder of a new file is a link outside")
        << "Data/ShiJuan/甲/new.tpz" << "Data/ShiJuan/甲" << "@/outside" << "";
    // The relative target 乙 resolves from Data/ShiJuan, so the write lands on
    // Data/ShiJuan/乙/p.tpz.
    QTest::addRow("folder linked inside") << "Data/ShiJuan/甲/p.tpz" << "Data/ShiJuan/甲" << "乙" << "Data/ShiJuan/乙/p.tpz";
}

void AtomicWriteTest::linksAreFollowedOnlyInsideTheDataFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, link);
    QFETCH(QString, to);
    QFETCH(QString, reaches);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    // Every row starts from the same files with old content. outside/p.tpz gives the folder-link
    // rows a same-named file outside that a followed link would overwrite.
    for (const char* file : {"Data/ShiJuan/甲/p.tpz", "Data/ShiJuan/乙/q.tpz", "Data/ShiJuan/乙/p.tpz",
                             "Data/self/real.ini", "outside/notes.txt", "outside/p.tpz"})
        folder.writeFile(QString::fromUtf8(file), kOld);
    QVERIFY(QFile::link(folder.file("outside/notes.txt"), folder.file("Data/ShiJuan/乙/hop")));
    if (!link.isEmpty()) {
        const QString at = folder.file(link);
        // The existing entry is removed first because QFile::link will not overwrite an existing
        // path.
        if (QFileInfo(at).isDir())
            QVERIFY(QDir(at).removeRecursively());
        else
            QFile::remove(at);
        // A leading @ marks a path under the program folder, made absolute; for example, @/outside
        // becomes the folder's path followed by /outside.
        const QString target = to.startsWith('@') ? folder.path() + to.mid(1) : to;
        QVERIFY(QFile::link(target, at));
    }
    // Snapshot of the outside tree, compared after the write to show that nothing beside the data
    // folder changed or appeared.
    const QStringList outsideBefore = ListTree(folder.file("outside"));

    // Reading goes by the same rule as writing.
    QFile reader(folder.file(path));
    const QString readWhy = OpenForReading(reader);
    // A path that does not exist yet cannot be read, so reading must fail there even in rows where
    // writing is allowed.
    if (!QFileInfo::exists(folder.file(path)) || reaches.isEmpty())
        QVERIFY(!readWhy.isEmpty());
    else
        QVERIFY2(readWhy.isEmpty(), qPrintable(readWhy));
    reader.close();

    const QString why = WriteFileAtomically(folder.file(path), kNew);
    QCOMPARE(ListTree(folder.file("outside")), outsideBefore);
    if (reaches.isEmpty()) {
        QVERIFY(!why.isEmpty());
        // The dangling row: refusing must not create the link's target.
        QVERIFY(!QFileInfo::exists(folder.file("Data/self/gone.ini")));
    } else {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(readAll(folder.file(reaches)), kNew);
    }
    // A link stays a link to where it pointed.
    if (!link.isEmpty())
        QVERIFY(QFileInfo(folder.file(link)).isSymLink());
}

void AtomicWriteTest::newFileKeepsPermissions_data()
{
    QTest::addColumn<int>("mode");  // -1: no old file
    QTest::addRow("private 0600") << 0600;
    QTest::addRow("group reads 0640") << 0640;
    QTest::addRow("group writes 0664") << 0664;
    QTest::addRow("group writes, others nothing 0660") << 0660;
    QTest::addRow("new file") << -1;
}

void AtomicWriteTest::newFileKeepsPermissions()
{
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    if (mode >= 0) {
        writeAll(path, kOld);
        // chmod after writing sets the exact mode, whatever mode the file was created with.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    }
    QCOMPARE(WriteFileAtomically(path, kNew), QString());
    QCOMPARE(readAll(path), kNew);
    // With no old file, the expected mode is 0644.
    QCOMPARE(int(modeOf(path)), mode >= 0 ? mode : 0644);
    // Only Set.ini may remain, so no temporary file from the swap is left behind.
    QCOMPARE(entriesIn(dir.path()), QStringList{"Set.ini"});
}

void AtomicWriteTest::newFileKeepsOwnerWhenRootSaves()
{
    if (!RunningAsRoot())
        QSKIP("only root can save a file that belongs to someone else");
    QTemporaryDir dir;
    const QString path = dir.filePath("p.tpz");
    writeAll(path, kOld);
    // Ownership is given to an id other than root's; the check after the write shows that the
    // replacement carries it over.
    constexpr uid_t kNobody = 65534;
    QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    QCOMPARE(WriteFileAtomically(path, kNew), QString());
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_uid, kNobody);
    QCOMPARE(st.st_gid, gid_t(kNobody));
}

void AtomicWriteTest::protectedFileIsNotReplaced_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("read_only_file") << "file";
    QTest::addRow("read_only_file_behind_a_link_inside") << "link";
}

void AtomicWriteTest::protectedFileIsNotReplaced()
{
    if (RanAsUnprivilegedChild())
        return;
    QFETCH(QString, how);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    folder.writeFile("Data/self/real.ini", kOld);
    // Mode 0444 makes the file read-only while its folder stays writable.
    QCOMPARE(::chmod(QFile::encodeName(folder.file("Data/self/real.ini")).constData(), 0444), 0);
    QString path = folder.file("Data/self/real.ini");
    if (how == "link") {
        path = folder.file("Data/self/Set.ini");
        // The relative target real.ini resolves inside Data/self, so the link stays inside the
        // data folder.
        QVERIFY(QFile::link("real.ini", path));
    }
    // The folder is writable, so a rename would go through: the file's own bit must hold.
    const QString why = WriteFileAtomically(path, kNew);
    QVERIFY(!why.isEmpty());
    QCOMPARE(readAll(folder.file("Data/self/real.ini")), kOld);
    QCOMPARE(int(modeOf(folder.file("Data/self/real.ini"))), 0444);
    // No temporary file carrying the write's marker in its name may be left in the folder.
    QCOMPARE(entriesIn(folder.file("Data/self")).filter(".zentaro"), QStringList());
}

void AtomicWriteTest::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("opens");
    QTest::addRow("fifo") << "fifo" << qint64(-1) << false;
    QTest::addRow("folder") << "folder" << qint64(-1) << false;
    QTest::addRow("character device") << "device" << qint64(-1) << false;
    // The file's apparent size of 2 GiB exceeds the limit and must be refused without reading it;
    // being sparse, it needs little disk. A limit of -1 means no limit.
    QTest::addRow("sparse 2 GB over a 64 MiB limit") << "sparse" << qint64(64) * 1024 * 1024 << false;
    QTest::addRow("sparse 2 GB without a limit") << "sparse" << qint64(-1) << true;
    // kOld is 12 bytes: a limit of 12 opens and a limit of 11 refuses, so a file exactly at the
    // limit is accepted.
    QTest::addRow("regular file at the limit") << "regular" << qint64(kOld.size()) << true;
    QTest::addRow("regular file one byte over") << "regular" << qint64(kOld.size() - 1) << false;
}

void AtomicWriteTest::onlyRegularFilesAreOpened()
{
    QFETCH(QString, kind);
    QFETCH(qint64, limit);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    QString path = dir.filePath("file");
    if (kind == "fifo")
        QVERIFY(MakeFifo(path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (kind == "device")
        path = "/dev/null";
    else if (kind == "sparse")
        QVERIFY(MakeSparseFile(path, qint64(2) * 1024 * 1024 * 1024));
    else
        writeAll(path, kOld);

    // The value starts non-empty, so a body that never ran counts as a refusal, not as success.
    QString why = "not run";
    QFile file(path);
    // The open runs under the time bound. UnblockFifo is passed as well, for the case where the
    // open blocks on the FIFO, so the test itself can still finish.
    const bool inTime = FinishesWithin(kBoundMs, [&] { why = OpenForReading(file, limit); },
                                       [&] { UnblockFifo(path); });
    QVERIFY2(inTime, "the open waited");
    QCOMPARE(why.isEmpty(), opens);
    // A refused open must also leave the file closed, matching the returned reason.
    QCOMPARE(file.isOpen(), opens);
    if (kind == "regular" && opens)
        QCOMPARE(file.readAll(), kOld);
}

void AtomicWriteTest::specialFileInPlaceIsNotReplaced()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.ini");
    QVERIFY(MakeFifo(path));
    QString why;
    // A FIFO sits where Set.ini should be. The write must refuse within the bound instead of
    // blocking on it.
    QVERIFY(FinishesWithin(kBoundMs, [&] { why = WriteFileAtomically(path, kNew); }, [&] { UnblockFifo(path); }));
    QVERIFY(!why.isEmpty());
    struct stat st {};
    // lstat inspects the entry itself, so this shows that the FIFO is still there and was not
    // swapped for a regular file.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QCOMPARE(entriesIn(dir.path()), QStringList{"Set.ini"});
}

// A core application is enough here, because no test builds widgets.
QTEST_GUILESS_MAIN(AtomicWriteTest)
#include "atomicwrite_test.moc"
