// A results file that cannot be used never stops anything: storing and reading give an
// outcome with the reason (naming the file), nothing crashes, a file that is not ours to
// change is left byte for byte, and once the trouble is gone the same connection stores
// again.
#include "results_fixture.h"
#include "results/resultsdb.h"
#include "support/files.h"
#include "support/withoutoverride.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>


namespace {
// Each way the results file can be unusable. troubleGivesReason sets one up, checks the failing
// calls, then takes it away again.
enum class Trouble {
    FolderMissing,
    DirectoryAtPath,
    NotADatabase,
    DamagedPages,
    ReadOnlyFile,
    ReadOnlyFolder,
    LockedByAnother,
    NewerVersion,
};

// A failed statement fails the test but returns from this helper only, so callers must check
// QTest::currentTestFailed afterwards.
void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// One test with one wrong answer, so a store has a question to write.
TestRecord OneTest(const QString& paper)
{
    return fixture::Test(QStringLiteral("张三"), QStringLiteral("一年级"), paper, fixture::Day(3, 1),
                         {fixture::General(1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("32"))});
}

// A healthy results file holding one test, closed again (its journal folded in).
void MakeHealthyFile(const QString& path)
{
    ResultsDatabase db(path);
    QVERIFY(db.store(OneTest(QStringLiteral("旧卷"))).ok());
}
} // namespace

Q_DECLARE_METATYPE(Trouble)

class ResultsFailureTest : public QObject {
    Q_OBJECT
private slots:
    void troubleGivesReason_data();
    void troubleGivesReason();
    void fileDeletedWhileOpenIsMadeAgain();
    void messages();
};

void ResultsFailureTest::troubleGivesReason_data()
{
    QTest::addColumn<Trouble>("trouble");
    QTest::addColumn<QString>("reason");   // part of the reason given
    QTest::addColumn<bool>("untouched");   // the file keeps every byte
    QTest::addColumn<bool>("curable");     // stores again once the trouble is taken away
    // untouched is false where no file existed or the locker changed it, and curable is false
    // where the file's content is the trouble.
    QTest::addRow("folder_missing") << Trouble::FolderMissing << "找不到存放成绩记录的文件夹" << false << true;
    QTest::addRow("directory_at_path") << Trouble::DirectoryAtPath << "不是成绩记录文件" << false << true;
    QTest::addRow("not_a_database") << Trouble::NotADatabase << "已经损坏" << true << false;
    QTest::addRow("damaged_pages") << Trouble::DamagedPages << "已经损坏" << true << false;
    QTest::addRow("read_only_file") << Trouble::ReadOnlyFile << "只读" << true << true;
    QTest::addRow("read_only_folder") << Trouble::ReadOnlyFolder << "只读" << true << true;
    QTest::addRow("locked_by_another") << Trouble::LockedByAnother << "另一个程序" << false << true;
    QTest::addRow("newer_version") << Trouble::NewerVersion << "较新版本" << true << false;
}

