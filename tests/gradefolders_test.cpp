/*
 * Tests the file helpers behind grade folders and papers, each in a fresh temporary folder.
 * Deleting a folder removes links but not the files or folders they point to, and this holds even
 * when the grade folder is itself a link. Renaming, moving and copying refuse to replace an
 * existing entry, and a copy is exact and leaves nothing half-made behind. A template that is a
 * FIFO, a link out of the data folder or a 2 GiB sparse file is refused within a time limit. Empty
 * paths are refused rather than read as the working folder.
 */
#include "store/gradefolders.h"
#include "support/bounded.h"
#include "support/testdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first, so nested paths such as ShiJuan/一年级/第1套.tpz can be written
    // in one call.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which never equals the expected contents, so the
    // comparison still fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& dir)
{
    // Also lists hidden and system entries, FIFOs among them, so no leftover goes uncounted;
    // sorting by name keeps the comparisons stable.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}
} // namespace

class GradeFoldersTest : public QObject {
    Q_OBJECT
private slots:
    void deleteLeavesLinkTargetsAlone();
    void deleteOfALinkedGradeFolderRemovesOnlyTheLink();
    void renameFolderNeverReplaces();
    void copyNeverOverwrites();
    void copyIsByteForByte();
    void moveNeverReplaces();
    void renameTargetForACaseChange();
    void templateThatIsNoPlainFileIsNotCopied_data();
    void templateThatIsNoPlainFileIsNotCopied();
    void emptyPathsAreRefused();
};

void GradeFoldersTest::deleteLeavesLinkTargetsAlone()
{
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.txt"), "precious");
    const QString grade = root.filePath(QStringLiteral("ShiJuan/一年级"));
    writeFile(grade + QStringLiteral("/第1套.tpz"), "<xml/>");
    // One link points to a folder and one to a file, both outside the grade; deleting the grade
    // must remove the links, not follow them.
    QVERIFY(QFile::link(outside, grade + QStringLiteral("/link-to-dir")));
    QVERIFY(QFile::link(outside + QStringLiteral("/keep.txt"), grade + QStringLiteral("/link-to-file")));

    QVERIFY(DeleteFolderTree(grade));
    QVERIFY(!EntryExists(grade));
    QCOMPARE(readFile(outside + QStringLiteral("/keep.txt")), QByteArray("precious"));
    // The outside folder still holds only keep.txt with its bytes intact.
    QCOMPARE(entries(outside), QStringList{QStringLiteral("keep.txt")});
}

void GradeFoldersTest::deleteOfALinkedGradeFolderRemovesOnlyTheLink()
{
    QTemporaryDir root;
    const QString outside = root.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/keep.tpz"), "precious");
    QDir().mkpath(root.filePath(QStringLiteral("ShiJuan")));
    const QString grade = root.filePath(QStringLiteral("ShiJuan/二年级"));
    // Here the grade folder itself is a link; deleting it removes the link, and the target's file
    // stays.
    QVERIFY(QFile::link(outside, grade));

    QVERIFY(DeleteFolderTree(grade));
    QVERIFY(!EntryExists(grade));
    QCOMPARE(readFile(outside + QStringLiteral("/keep.tpz")), QByteArray("precious"));
}

void GradeFoldersTest::renameFolderNeverReplaces()
{
    QTemporaryDir root;
    const QString a = root.filePath(QStringLiteral("a"));
    const QString b = root.filePath(QStringLiteral("b"));
    writeFile(a + QStringLiteral("/p.tpz"), "A");
    QVERIFY(QDir().mkdir(b));  // empty: plain rename() would replace it silently

    // The failed rename leaves both sides as they were: a still has its file, and b stays empty.
    QVERIFY(!RenameFolder(a, b));
    QCOMPARE(readFile(a + QStringLiteral("/p.tpz")), QByteArray("A"));
    QVERIFY(entries(b).isEmpty());

    const QString c = root.filePath(QStringLiteral("c"));
    QVERIFY(RenameFolder(a, c));
    QCOMPARE(readFile(c + QStringLiteral("/p.tpz")), QByteArray("A"));
    QVERIFY(!EntryExists(a));
}

void GradeFoldersTest::copyNeverOverwrites()
{
    QTemporaryDir root;
    const QString tpl = root.filePath(QStringLiteral("basicSJ.tpz"));
    const QString target = root.filePath(QStringLiteral("g/p.tpz"));
    writeFile(tpl, "template");
    writeFile(target, "questions typed by a teacher");

    // An existing target is reported as AlreadyExists and keeps its bytes; a missing source and a
    // missing target folder both give Failed.
    QCOMPARE(CopyFileNoReplace(tpl, target), CopyResult::AlreadyExists);
    QCOMPARE(readFile(target), QByteArray("questions typed by a teacher"));
    QCOMPARE(CopyFileNoReplace(root.filePath(QStringLiteral("missing.tpz")), root.filePath(QStringLiteral("g/q.tpz"))),
             CopyResult::Failed);
    QCOMPARE(CopyFileNoReplace(tpl, root.filePath(QStringLiteral("no-such-folder/q.tpz"))), CopyResult::Failed);
    // Nothing half-made is left behind.
    QCOMPARE(entries(root.filePath(QStringLiteral("g"))), QStringList{QStringLiteral("p.tpz")});
}

