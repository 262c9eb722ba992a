#include "results/resultsdb.h"

#include "store/datapaths.h"
#include "store/naturalorder.h"
#include "results/resultssql.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>

using namespace results;

namespace {
const QString kDriver = QStringLiteral("QSQLITE");
// Statements hold at most this many bound values (SQLite's lowest limit is 999).
constexpr qsizetype kIdsPerStatement = 500;
constexpr double kMsPerSecond = 1000.0;
constexpr double kSecondsPerMinute = 60.0;

// Atomic, so objects created on different threads still get distinct names (…_1, …_2). Two
// databases on the same file then never share a connection.
QString NextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("zentaro_results_%1").arg(++counter);
}

ResultsOutcome Refused(const QString& reason)
{
    return {false, reason};
}

QString MissingPupil(const QString& name)
{
    return QStringLiteral("没有找到学生“%1”的成绩记录。").arg(PupilDisplayName(name));
}

// Only the outcome of reading. The value, such as the true given by the delete lambdas, is
// dropped.
template <typename T>
ResultsOutcome AsOutcome(const ResultsFetch<T>& fetch)
{
    return fetch.outcome;
}

// When the database work itself succeeded, the body's own answer counts, for example a refusal for
// a missing pupil.
ResultsOutcome AsOutcome(const ResultsFetch<ResultsOutcome>& fetch)
{
    return fetch.ok() ? fetch.value : fetch.outcome;
}
} // namespace

double TestSummary::accuracy() const
{
    // 7 right of 10 answered gives 0.7.
    return answered > 0 ? double(right) / answered : 0.0;
}

double TestSummary::seconds() const
{
    return double(wallMilliseconds) / kMsPerSecond;
}

double TestSummary::perMinute() const
{
    // 12 answered in 90000 ms gives 12 × 60 / 90 = 8 per minute.
    return wallMilliseconds > 0 ? answered * kSecondsPerMinute / seconds() : 0.0;
}

QString CauseCountsText(const QList<CauseCount>& counts)
{
    QStringList parts;
    for (const CauseCount& c : counts)
        parts << QStringLiteral("%1 %2 次").arg(MistakeCauseName(c.cause)).arg(c.count);
    return parts.isEmpty() ? QStringLiteral("没有可以归类的错误") : parts.join(QStringLiteral("，"));
}

QString ResultsNotSavedText(const QString& reason)
{
    return QStringLiteral("成绩没有保存！\r\r") + reason;
}

QString ResultsNotReadText(const QString& reason)
{
    return QStringLiteral("无法读取成绩记录！\r\r") + reason;
}

ResultsDatabase::ResultsDatabase(const QString& path)
    : ResultsDatabase(path, Options())
{
}

ResultsDatabase::ResultsDatabase(const QString& path, Options options)
    : path_(path)
    , options_(options)
    , connection_(NextConnectionName())
{
}

ResultsDatabase::~ResultsDatabase()
{
    close();
}

QString ResultsDatabase::defaultPath()
{
    return dataPath(QStringLiteral("Data\\self\\ChengJi.db"));
}

// Clears open_ first, so even a failed open leaves the object closed. The connection is closed
// before removeDatabase; the handle returned by database() is a temporary that is gone by then.
void ResultsDatabase::close()
{
    open_ = false;
    if (!QSqlDatabase::contains(connection_))
        return;
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
}

ResultsOutcome ResultsDatabase::fail(const QSqlError& error) const
{
    return {false, Reason(error, path_)};
}

// Closing first frees the connection name for addDatabase in connect(). The checks run cheapest
// first, and each gives its own reason.
ResultsOutcome ResultsDatabase::open()
{
    close();
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        return Refused(QStringLiteral("缺少 SQLite 数据库驱动（Qt 的 QSQLITE 插件），成绩无法保存。请重新安装软件。"));
    const QFileInfo info(path_);
    if (!info.absoluteDir().exists())
        return Refused(QStringLiteral("找不到存放成绩记录的文件夹“%1”。").arg(QDir::toNativeSeparators(info.absolutePath())));
    if (info.exists() && !info.isFile())
        return Refused(QStringLiteral("“%1”不是成绩记录文件。").arg(path_));

    const ResultsOutcome outcome = connect();
    if (!outcome.ok) {
        // Removes the connection that failed, so the next attempt can register the name again.
        close();
        return outcome;
    }
    open_ = true;
    return {};
}

