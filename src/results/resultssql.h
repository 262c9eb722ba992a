#pragma once
// Shared by the files of the results history; not for its users.
#include "results/resultsdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace results {

// A statement that failed; caught at the edge of every public call.
struct SqlFailure {
    QSqlError error;
};

// Prepares, binds and runs, throwing SqlFailure on any failure.
void Prepare(QSqlQuery& query, const QString& sql);
void Run(QSqlQuery& query);
void Run(QSqlQuery& query, const QVariantList& values);
QSqlQuery Exec(QSqlDatabase& db, const QString& sql, const QVariantList& values = {});

// BEGIN IMMEDIATE: the write lock is taken at once, so a busy database fails here,
// before anything is written. Rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase& db_;
    bool done_ = false;
};

// Whether the failure is SQLite's "read-only database".
bool IsReadOnly(const QSqlError& error);

// The reason for a failure, in Chinese, naming the file.
QString Reason(const QSqlError& error, const QString& path);

// Brings the database up to ResultsDatabase::kSchemaVersion from the version it has,
// every step and the new version number in one transaction.
void Migrate(QSqlDatabase& db);

// The pupil's id; created when missing and `create` is set, else 0 when missing.
qint64 PupilId(QSqlDatabase& db, const QString& name, bool create);

// A filter as a WHERE clause over tests t joined with pupils p.
struct Where {
    QString sql;
    QVariantList values;
};
Where FilterSql(const TestFilter& filter);

QString EndingKey(TestEnding ending);
TestEnding EndingFromKey(const QString& key);
QDateTime StoredTime(qint64 ms, int offsetSeconds);

} // namespace results

template <typename T, typename Body>
ResultsFetch<T> ResultsDatabase::guarded(Body&& body)
{
    ResultsFetch<T> fetch;
    for (int attempt = 1;; ++attempt) {
        fetch.outcome = ensureOpen();
        if (!fetch.outcome.ok)
            return fetch;
        try {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            fetch.value = body(db);
            return fetch;
        } catch (const results::SqlFailure& failure) {
            fetch.value = T{};
            fetch.outcome = fail(failure.error);
            open_ = false;  // the next call opens afresh (the file may have been put right meanwhile)
            // SQLite opens a file it may not write read-only and keeps it so: once the file
            // may be written again, only a new connection writes it.
            if (attempt > 1 || !results::IsReadOnly(failure.error))
                return fetch;
        }
    }
}
