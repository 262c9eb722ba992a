// Storing a test that is cut short must never cost the history: a child process storing
// tests one after the other is killed at random moments, and every time the database
// opens, passes SQLite's integrity check and holds whole tests only: every test the
// child reported, perhaps the one it was storing, and each with all its questions.
#include "results_crash_content.h"
#include "results/resultsdb.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <optional>

namespace {
constexpr int kKills = 100;
constexpr quint32 kSeed = 20240613;             // fixed, so a failure repeats
constexpr int kMaxStoresBeforeKill = 3;
constexpr int kMaxKillDelayMicroseconds = 6000;  // about one stored test: the kill lands anywhere in it
constexpr int kChildTimeoutMs = 20000;

// One child run, killed after a random number of stored tests and a random few
// microseconds more. Gives the last test the child reported, or nullopt with the reason.
std::optional<int> RunAndKill(const QString& path, int start, QRandomGenerator& rng, QString* error)
{
    QProcess child;
    child.setProgram(QStringLiteral(RESULTS_CRASH_CHILD));
    child.setArguments({path});
    child.start();
    if (!child.waitForStarted(kChildTimeoutMs)) {
        *error = QStringLiteral("child did not start: ") + child.errorString();
        return std::nullopt;
    }
    int last = start;
    auto readLines = [&child, &last]() {
        bool ready = false;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "ready")
                ready = true;
            else
                last = line.toInt();
        }
        return ready;
    };
    const int storesWanted = int(rng.bounded(kMaxStoresBeforeKill + 1));
    bool ready = false;
    const QDeadlineTimer deadline(kChildTimeoutMs);
    while (!ready || last - start < storesWanted) {
        if (!child.canReadLine() && !child.waitForReadyRead(int(deadline.remainingTime()))) {
            child.kill();
            child.waitForFinished();
            *error = QStringLiteral("child stopped early (exit code %1): %2")
                         .arg(child.exitCode())
                         .arg(QString::fromLocal8Bit(child.readAllStandardError()));
            return std::nullopt;
        }
        ready = readLines() || ready;
    }
    QThread::usleep(rng.bounded(kMaxKillDelayMicroseconds));
    child.kill();  // SIGKILL
    child.waitForFinished(kChildTimeoutMs);
    if (child.exitStatus() != QProcess::CrashExit) {
        *error = QStringLiteral("child ended by itself (exit code %1): %2")
                     .arg(child.exitCode())
                     .arg(QString::fromLocal8Bit(child.readAllStandardError()));
        return std::nullopt;
    }
    readLines();
    return last;
}

// Opens the file on a connection of its own and checks it; gives the number of tests,
// or -1 with the reason.
int CheckDatabase(const QString& path, QString* error)
{
    const QString name = QStringLiteral("crash_check");
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        auto single = [&db](const QString& sql) {
            QSqlQuery q(db);
            return q.exec(sql) && q.next() ? q.value(0) : QVariant();
        };
        if (!db.open()) {
            *error = db.lastError().text();
        } else if (const QString integrity = single(QStringLiteral("PRAGMA integrity_check")).toString();
                   integrity != QLatin1String("ok")) {
            *error = QStringLiteral("integrity_check: ") + integrity;
        } else {
            QSqlQuery tests(db);
            tests.exec(QStringLiteral("SELECT t.id, t.paper, t.answered, t.right_count,"
                                      " (SELECT COUNT(*) FROM answers a WHERE a.test_id = t.id),"
                                      " (SELECT COUNT(*) FROM answers a WHERE a.test_id = t.id AND a.mark = '√')"
                                      " FROM tests t ORDER BY t.id"));
            QHash<qint64, int> numberOf;  // test id → n
            int n = 0;
            while (error->isEmpty() && tests.next()) {
                ++n;
                numberOf.insert(tests.value(0).toLongLong(), n);
                const int answers = resultscrash::QuestionCount(n);
                if (tests.value(1).toString() != resultscrash::PaperName(n) || tests.value(2).toInt() != answers
                    || tests.value(4).toInt() != answers || tests.value(3).toInt() != tests.value(5).toInt())
                    *error = QStringLiteral("test %1 is not whole").arg(n);
            }
            QSqlQuery answers(db);
            answers.exec(QStringLiteral("SELECT test_id, position, question FROM answers"));
            while (error->isEmpty() && answers.next()) {
                const int of = numberOf.value(answers.value(0).toLongLong());
                if (answers.value(2).toString() != resultscrash::QuestionText(of, answers.value(1).toInt()))
                    *error = QStringLiteral("test %1 holds another test's question").arg(of);
            }
            const int orphans = single(QStringLiteral("SELECT COUNT(*) FROM answers WHERE test_id NOT IN"
                                                      " (SELECT id FROM tests)"))
                                    .toInt();
            if (orphans != 0)
                *error = QStringLiteral("%1 answers without their test").arg(orphans);
            if (error->isEmpty())
                count = n;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}
} // namespace

class ResultsCrashTest : public QObject {
    Q_OBJECT
private slots:
    void killedWhileStoringKeepsWholeTests();
};

void ResultsCrashTest::killedWhileStoringKeepsWholeTests()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("成绩.db"));
    QRandomGenerator rng(kSeed);
    int stored = 0;
    int cutMidStore = 0;  // kills after a commit but before the child said so
    for (int kill = 1; kill <= kKills; ++kill) {
        QString error;
        const std::optional<int> reported = RunAndKill(path, stored, rng, &error);
        QVERIFY2(reported, qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(error)));
        const int found = CheckDatabase(path, &error);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(error)));
        QVERIFY2(found == *reported || found == *reported + 1,
                 qPrintable(QStringLiteral("kill %1: reported %2, database holds %3").arg(kill).arg(*reported).arg(found)));
        cutMidStore += found != *reported;
        stored = found;
    }
    // The history reads back through the program's own door too.
    ResultsDatabase db(path);
    const ResultsFetch<QList<TestSummary>> tests = db.listTests({});
    QVERIFY2(tests.ok(), qPrintable(tests.outcome.reason));
    QCOMPARE(tests.value.size(), stored);
    qInfo("%d kills, %d tests stored, %d kills right after a commit", kKills, stored, cutMidStore);
}

QTEST_GUILESS_MAIN(ResultsCrashTest)
#include "results_crash_test.moc"
