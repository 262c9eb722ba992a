// The reading side of the results history: the table of tests, a test's questions, the
// chart's points, the counts of causes, the 错题本 and the questions of a 错题重练.
#include "results/resultsdb.h"
#include "results/resultssql.h"

#include "drill/judge.h"
#include "store/naturalorder.h"
#include "store/paper.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace results;

namespace {
// Every query over tests joins its pupil as p, because the clause built by FilterSql names columns
// of both t and p.
const QString kTestsJoin = QStringLiteral(" FROM tests t JOIN pupils p ON p.id = t.pupil_id");
// Keeps the count of bound values in one statement bounded: 1200 test ids run as statements of
// 500, 500 and 200 ids, each with one more value for the mark.
constexpr qsizetype kIdsPerStatement = 500;

// Builds the list of positional markers for an IN clause, e.g. 3 gives "?,?,?"; the caller binds
// exactly that many values after any earlier ones.
QString Placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
}

// The columns of JudgedQuestion, in the order ReadJudged() takes them from `first` on.
const QString kAnswerColumns =
    QStringLiteral("a.number, a.question, a.answer, a.type, a.typed, a.typed_whole, a.mark, a.ms");

// Reads the eight kAnswerColumns starting at column `first`, so a query may put its own columns in
// front: testQuestions passes 1, wrongQuestions 3 and mistakeBook 5.
JudgedQuestion ReadJudged(const QSqlQuery& q, int first)
{
    JudgedQuestion j;
    j.number = q.value(first).toInt();
    j.question = q.value(first + 1).toString();
    j.answer = q.value(first + 2).toString();
    j.type = q.value(first + 3).toString();
    j.typed = q.value(first + 4).toString();
    j.typedWhole = q.value(first + 5).toString();
    j.mark = q.value(first + 6).toString();
    j.milliseconds = q.value(first + 7).toLongLong();
    return j;
}
} // namespace

// Newest test first; tests started in the same millisecond keep a fixed order by id. An empty
// filter gives an empty where.sql and every test.
ResultsFetch<QList<TestSummary>> ResultsDatabase::listTests(const TestFilter& filter)
{
    return guarded<QList<TestSummary>>([&](QSqlDatabase& db) {
        const Where where = FilterSql(filter);
        QSqlQuery q = Exec(db,
                           QStringLiteral("SELECT t.id, t.started_ms, t.utc_offset, p.name, t.grade, t.paper,"
                                          " t.paper_hash, t.time_limit, t.summary_seconds, t.wall_ms, t.answered,"
                                          " t.right_count, t.ending, t.practice")
                               + kTestsJoin + where.sql + QStringLiteral(" ORDER BY t.started_ms DESC, t.id DESC"),
                           where.values);
        QList<TestSummary> tests;
        while (q.next()) {
            TestSummary s;
            s.id = q.value(0).toLongLong();
            s.started = StoredTime(q.value(1).toLongLong(), q.value(2).toInt());
            s.pupil = q.value(3).toString();
            s.grade = q.value(4).toString();
            s.paper = q.value(5).toString();
            s.paperHash = q.value(6).toString();
            s.timeLimitSeconds = q.value(7).toInt();
            s.summarySeconds = q.value(8).toInt();
            s.wallMilliseconds = q.value(9).toLongLong();
            s.answered = q.value(10).toInt();
            s.right = q.value(11).toInt();
            s.ending = EndingFromKey(q.value(12).toString());
            s.practice = q.value(13).toInt() != 0;
            tests.append(s);
        }
        return tests;
    });
}

// Each row puts its cause at column 0 ahead of the answer columns, so ReadJudged starts at 1. Rows
// come in the order answered; an unknown test id gives an empty list.
ResultsFetch<QList<HistoryQuestion>> ResultsDatabase::testQuestions(qint64 testId)
{
    return guarded<QList<HistoryQuestion>>([&](QSqlDatabase& db) {
        QSqlQuery q = Exec(db,
                           QStringLiteral("SELECT a.cause, ") + kAnswerColumns
                               + QStringLiteral(" FROM answers a WHERE a.test_id = ? ORDER BY a.position"),
                           {testId});
        QList<HistoryQuestion> questions;
        while (q.next())
            questions.append({ReadJudged(q, 1), MistakeCauseFromKey(q.value(0).toString())});
        return questions;
    });
}