void ResultsFailureTest::troubleGivesReason()
{
    QFETCH(Trouble, trouble);
    QFETCH(QString, reason);
    QFETCH(bool, untouched);
    QFETCH(bool, curable);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("self"));
    const QString path = folder + QStringLiteral("/ChengJi.db");
    // Only FolderMissing leaves the folder absent.
    if (trouble != Trouble::FolderMissing)
        QVERIFY(QDir().mkpath(folder));

    std::optional<QSqlDatabase> locker;
    switch (trouble) {
    case Trouble::FolderMissing:
        break;
    case Trouble::DirectoryAtPath:
        // A non-empty directory stands at the file's path; it is removed recursively later.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        break;
    case Trouble::NotADatabase:
        // The text is repeated so the file is well beyond the size of a database header.
        writeAll(path, QStringLiteral("这不是成绩记录，是一封信。\n").repeated(300).toUtf8());
        break;
    case Trouble::DamagedPages: {
        MakeHealthyFile(path);
        QByteArray bytes = readAll(path);
        // More than one 4096-byte page, so there is something to damage past the 100-byte header.
        QVERIFY(bytes.size() > 4096);
        for (qsizetype i = 100; i < bytes.size(); ++i)  // the header stays; the tables are noise
            bytes[i] = char((i * 131) ^ 0x5A);
        writeAll(path, bytes);
        break;
    }
    case Trouble::ReadOnlyFile:
        MakeHealthyFile(path);
        // Nobody has write permission on the file.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    case Trouble::ReadOnlyFolder:
        MakeHealthyFile(path);
        // The folder loses write permission, so no file can be created beside the database.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case Trouble::LockedByAnother:
        MakeHealthyFile(path);
        locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        locker->setDatabaseName(path);
        QVERIFY(locker->open());
        // BEGIN IMMEDIATE takes the write lock at once and the uncommitted insert keeps it held,
        // so other connections can read but not write.
        Exec(*locker, QStringLiteral("BEGIN IMMEDIATE"));
        Exec(*locker, QStringLiteral("INSERT INTO pupils(name) VALUES ('另一个程序的学生')"));
        break;
    case Trouble::NewerVersion: {
        MakeHealthyFile(path);
        QSqlDatabase newer = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        newer.setDatabaseName(path);
        QVERIFY(newer.open());
        // A schema version above the one this program writes.
        Exec(newer, QStringLiteral("PRAGMA user_version = 99"));
        // Leaving write-ahead log mode puts all the content in the one file that the byte
        // comparison reads.
        Exec(newer, QStringLiteral("PRAGMA journal_mode = DELETE"));  // everything in the one file
        newer.close();
        break;
    }
    }
    // A failure inside Exec does not return from here, so stop before using a half-made setup.
    if (QTest::currentTestFailed())
        return;
    const QByteArray before = readAll(path);

    ResultsDatabase::Options options;
    // A short busy wait keeps the locked case from stalling the run.
    options.busyTimeoutMs = 50;
    ResultsDatabase db(path, options);
    {
        // Held only while the failing calls run, and released before the trouble is taken away.
        const WithoutOverride asUser;
        const ResultsFetch<qint64> stored = db.store(OneTest(QStringLiteral("新卷")));
        QVERIFY(!stored.ok());
        QVERIFY2(stored.outcome.reason.contains(reason), qPrintable(stored.outcome.reason));
        // The reason names the file, or names the folder in native separators.
        QVERIFY2(stored.outcome.reason.contains(QFileInfo(path).fileName())
                     || stored.outcome.reason.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(stored.outcome.reason));
        QVERIFY(ResultsNotSavedText(stored.outcome.reason).startsWith(QStringLiteral("成绩没有保存")));
        // Reading gives its outcome too; a read-only or locked file can still be read.
        const ResultsFetch<QList<TestSummary>> tests = db.listTests({});
        // A readable file holds at most the one old test, since the new store failed.
        if (tests.ok())
            QVERIFY(tests.value.size() <= 1);
        else
            QVERIFY(!tests.outcome.reason.isEmpty());
        // Each of the other operations either succeeds or gives a reason.
        for (const ResultsOutcome& outcome :
             {db.renamePupil(QStringLiteral("张三"), QStringLiteral("李四")), db.deletePupil(QStringLiteral("张三")),
              db.mistakeBook(QStringLiteral("张三")).outcome, db.causeCounts({}).outcome})
            QVERIFY(outcome.ok || !outcome.reason.isEmpty());
    }
    if (untouched)
        QCOMPARE(readAll(path), before);

    // The trouble taken away, the same connection goes on.
    switch (trouble) {
    case Trouble::FolderMissing:
        QVERIFY(QDir().mkpath(folder));
        break;
    case Trouble::DirectoryAtPath:
        QVERIFY(QDir(path).removeRecursively());
        break;
    case Trouble::ReadOnlyFile:
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        break;
    case Trouble::ReadOnlyFolder:
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        break;
    case Trouble::LockedByAnother:
        Exec(*locker, QStringLiteral("ROLLBACK"));
        locker->close();
        break;
    default:
        break;
    }
    // The handle is dropped before removeDatabase so the connection is not still in use when it is
    // removed.
    locker.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    // Rows that are not curable stop here, because the file is still unusable.
    if (!curable)
        return;
    // The same ResultsDatabase object must now store, with no new connection made.
    const ResultsFetch<qint64> again = db.store(OneTest(QStringLiteral("新卷")));
    QVERIFY2(again.ok(), qPrintable(again.outcome.reason));
    // The new test is always there; the rows that began with a healthy file also hold the old one.
    QVERIFY(db.listTests({}).value.size() >= 1);
}

void ResultsFailureTest::fileDeletedWhileOpenIsMadeAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ChengJi.db"));
    ResultsDatabase db(path);
    QVERIFY(db.store(OneTest(QStringLiteral("第1套"))).ok());
    // Removes the database and every side file next to it while db still holds its connection.
    for (const QString& file : QDir(dir.path()).entryList(QDir::Files))
        QVERIFY(QFile::remove(dir.filePath(file)));
    // Stored into the deleted file, the test would be lost without a word.
    QVERIFY(db.store(OneTest(QStringLiteral("第2套"))).ok());
    QVERIFY(QFileInfo::exists(path));
    // A fresh connection sees only the test stored after the deletion.
    ResultsDatabase fresh(path);
    QCOMPARE(fresh.listTests({}).value.size(), 1);
    QCOMPARE(fresh.listTests({}).value.at(0).paper, QStringLiteral("第2套"));
}

void ResultsFailureTest::messages()
{
    // Each text is its heading, two \r, then the reason unchanged.
    QCOMPARE(ResultsNotSavedText(QStringLiteral("原因。")), QStringLiteral("成绩没有保存！\r\r原因。"));
    QCOMPARE(ResultsNotReadText(QStringLiteral("原因。")), QStringLiteral("无法读取成绩记录！\r\r原因。"));
}

QTEST_GUILESS_MAIN(ResultsFailureTest)
#include "resultsfailure_test.moc"
