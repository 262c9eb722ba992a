#include "results/resultssql.h"

#include "drill/judge.h"
#include "drill/mistakecause.h"

namespace results {

void Prepare(QSqlQuery& query, const QString& sql)
{
    if (!query.prepare(sql))
        throw SqlFailure{query.lastError()};
}

void Run(QSqlQuery& query)
{
    if (!query.exec())
        throw SqlFailure{query.lastError()};
}

void Run(QSqlQuery& query, const QVariantList& values)
{
    // Values bind by position, value i to the i-th marker, so callers must list them in the order
    // their markers appear.
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        // A null text would be stored as NULL; the history keeps an empty text as one.
        const bool nullText = value.typeId() == QMetaType::QString && value.toString().isNull();
        query.bindValue(int(i), nullText ? QVariant(QString(QLatin1String(""))) : value);
    }
    Run(query);
}

QSqlQuery Exec(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    // Rows can only be walked forward with next(), which is how the callers here read them.
    query.setForwardOnly(true);
    Prepare(query, sql);
    Run(query, values);
    return query;
}

Transaction::Transaction(QSqlDatabase& db)
    : db_(db)
{
    // If BEGIN fails, Exec throws out of the constructor, so no object exists and the destructor
    // never tries to roll back.
    Exec(db_, QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!done_) {
        // SQLite may have rolled back by itself already (a full disk); nothing more to do then.
        QSqlQuery rollback(db_);
        // Uses a plain exec and ignores its result rather than Exec: throwing from a destructor,
        // possibly while a SqlFailure is already unwinding the stack, would end the program.
        rollback.exec(QStringLiteral("ROLLBACK"));
    }
}

void Transaction::commit()
{
    Exec(db_, QStringLiteral("COMMIT"));
    // Set only after COMMIT succeeds; if COMMIT throws, the destructor still rolls back.
    done_ = true;
}

namespace {
// SQLite's primary result codes that have a reason of their own.
enum SqliteCode {
    kPerm = 3,
    kBusy = 5,
    kLocked = 6,
    kReadOnly = 8,
    kIoError = 10,
    kCorrupt = 11,
    kFull = 13,
    kCantOpen = 14,
    kAuth = 23,
    kNotADatabase = 26,
};
// SQLite's extended result codes keep the primary code in the low byte, e.g. a native code of 266
// masks to 10, kIoError.
constexpr int kPrimaryCodeMask = 0xFF;
} // namespace

bool IsReadOnly(const QSqlError& error)
{
    // A native code that is not a number reads as 0, which is never kReadOnly.
    return (error.nativeErrorCode().toInt() & kPrimaryCodeMask) == kReadOnly;
}

QString Reason(const QSqlError& error, const QString& path)
{
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & kPrimaryCodeMask;
    // The database's own text is preferred; the driver's text is used when it has none.
    const QString detail = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    // An unparsable code becomes -1 and takes the default reason with the detail.
    switch (known ? code : -1) {
    case kBusy:
    case kLocked:
        return QStringLiteral("成绩记录文件“%1”正被另一个程序使用，请稍后再试。").arg(path);
    case kReadOnly:
    case kPerm:
    case kAuth:
        return QStringLiteral("成绩记录文件“%1”（或它所在的文件夹）是只读的，不能写入。").arg(path);
    case kCorrupt:
    case kNotADatabase:
        return QStringLiteral("成绩记录文件“%1”已经损坏，无法使用。").arg(path);
    case kFull:
        return QStringLiteral("磁盘已满，成绩记录文件“%1”无法写入。").arg(path);
    case kCantOpen:
        return QStringLiteral("无法打开成绩记录文件“%1”。").arg(path);
    case kIoError:
        return QStringLiteral("读写成绩记录文件“%1”时出错（%2）。").arg(path, detail);
    default:
        return QStringLiteral("成绩记录文件“%1”出错：%2").arg(path, detail);
    }
}