ResultsFetch<QList<ProgressPoint>> ResultsDatabase::progress(const TestFilter& filter)
{
    return guarded<QList<ProgressPoint>>([&](QSqlDatabase& db) {
        const Where where = FilterSql(filter);
        // FilterSql yields either nothing or a clause that begins with WHERE, so the extra
        // condition must open the clause or join it with AND. Tests with nothing answered give no
        // point.
        const QString answered = where.sql.isEmpty() ? QStringLiteral(" WHERE t.answered > 0")
                                                     : QStringLiteral(" AND t.answered > 0");
        // Oldest first, the order the chart's points run in.
        QSqlQuery q = Exec(db,
                           QStringLiteral("SELECT t.id, t.started_ms, t.utc_offset, t.answered, t.right_count,"
                                          " t.wall_ms, t.practice")
                               + kTestsJoin + where.sql + answered + QStringLiteral(" ORDER BY t.started_ms, t.id"),
                           where.values);
        QList<ProgressPoint> points;
        while (q.next()) {
            TestSummary s;  // for its accuracy and speed
            s.answered = q.value(3).toInt();
            s.right = q.value(4).toInt();
            s.wallMilliseconds = q.value(5).toLongLong();
            points.append({q.value(0).toLongLong(), StoredTime(q.value(1).toLongLong(), q.value(2).toInt()),
                           s.accuracy(), s.perMinute(), q.value(6).toInt() != 0});
        }
        return points;
    });
}

ResultsFetch<QList<CauseCount>> ResultsDatabase::causeCounts(const TestFilter& filter)
{
    return guarded<QList<CauseCount>>([&](QSqlDatabase& db) {
        const Where where = FilterSql(filter);
        // Only answers with a stored cause are counted, whichever their mark; the same
        // WHERE-or-AND choice as in progress.
        const QString labelled = where.sql.isEmpty() ? QStringLiteral(" WHERE a.cause <> ''")
                                                     : QStringLiteral(" AND a.cause <> ''");
        QSqlQuery q = Exec(db,
                           QStringLiteral("SELECT a.cause, COUNT(*)") + kTestsJoin
                               + QStringLiteral(" JOIN answers a ON a.test_id = t.id") + where.sql + labelled
                               + QStringLiteral(" GROUP BY a.cause"),
                           where.values);
        QList<CauseCount> counts;
        while (q.next()) {
            const MistakeCause cause = MistakeCauseFromKey(q.value(0).toString());
            if (cause != MistakeCause::None)  // a key of a newer program: not ours to name
                counts.append({cause, q.value(1).toInt()});
        }
        // Most frequent first; equal counts in the order the labels are listed.
        const QList<MistakeCause> order = AllMistakeCauses();
        // Example: counts A 3, B 5, C 3 with AllMistakeCauses listing C before A give B 5, C 3, A
        // 3.
        std::sort(counts.begin(), counts.end(), [&order](const CauseCount& a, const CauseCount& b) {
            return a.count != b.count ? a.count > b.count : order.indexOf(a.cause) < order.indexOf(b.cause);
        });
        return counts;
    });
}

ResultsFetch<QStringList> ResultsDatabase::gradesUsed()
{
    return guarded<QStringList>([](QSqlDatabase& db) {
        QStringList grades;
        // The database returns the distinct grades unordered; NaturalLess gives the list its
        // order.
        QSqlQuery q = Exec(db, QStringLiteral("SELECT DISTINCT grade FROM tests"));
        while (q.next())
            grades << q.value(0).toString();
        std::sort(grades.begin(), grades.end(), NaturalLess);
        return grades;
    });
}