void GradeFoldersTest::copyIsByteForByte()
{
    QTemporaryDir root;
    QByteArray bytes;
    // 70000 bytes, more than 64 KiB; since 7 and 256 share no factor, i * 7 cast to char runs
    // through all 256 byte values, zero included.
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i * 7));
    const QString tpl = root.filePath(QStringLiteral("basicSJ.tpz"));
    writeFile(tpl, bytes);
    QDir().mkpath(root.filePath(QStringLiteral("g")));
    QCOMPARE(CopyFileNoReplace(tpl, root.filePath(QStringLiteral("g/新.tpz"))), CopyResult::Copied);
    QCOMPARE(readFile(root.filePath(QStringLiteral("g/新.tpz"))), bytes);
    // The folder holds only the copy, so no temporary file is left after a successful copy.
    QCOMPARE(entries(root.filePath(QStringLiteral("g"))), QStringList{QStringLiteral("新.tpz")});
}

void GradeFoldersTest::moveNeverReplaces()
{
    QTemporaryDir root;
    const QString from = root.filePath(QStringLiteral("a.tpz"));
    const QString to = root.filePath(QStringLiteral("b.tpz"));
    writeFile(from, "A");
    writeFile(to, "B");
    // Moving onto an existing file fails and keeps both files' bytes; once the target is removed,
    // the move succeeds and the source is gone.
    QVERIFY(!MoveFileNoReplace(from, to));
    QCOMPARE(readFile(from), QByteArray("A"));
    QCOMPARE(readFile(to), QByteArray("B"));

    QVERIFY(QFile::remove(to));
    QVERIFY(MoveFileNoReplace(from, to));
    QCOMPARE(readFile(to), QByteArray("A"));
    QVERIFY(!EntryExists(from));
}

void GradeFoldersTest::renameTargetForACaseChange()
{
    // With the first two paths the same and a new name that differs only in letter case, the
    // result is the folder joined with the new name.
    QCOMPARE(RenameTarget(QStringLiteral("/d/Abc.tpz"), QStringLiteral("/d/Abc.tpz"), QStringLiteral("ABC.tpz")),
             QStringLiteral("/d/ABC.tpz"));
    // When the second path already names x.tpz, that path comes back unchanged.
    QCOMPARE(RenameTarget(QStringLiteral("/d/Abc.tpz"), QStringLiteral("/d/x.tpz"), QStringLiteral("x.tpz")),
             QStringLiteral("/d/x.tpz"));
}

void GradeFoldersTest::templateThatIsNoPlainFileIsNotCopied_data()
{
    QTest::addColumn<QString>("kind");
    // A FIFO, a link to a file outside the data folder, and a 2 GiB sparse file: none is a plain
    // template file of ordinary size.
    QTest::addRow("fifo") << "fifo";
    QTest::addRow("link_to_a_file_outside_the_data_folder") << "outside";
    QTest::addRow("sparse_2_gb") << "huge";
}

void GradeFoldersTest::templateThatIsNoPlainFileIsNotCopied()
{
    QFETCH(QString, kind);
    TempProgramFolder folder(TempProgramFolder::EmptyData);
    const QString tpl = folder.file("Data/self/basicSJ.tpz");
    if (kind == "fifo") {
        QVERIFY(MakeFifo(tpl));
    } else if (kind == "huge") {
        QVERIFY(MakeSparseFile(tpl, qint64(2) * 1024 * 1024 * 1024));
    } else {
        folder.writeFile("secret.txt", "not a paper");
        QVERIFY(QFile::link(folder.file("secret.txt"), tpl));
    }
    QVERIFY(QDir().mkpath(folder.file("Data/ShiJuan/一年级")));
    const QString target = folder.file("Data/ShiJuan/一年级/新.tpz");
    // result starts as Copied, so a copy that never returns cannot pass the Failed check below.
    CopyResult result = CopyResult::Copied;
    // The copy must end within 3000 ms; UnblockFifo is passed along so that a copy stuck on the
    // FIFO can be let go.
    QVERIFY2(FinishesWithin(3000, [&] { result = CopyFileNoReplace(tpl, target); }, [&] { UnblockFifo(tpl); }),
             "the copy waited");
    QCOMPARE(result, CopyResult::Failed);
    // The grade folder stays empty, so no partial 新.tpz is left.
    QVERIFY(entries(folder.file("Data/ShiJuan/一年级")).isEmpty());
}

void GradeFoldersTest::emptyPathsAreRefused()
{
    // An empty path is what a refused name gives; it must never stand for the working folder.
    QTemporaryDir root;
    const QString saved = QDir::currentPath();
    // The working folder is moved to root, so any empty path read as "." would act on root and its
    // template.
    QVERIFY(QDir::setCurrent(root.path()));
    writeFile(root.filePath("basicSJ.tpz"), "template");
    QCOMPARE(CopyFileNoReplace("basicSJ.tpz", QString()), CopyResult::Failed);
    QVERIFY(!CreateGradeFolder(QString()));
    QVERIFY(!RenameFolder(root.path(), QString()));
    QVERIFY(!RenameFolder(QString(), root.filePath("x")));
    QVERIFY(!MoveFileNoReplace("basicSJ.tpz", QString()));
    QVERIFY(!DeleteFolderTree(QString()));
    QVERIFY(!DeletePaperFile(QString()));
    QVERIFY(!EntryExists(QString()));
    // The working folder is restored before the check; root must still hold only the template, so
    // nothing was created, moved or deleted.
    QVERIFY(QDir::setCurrent(saved));
    QCOMPARE(entries(root.path()), QStringList{"basicSJ.tpz"});
}

QTEST_GUILESS_MAIN(GradeFoldersTest)
#include "gradefolders_test.moc"