namespace {
// Version 1: pupils, their tests and every judged question.
const char* const kVersion1[] = {
    "CREATE TABLE pupils ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE tests ("
    " id INTEGER PRIMARY KEY,"
    " pupil_id INTEGER NOT NULL REFERENCES pupils(id) ON DELETE CASCADE,"
    " grade TEXT NOT NULL,"
    " paper TEXT NOT NULL,"
    " paper_hash TEXT NOT NULL,"
    " time_limit INTEGER NOT NULL,"       // seconds, 0 for no limit
    " started_ms INTEGER NOT NULL,"       // milliseconds since 1970 UTC
    " utc_offset INTEGER NOT NULL,"       // seconds ahead of UTC where it was taken
    " summary_seconds INTEGER NOT NULL,"
    " wall_ms INTEGER NOT NULL,"
    " answered INTEGER NOT NULL,"
    " right_count INTEGER NOT NULL,"
    " ending TEXT NOT NULL,"
    " practice INTEGER NOT NULL)",
    "CREATE TABLE answers ("
    " test_id INTEGER NOT NULL REFERENCES tests(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"         // order answered, from 1
    " number INTEGER NOT NULL,"           // number in the paper
    " question TEXT NOT NULL,"
    " answer TEXT NOT NULL,"
    " type TEXT NOT NULL,"
    " typed TEXT NOT NULL,"
    " typed_whole TEXT NOT NULL,"
    " mark TEXT NOT NULL,"
    " ms INTEGER NOT NULL,"
    " PRIMARY KEY (test_id, position))",
    "CREATE INDEX tests_by_pupil ON tests(pupil_id, started_ms)",
    "CREATE INDEX tests_by_time ON tests(started_ms)",
};

// Version 2: every wrong answer carries its cause of mistake, so the history counts them
// without judging again; the answers stored before get theirs now.
void ToVersion2(QSqlDatabase& db)
{
    // The empty default lets the NOT NULL column be added to existing rows; '' stands for no
    // cause.
    Exec(db, QStringLiteral("ALTER TABLE answers ADD COLUMN cause TEXT NOT NULL DEFAULT ''"));
    QSqlQuery wrong = Exec(db, QStringLiteral("SELECT test_id, position, question, answer, type, typed, typed_whole"
                                              " FROM answers WHERE mark = ?"),
                           {kMarkWrong});
    QSqlQuery update(db);
    // Prepared once and reused for every wrong answer; a diagnosis of None leaves the default ''.
    Prepare(update, QStringLiteral("UPDATE answers SET cause = ? WHERE test_id = ? AND position = ?"));
    while (wrong.next()) {
        const MistakeCause cause = DiagnoseMistake({wrong.value(2).toString(), wrong.value(3).toString(),
                                                    wrong.value(4).toString(), wrong.value(5).toString(),
                                                    wrong.value(6).toString()});
        if (cause != MistakeCause::None)
            Run(update, {MistakeCauseKey(cause), wrong.value(0), wrong.value(1)});
    }
}
} // namespace

void Migrate(QSqlDatabase& db)
{
    Transaction transaction(db);
    // Read again under the write lock: another copy of the program may have just done it.
    QSqlQuery version = Exec(db, QStringLiteral("PRAGMA user_version"));
    const int from = version.next() ? version.value(0).toInt() : 0;
    version.finish();
    // Returning here lets the Transaction destructor roll back a transaction in which nothing was
    // written.
    if (from >= ResultsDatabase::kSchemaVersion)
        return;  // nothing written; the transaction ends empty
    // Steps run in order from the stored version: a new file (0) gets version 1's tables and then
    // version 2; a version 1 file gets only ToVersion2.
    if (from < 1) {
        for (const char* statement : kVersion1)
            Exec(db, QString::fromLatin1(statement));
    }
    if (from < 2)
        ToVersion2(db);
    Exec(db, QStringLiteral("PRAGMA user_version = %1").arg(ResultsDatabase::kSchemaVersion));
    transaction.commit();
}

qint64 PupilId(QSqlDatabase& db, const QString& name, bool create)
{
    // INSERT OR IGNORE leans on the UNIQUE name, so an existing pupil is left as it is and the
    // SELECT finds that row.
    if (create)
        Exec(db, QStringLiteral("INSERT OR IGNORE INTO pupils(name) VALUES (?)"), {name});
    QSqlQuery found = Exec(db, QStringLiteral("SELECT id FROM pupils WHERE name = ?"), {name});
    return found.next() ? found.value(0).toLongLong() : 0;
}

Where FilterSql(const TestFilter& filter)
{
    QStringList terms;
    Where where;
    if (filter.pupil) {
        terms << QStringLiteral("p.name = ?");
        where.values << *filter.pupil;
    }
    if (!filter.grade.isEmpty()) {
        terms << QStringLiteral("t.grade = ?");
        where.values << filter.grade;
    }
    if (!filter.paper.isEmpty()) {
        terms << QStringLiteral("t.paper = ?");
        where.values << filter.paper;
    }
    // Days are taken at the start of the local day: `from` is included, and `to` is turned into
    // the start of the next day with `<`, so a range from a day to the same day covers that whole
    // day.
    if (filter.from.isValid()) {
        terms << QStringLiteral("t.started_ms >= ?");
        where.values << filter.from.startOfDay().toMSecsSinceEpoch();
    }
    if (filter.to.isValid()) {
        terms << QStringLiteral("t.started_ms < ?");
        where.values << filter.to.addDays(1).startOfDay().toMSecsSinceEpoch();
    }
    // The practice terms bind no value, so the order of values still matches the markers added
    // above.
    if (filter.practice == TestFilter::Practice::Exclude)
        terms << QStringLiteral("t.practice = 0");
    else if (filter.practice == TestFilter::Practice::Only)
        terms << QStringLiteral("t.practice <> 0");
    where.sql = terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return where;
}

QString EndingKey(TestEnding ending)
{
    switch (ending) {
    case TestEnding::Finished: return QStringLiteral("finished");
    case TestEnding::TimeUp: return QStringLiteral("time_up");
    // Unfinished, and any value outside the enum, fall through to "unfinished".
    case TestEnding::Unfinished: break;
    }
    return QStringLiteral("unfinished");
}

TestEnding EndingFromKey(const QString& key)
{
    if (key == QLatin1String("finished"))
        return TestEnding::Finished;
    if (key == QLatin1String("time_up"))
        return TestEnding::TimeUp;
    // Any unknown key reads as Unfinished, the reverse of EndingKey's fallback.
    return TestEnding::Unfinished;
}

QDateTime StoredTime(qint64 ms, int offsetSeconds)
{
    // Rebuilt with the offset stored for where the test was taken, so the clock time shown is the
    // one at that place, not the viewer's.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, offsetSeconds);
}

} // namespace results