ResultsFetch<QStringList> ResultsDatabase::papersUsed(const QString& grade)
{
    return guarded<QStringList>([&](QSqlDatabase& db) {
        QStringList papers;
        // An empty grade means no grade filter, so the papers of every grade are listed.
        QSqlQuery q = grade.isEmpty()
                          ? Exec(db, QStringLiteral("SELECT DISTINCT paper FROM tests"))
                          : Exec(db, QStringLiteral("SELECT DISTINCT paper FROM tests WHERE grade = ?"), {grade});
        while (q.next())
            papers << q.value(0).toString();
        std::sort(papers.begin(), papers.end(), NaturalLess);
        return papers;
    });
}

ResultsFetch<QList<MistakeEntry>> ResultsDatabase::mistakeBook(const QString& pupil)
{
    // The name is passed through CleanPupilName before it is matched against p.name, and it is
    // captured by reference, which holds because guarded runs the body before returning.
    const QString name = CleanPupilName(pupil);
    return guarded<QList<MistakeEntry>>([&](QSqlDatabase& db) {
        // Both right and wrong marks are read, oldest test first and in answered order within a
        // test, so MistakeBook::add sees each question's marks in the order they were given;
        // answers with any other mark are left out, and openEntries decides what the book still
        // holds.
        QSqlQuery q = Exec(db,
                           QStringLiteral("SELECT t.practice, t.started_ms, t.utc_offset, t.grade, t.paper, ")
                               + kAnswerColumns + kTestsJoin
                               + QStringLiteral(" JOIN answers a ON a.test_id = t.id"
                                                " WHERE p.name = ? AND a.mark IN (?, ?)"
                                                " ORDER BY t.started_ms, t.id, a.position"),
                           {name, kMarkRight, kMarkWrong});
        MistakeBook book;
        while (q.next()) {
            book.add(ReadJudged(q, 5), q.value(0).toInt() != 0,
                     StoredTime(q.value(1).toLongLong(), q.value(2).toInt()), q.value(3).toString(),
                     q.value(4).toString());
        }
        return book.openEntries();
    });
}

ResultsFetch<QList<QuestionItem>> ResultsDatabase::wrongQuestions(const QList<qint64>& testIds)
{
    return guarded<QList<QuestionItem>>([&](QSqlDatabase& db) {
        // Oldest test first, then the order answered.
        struct Found {
            qint64 started;
            qint64 test;
            int position;
            JudgedQuestion judged;
        };
        QList<Found> found;
        // The ids are queried chunk by chunk and the rows are gathered in `found`; an empty id
        // list runs no statement and yields an empty result.
        for (qsizetype at = 0; at < testIds.size(); at += kIdsPerStatement) {
            const QList<qint64> chunk = testIds.mid(at, kIdsPerStatement);
            // The mark comes first because its marker precedes the IN list in the statement.
            QVariantList values{kMarkWrong};
            for (const qint64 id : chunk)
                values << id;
            QSqlQuery q = Exec(db,
                               QStringLiteral("SELECT t.started_ms, t.id, a.position, ") + kAnswerColumns
                                   + QStringLiteral(" FROM answers a JOIN tests t ON t.id = a.test_id"
                                                    " WHERE a.mark = ? AND t.id IN (%1)")
                                         .arg(Placeholders(chunk.size())),
                               values);
            while (q.next())
                found.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(), ReadJudged(q, 3)});
        }
        // No statement has an ORDER BY and the rows come from several chunks, so they are ordered
        // only here: by start time, then test id, then position.
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return std::tie(a.started, a.test, a.position) < std::tie(b.started, b.test, b.position);
        });
        QList<JudgedQuestion> wrong;
        for (const Found& f : found)
            wrong.append(f.judged);
        // Only the judged questions are kept; WrongQuestionItems turns them into the items of the
        // 错题重练.
        return WrongQuestionItems(wrong);
    });
}
