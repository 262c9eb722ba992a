#pragma once
#include "drill/mistakebook.h"
#include "drill/testrecord.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QSqlError;
struct QuestionItem;

// The results history: every test the pupils take, kept in one SQLite file in the data
// folder's self folder, so it moves with the data folder.
//
// Nothing here ever stops a test or a window: a database that is missing its folder,
// locked by another program, read-only, damaged or written by a newer program gives an
// outcome with the reason in plain Chinese, and the next call tries again.

// What a call came to.
struct ResultsOutcome {
    bool ok = true;
    QString reason;  // why not, when !ok
};

// A value read from the history, with the outcome of reading it (the value is empty
// when reading failed).
template <typename T>
struct ResultsFetch {
    T value{};
    ResultsOutcome outcome;
    bool ok() const { return outcome.ok; }
};

// Which tests a list, a chart or a count takes in. Empty fields take in everything.
struct TestFilter {
    std::optional<QString> pupil;  // the stored name; "" is 未署名
    QString grade;
    QString paper;
    QDate from;  // local dates, both included
    QDate to;
    enum class Practice { Include, Exclude, Only };
    Practice practice = Practice::Include;
};

// One line of the table of tests.
struct TestSummary {
    qint64 id = 0;
    QDateTime started;  // in the time zone of the machine it was taken on
    QString pupil;      // stored name
    QString grade;
    QString paper;
    QString paperHash;
    int timeLimitSeconds = 0;
    int summarySeconds = 0;
    qint64 wallMilliseconds = 0;
    int answered = 0;
    int right = 0;
    TestEnding ending = TestEnding::Finished;
    bool practice = false;

    double accuracy() const;   // right / answered, from 0 to 1; 0 with nothing answered
    double seconds() const;    // wall-clock seconds
    double perMinute() const;  // questions answered per wall-clock minute; 0 when no time passed
};

// A judged question as stored, with the cause given to it when it was stored.
struct HistoryQuestion {
    JudgedQuestion judged;
    MistakeCause cause = MistakeCause::None;
};

// One point of a pupil's chart.
struct ProgressPoint {
    qint64 testId = 0;
    QDateTime started;
    double accuracy = 0;   // from 0 to 1
    double perMinute = 0;
    bool practice = false;
};

struct CauseCount {
    MistakeCause cause = MistakeCause::None;
    int count = 0;
};
// "进位错误 5 次，退位错误 2 次"; "没有可以归类的错误" for none.
QString CauseCountsText(const QList<CauseCount>& counts);

// The window's one message when a test's result could not be stored.
QString ResultsNotSavedText(const QString& reason);
// The same for the history that cannot be read.
QString ResultsNotReadText(const QString& reason);

class ResultsDatabase {
public:
    struct Options {
        int busyTimeoutMs = 1500;  // how long to wait for another program's write to finish
        bool durable = true;       // every stored test on the disk before store() returns
    };
    // The schema this program writes; older files are brought up to it on opening.
    static constexpr int kSchemaVersion = 2;

    explicit ResultsDatabase(const QString& path);
    ResultsDatabase(const QString& path, Options options);
    ~ResultsDatabase();
    ResultsDatabase(const ResultsDatabase&) = delete;
    ResultsDatabase& operator=(const ResultsDatabase&) = delete;

    // Data\self\ChengJi.db below the program folder.
    static QString defaultPath();
    QString path() const { return path_; }

    // Opens the file (creating it when missing) and brings its schema up to date. Every
    // other call opens by itself when needed, so calling this first is optional.
    ResultsOutcome open();
    bool isOpen() const { return open_; }

    // Stores one test with all its judged questions, in one transaction: afterwards the
    // history holds the whole test or nothing of it. A test without a judged question is
    // not stored (value 0). Gives the new test's id.
    ResultsFetch<qint64> store(const TestRecord& test);

    // The table of tests, newest first.
    ResultsFetch<QList<TestSummary>> listTests(const TestFilter& filter);
    // One test's questions in the order answered.
    ResultsFetch<QList<HistoryQuestion>> testQuestions(qint64 testId);
    // Accuracy and speed of the filtered tests, oldest first (tests without an answered
    // question left out).
    ResultsFetch<QList<ProgressPoint>> progress(const TestFilter& filter);
    // How often each cause of mistakes occurs in the filtered tests, most frequent first.
    ResultsFetch<QList<CauseCount>> causeCounts(const TestFilter& filter);

    // The grades, and the papers (of one grade, or of all when empty), that tests were
    // taken in, in natural order: the choices of the history's filters.
    ResultsFetch<QStringList> gradesUsed();
    ResultsFetch<QStringList> papersUsed(const QString& grade);

    // The names used so far, in natural order, and the one of the latest test.
    ResultsFetch<QStringList> pupilNames();
    ResultsFetch<QString> lastPupil();
    // Gives a pupil another name; refused when that name is taken (merge instead).
    ResultsOutcome renamePupil(const QString& from, const QString& to);
    // Puts every test of `from` under `into` (a new name simply renames).
    ResultsOutcome mergePupils(const QString& from, const QString& into);
    // Deletes a pupil with every test stored for them.
    ResultsOutcome deletePupil(const QString& name);
    ResultsOutcome deleteTests(const QList<qint64>& testIds);

    // The pupil's open 错题本.
    ResultsFetch<QList<MistakeEntry>> mistakeBook(const QString& pupil);
    // The questions answered wrong in the given tests, each once, oldest test first:
    // a 错题重练 from the history.
    ResultsFetch<QList<QuestionItem>> wrongQuestions(const QList<qint64>& testIds);

private:
    // Runs `body` on the open connection; a failing statement inside it (thrown as a
    // failure of its own) turns into the outcome.
    template <typename T, typename Body>
    ResultsFetch<T> guarded(Body&& body);
    ResultsOutcome ensureOpen();
    ResultsOutcome connect();
    ResultsOutcome fail(const QSqlError& error) const;
    void close();

    QString path_;
    Options options_;
    QString connection_;
    bool open_ = false;
};