ResultsOutcome ResultsDatabase::connect()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connection_);
    db.setDatabaseName(path_);
    // With the default 1500, SQLite waits up to 1.5 s for another program's write lock before a
    // statement fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
    if (!db.open())
        return fail(db.lastError());
    try {
        // SQLite turns foreign keys on per connection. deletePupil relies on the ON DELETE CASCADE
        // that this enables.
        Exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        QSqlQuery version = Exec(db, QStringLiteral("PRAGMA user_version"));
        // An empty result gives 0, the version of a new file, which is then migrated.
        const int found = version.next() ? version.value(0).toInt() : 0;
        version.finish();
        // For example, a file at version 3 with kSchemaVersion 2 is refused before anything in it
        // is changed.
        if (found > kSchemaVersion) {
            // Not ours to change, not even its journal mode.
            return Refused(QStringLiteral("成绩记录文件“%1”是较新版本的程序写的（格式 %2），本程序不能使用它。")
                               .arg(path_)
                               .arg(found));
        }
        // A file that can only be read keeps its journal mode; reading it still works.
        QSqlQuery wishes(db);
        wishes.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        wishes.exec(options_.durable ? QStringLiteral("PRAGMA synchronous = FULL")
                                     : QStringLiteral("PRAGMA synchronous = NORMAL"));
        // Only older files migrate; a file at exactly kSchemaVersion is used as it is.
        if (found < kSchemaVersion)
            Migrate(db);
    } catch (const SqlFailure& failure) {
        return fail(failure.error);
    }
    return {};
}

ResultsOutcome ResultsDatabase::ensureOpen()
{
    // A file deleted or moved away under an open connection would swallow every test
    // stored after it: open afresh, which makes a new file (or says why not).
    if (open_ && QFileInfo::exists(path_))
        return {};
    return open();
}

ResultsFetch<qint64> ResultsDatabase::store(const TestRecord& test)
{
    // A default fetch: ok, with id 0, and nothing written.
    if (test.questions.isEmpty())
        return {};
    return guarded<qint64>([&](QSqlDatabase& db) {
        Transaction transaction(db);
        const qint64 pupil = PupilId(db, CleanPupilName(test.pupil), true);
        // A test without a valid start time is filed at the moment it is stored.
        const QDateTime started = test.started.isValid() ? test.started : QDateTime::currentDateTime();
        QSqlQuery insert = Exec(db,
                                QStringLiteral("INSERT INTO tests (pupil_id, grade, paper, paper_hash, time_limit,"
                                               " started_ms, utc_offset, summary_seconds, wall_ms, answered,"
                                               " right_count, ending, practice)"
                                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {pupil, test.grade, test.paper, test.paperHash, test.timeLimitSeconds,
                                 started.toMSecsSinceEpoch(), started.offsetFromUtc(), test.summarySeconds,
                                 test.wallMilliseconds, test.answered(), test.right(), EndingKey(test.ending),
                                 test.practice ? 1 : 0});
        const qint64 id = insert.lastInsertId().toLongLong();
        QSqlQuery answer(db);
        Prepare(answer, QStringLiteral("INSERT INTO answers (test_id, position, number, question, answer, type,"
                                       " typed, typed_whole, mark, ms, cause)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Positions run 1, 2, 3… in the order of test.questions.
        int position = 0;
        for (const JudgedQuestion& q : test.questions) {
            Run(answer, {id, ++position, q.number, q.question, q.answer, q.type, q.typed, q.typedWhole, q.mark,
                         q.milliseconds, MistakeCauseKey(q.cause())});
        }
        transaction.commit();
        return id;
    });
}

ResultsFetch<QStringList> ResultsDatabase::pupilNames()
{
    return guarded<QStringList>([](QSqlDatabase& db) {
        QStringList names;
        QSqlQuery q = Exec(db, QStringLiteral("SELECT name FROM pupils"));
        while (q.next())
            names << q.value(0).toString();
        // Sorted after reading, in natural order.
        std::sort(names.begin(), names.end(), NaturalLess);
        return names;
    });
}

ResultsFetch<QString> ResultsDatabase::lastPupil()
{
    return guarded<QString>([](QSqlDatabase& db) {
        QSqlQuery q = Exec(db, QStringLiteral("SELECT p.name FROM tests t JOIN pupils p ON p.id = t.pupil_id"
                                              " ORDER BY t.id DESC LIMIT 1"));
        // With no test stored, an empty string.
        return q.next() ? q.value(0).toString() : QString();
    });
}

// The old name must exist even when the two names match after cleaning; matching names then
// succeed without a write. A name already in use is refused before any update.
ResultsOutcome ResultsDatabase::renamePupil(const QString& from, const QString& to)
{
    const QString oldName = CleanPupilName(from);
    const QString newName = CleanPupilName(to);
    return AsOutcome(guarded<ResultsOutcome>([&](QSqlDatabase& db) {
        Transaction transaction(db);
        if (!PupilId(db, oldName, false))
            return Refused(MissingPupil(oldName));
        if (oldName == newName)
            return ResultsOutcome{};
        if (PupilId(db, newName, false)) {
            return Refused(QStringLiteral("已经有学生“%1”了。要把两人的成绩记录放在一起，请用“合并”。")
                               .arg(PupilDisplayName(newName)));
        }
        Exec(db, QStringLiteral("UPDATE pupils SET name = ? WHERE name = ?"), {newName, oldName});
        transaction.commit();
        return ResultsOutcome{};
    }));
}

ResultsOutcome ResultsDatabase::mergePupils(const QString& from, const QString& into)
{
    const QString source = CleanPupilName(from);
    const QString target = CleanPupilName(into);
    return AsOutcome(guarded<ResultsOutcome>([&](QSqlDatabase& db) {
        Transaction transaction(db);
        const qint64 sourceId = PupilId(db, source, false);
        if (!sourceId)
            return Refused(MissingPupil(source));
        if (source == target)
            return ResultsOutcome{};
        // Passing true lets a new target name be used, which in effect renames the source pupil.
        const qint64 targetId = PupilId(db, target, true);
        // Tests move before the source row is deleted, so the cascade finds none of them left to
        // remove.
        Exec(db, QStringLiteral("UPDATE tests SET pupil_id = ? WHERE pupil_id = ?"), {targetId, sourceId});
        Exec(db, QStringLiteral("DELETE FROM pupils WHERE id = ?"), {sourceId});
        transaction.commit();
        return ResultsOutcome{};
    }));
}

// There is no existence check: a name with no row deletes nothing and still succeeds.
ResultsOutcome ResultsDatabase::deletePupil(const QString& name)
{
    const QString stored = CleanPupilName(name);
    return AsOutcome(guarded<bool>([&](QSqlDatabase& db) {
        // The pupil's tests and their questions go with it (ON DELETE CASCADE).
        Exec(db, QStringLiteral("DELETE FROM pupils WHERE name = ?"), {stored});
        return true;
    }));
}

ResultsOutcome ResultsDatabase::deleteTests(const QList<qint64>& testIds)
{
    return AsOutcome(guarded<bool>([&](QSqlDatabase& db) {
        Transaction transaction(db);
        // 1200 ids give statements of 500, 500 and 200 ids, all inside one transaction. An empty
        // list runs no statement and still succeeds.
        for (qsizetype at = 0; at < testIds.size(); at += kIdsPerStatement) {
            const QList<qint64> chunk = testIds.mid(at, kIdsPerStatement);
            QVariantList values;
            for (const qint64 id : chunk)
                values << id;
            const QString marks = QStringList(chunk.size(), QStringLiteral("?")).join(QLatin1Char(','));
            Exec(db, QStringLiteral("DELETE FROM tests WHERE id IN (%1)").arg(marks), values);
        }
        transaction.commit();
        return true;
    }));
}
