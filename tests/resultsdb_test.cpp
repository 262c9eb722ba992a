// The results history through a real file: what is stored comes back, the filters, the
// chart's points and the counts of causes, pupils renamed, merged and deleted, the
// 错题本, the questions of a 错题重练, and a file of the first version brought up to date.
#include "results_fixture.h"
#include "store/paper.h"
#include "results/resultsdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using fixture::Day;
using fixture::General;
using fixture::Test;

namespace {
// The two grade names used as filter values; filterChoices expects kGrade1 to be listed before
// kGrade2.
const QString kGrade1 = QStringLiteral("一年级");
const QString kGrade2 = QStringLiteral("二年级");
const QString kCarry = QStringLiteral("25＋17＝");   // 42; 32 is a dropped carry
const QString kBorrow = QStringLiteral("43－18＝");  // 25; 35 is a wrong borrow
const QString kTimes = QStringLiteral("6×3＝");      // 18

// Builds a question of type 1 whose question and answer are multi-line text joined by \r\n. Unlike
// General, it takes the mark as given, so the caller can choose right, wrong or an empty mark;
// `whole` fills typedWhole.
JudgedQuestion Fraction(int number, const QString& typed, const QString& whole, const QString& mark)
{
    JudgedQuestion q;
    q.number = number;
    q.question = QStringLiteral(" 1     1 \r\n── ＋ ── ＝\r\n 2     4 ");
    q.answer = QStringLiteral(" 3 \r\n──\r\n 4 \r\n");
    q.type = QStringLiteral("1");
    q.typed = typed;
    q.typedWhole = whole;
    q.mark = mark;
    q.milliseconds = 4000;
    return q;
}

// Runs one statement on a connection of its own and gives the first value.
QVariant Raw(const QString& path, const QString& sql)
{
    // Stays invalid when the file does not open or the statement gives no row, so toInt() then
    // yields 0 and a failed read shows up as a failed comparison.
    QVariant value;
    {
        // Every call reuses the fixed name "raw". This works because the connection is removed
        // again before returning.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
        }
        db.close();
    }
    // The inner scope ends the QSqlDatabase handle first, because Qt warns about a connection that
    // is still in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

// Keeps the order the query returned, so a comparison checks both which tests came back and their
// order.
QStringList Papers(const QList<TestSummary>& tests)
{
    QStringList papers;
    for (const TestSummary& t : tests)
        papers << t.paper;
    return papers;
}

// Formats each item as its number, a space and its question, so a comparison checks the numbering
// as well as the text.
QStringList Questions(const QList<QuestionItem>& items)
{
    QStringList out;
    for (const QuestionItem& item : items)
        out << QStringLiteral("%1 %2").arg(item.number).arg(item.question);
    return out;
}

// Overload for the mistake book that keeps only the question text, in book order.
QStringList Questions(const QList<MistakeEntry>& entries)
{
    QStringList out;
    for (const MistakeEntry& e : entries)
        out << e.question;
    return out;
}

// Compares field by field so a failure names the field. A failing QCOMPARE returns from this
// helper only, so the calling loop still runs on.
void CompareJudged(const JudgedQuestion& got, const JudgedQuestion& want)
{
    QCOMPARE(got.number, want.number);
    QCOMPARE(got.question, want.question);
    QCOMPARE(got.answer, want.answer);
    QCOMPARE(got.type, want.type);
    QCOMPARE(got.typed, want.typed);
    QCOMPARE(got.typedWhole, want.typedWhole);
    QCOMPARE(got.mark, want.mark);
    QCOMPARE(got.milliseconds, want.milliseconds);
}

// The first version's tables as that program made them, kept here as they were.
const char* const kVersion1Tables[] = {
    "CREATE TABLE pupils (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE tests (id INTEGER PRIMARY KEY, pupil_id INTEGER NOT NULL REFERENCES pupils(id) ON DELETE CASCADE,"
    " grade TEXT NOT NULL, paper TEXT NOT NULL, paper_hash TEXT NOT NULL, time_limit INTEGER NOT NULL,"
    " started_ms INTEGER NOT NULL, utc_offset INTEGER NOT NULL, summary_seconds INTEGER NOT NULL,"
    " wall_ms INTEGER NOT NULL, answered INTEGER NOT NULL, right_count INTEGER NOT NULL, ending TEXT NOT NULL,"
    " practice INTEGER NOT NULL)",
    "CREATE TABLE answers (test_id INTEGER NOT NULL REFERENCES tests(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL, number INTEGER NOT NULL, question TEXT NOT NULL, answer TEXT NOT NULL,"
    " type TEXT NOT NULL, typed TEXT NOT NULL, typed_whole TEXT NOT NULL, mark TEXT NOT NULL, ms INTEGER NOT NULL,"
    " PRIMARY KEY (test_id, position))",
    "CREATE INDEX tests_by_pupil ON tests(pupil_id, started_ms)",
    "CREATE INDEX tests_by_time ON tests(started_ms)",
};
} // namespace

// Lets TestFilter be a column in filters_data and be read back with QFETCH.
Q_DECLARE_METATYPE(TestFilter)

class ResultsDbTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every test function, so each one starts with an empty temporary
    // folder and no results file.
    void init();
    void roundTripThroughFile();
    void testWithoutQuestionsNotStored();
    void filters_data();
    void filters();
    void filterChoices();
    void progressAndCauses();
    void pupilNamesRenameMerge();
    void deletingPupilTakesEverything();
    void deletingTests();
    void mistakeBook();
    void wrongQuestionsOfTests();
    void migratesFromVersion1();

private:
    // The "self" subfolder has to exist before the database is used; init makes it afresh for each
    // test.
    QString path() const { return dir_->filePath(QStringLiteral("self/ChengJi.db")); }
    // Replacing this in init deletes the previous test's folder together with its file.
    std::unique_ptr<QTemporaryDir> dir_;
};

void ResultsDbTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("self")));
}

void ResultsDbTest::roundTripThroughFile()
{
    // The pupil name has spaces around it, which come back trimmed. Question 1 gives 32 for 42 and
    // question 2 is right. Question 3 is a fraction marked wrong, and question 4 has a whole part
    // and no mark. So all four count as answered, but only one counts as right.
    TestRecord a = Test(QStringLiteral("  张三 "), kGrade1, QStringLiteral("第1套"), Day(3, 1, 9),
                        {General(1, kCarry, "42", "32", 2100), General(2, kTimes, "18", "18", 900),
                         Fraction(3, QStringLiteral("4\r\r3"), QString(), kMarkWrong),
                         Fraction(4, QStringLiteral("\r\r"), QStringLiteral("2"), QString())});
    // These override the fixture's defaults, so the round trip shows that each value is stored
    // rather than defaulted.
    a.ending = TestEnding::TimeUp;
    a.timeLimitSeconds = 120;
    a.summarySeconds = 95;
    a.wallMilliseconds = 131500;
    // An unnamed practice test on a later day; it lists first because the newest test comes first.
    TestRecord b = Test(QString(), kGrade1, QStringLiteral("错题重练"), Day(3, 2, 15),
                        {General(1, kCarry, "42", "42")}, true);
    b.ending = TestEnding::Unfinished;
    qint64 idA = 0;
    {
        ResultsDatabase db(path());
        const ResultsFetch<qint64> storedA = db.store(a);
        const ResultsFetch<qint64> storedB = db.store(b);
        QVERIFY2(storedA.ok() && storedB.ok(), qPrintable(storedA.outcome.reason + storedB.outcome.reason));
        // Ids are positive and grow with each store; 0 is what a test that was not stored gets
        // back.
        QVERIFY(storedA.value > 0 && storedB.value > storedA.value);
        idA = storedA.value;
    }
    // The file is left in write-ahead log mode and stamped with the current schema version.
    QCOMPARE(Raw(path(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(Raw(path(), QStringLiteral("PRAGMA user_version")).toInt(), ResultsDatabase::kSchemaVersion);

    ResultsDatabase again(path());
    const ResultsFetch<QList<TestSummary>> tests = again.listTests({});
    QVERIFY2(tests.ok(), qPrintable(tests.outcome.reason));
    QCOMPARE(Papers(tests.value), QStringList({"错题重练", "第1套"}));  // newest first
    const TestSummary& sa = tests.value.at(1);
    QCOMPARE(sa.id, idA);
    QCOMPARE(sa.pupil, QStringLiteral("张三"));
    QCOMPARE(sa.grade, kGrade1);
    QCOMPARE(sa.paperHash, QStringLiteral("hash-第1套"));
    QCOMPARE(sa.started, Day(3, 1, 9));
    // Both the start time and its UTC offset survive the round trip.
    QCOMPARE(sa.started.offsetFromUtc(), Day(3, 1, 9).offsetFromUtc());
    QCOMPARE(sa.timeLimitSeconds, 120);
    QCOMPARE(sa.summarySeconds, 95);
    QCOMPARE(sa.wallMilliseconds, qint64(131500));
    QCOMPARE(sa.answered, 4);
    QCOMPARE(sa.right, 1);
    QCOMPARE(sa.ending, TestEnding::TimeUp);
    QVERIFY(!sa.practice);
    const TestSummary& sb = tests.value.at(0);
    QCOMPARE(sb.pupil, QString());
    QVERIFY(sb.practice);
    QCOMPARE(sb.ending, TestEnding::Unfinished);

    const ResultsFetch<QList<HistoryQuestion>> questions = again.testQuestions(idA);
    QVERIFY(questions.ok());
    QCOMPARE(questions.value.size(), a.questions.size());
    for (qsizetype i = 0; i < a.questions.size(); ++i)
        CompareJudged(questions.value.at(i).judged, a.questions.at(i));
    // Each question comes back with a cause. Here that is a dropped carry for 32 against 42 and a
    // swapped fraction for question 3; the right answer and the unmarked question get None.
    QCOMPARE(questions.value.at(0).cause, MistakeCause::DroppedCarry);
    QCOMPARE(questions.value.at(1).cause, MistakeCause::None);
    QCOMPARE(questions.value.at(2).cause, MistakeCause::SwappedFraction);
    QCOMPARE(questions.value.at(3).cause, MistakeCause::None);
    // An id that no test has gives an empty list.
    QCOMPARE(again.testQuestions(idA + 100).value.size(), 0);
}

void ResultsDbTest::testWithoutQuestionsNotStored()
{
    ResultsDatabase db(path());
    // A test with no questions is reported as success with id 0. It stores nothing, not even the
    // pupil's name.
    const ResultsFetch<qint64> stored = db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("第1套"), Day(3, 1), {}));
    QVERIFY(stored.ok());
    QCOMPARE(stored.value, qint64(0));
    QCOMPARE(db.listTests({}).value.size(), 0);
    QCOMPARE(db.pupilNames().value, QStringList());
}

void ResultsDbTest::filters_data()
{
    QTest::addColumn<TestFilter>("filter");
    QTest::addColumn<QStringList>("papers");  // newest first

    // A default filter leaves every field unset, so nothing is filtered out.
    TestFilter all;
    QTest::addRow("everything") << all << QStringList{"d", "c", "b", "a"};
    TestFilter f;
    f.pupil = QStringLiteral("张三");
    QTest::addRow("pupil") << f << QStringList{"b", "a"};
    // An empty pupil name, unlike the unset pupil in `all`, selects only the tests stored without
    // a name.
    f.pupil = QString();
    QTest::addRow("unnamed_pupil") << f << QStringList{"d"};
    f.pupil = QStringLiteral("王五");
    QTest::addRow("unknown_pupil") << f << QStringList{};
    // Starting again from `all` keeps fields set for earlier rows out of this one.
    f = all;
    f.grade = kGrade1;
    // c and d share kGrade1 with a; b is the only second-grade test.
    QTest::addRow("grade") << f << QStringList{"d", "c", "a"};
    f.pupil = QStringLiteral("张三");
    QTest::addRow("grade_and_pupil") << f << QStringList{"a"};
    f = all;
    f.paper = QStringLiteral("c");
    QTest::addRow("paper") << f << QStringList{"c"};
    f = all;
    f.from = QDate(2024, 3, 5);
    // A `from` day keeps tests at any hour of that day, so b in the morning and c late in the
    // evening both stay.
    QTest::addRow("from_day") << f << QStringList{"d", "c", "b"};
    f = all;
    f.to = QDate(2024, 3, 5);
    QTest::addRow("to_day_includes_its_evening") << f << QStringList{"c", "b", "a"};
    // Keeps `to` from the row before; a and d fall outside on either side.
    f.from = QDate(2024, 3, 2);
    f.to = QDate(2024, 3, 9);
    QTest::addRow("between") << f << QStringList{"c", "b"};
    f = all;
    // Practice filtering has three settings: the default keeps both kinds, Exclude drops d, and
    // Only keeps just d.
    f.practice = TestFilter::Practice::Exclude;
    QTest::addRow("without_practice") << f << QStringList{"c", "b", "a"};
    f.practice = TestFilter::Practice::Only;
    QTest::addRow("practice_only") << f << QStringList{"d"};
}

void ResultsDbTest::filters()
{
    QFETCH(TestFilter, filter);
    ResultsDatabase db(path());
    // Each stored test holds one right question; only pupil, grade, paper, time and practice
    // differ.
    const QList<JudgedQuestion> one{General(1, kTimes, "18", "18")};
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("a"), Day(3, 1), one)).ok());
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade2, QStringLiteral("b"), Day(3, 5, 8), one)).ok());
    // Stored late on the same day as b, so the `to` bound must cover that evening.
    QVERIFY(db.store(Test(QStringLiteral("李四"), kGrade1, QStringLiteral("c"), QDateTime(QDate(2024, 3, 5), QTime(23, 30)), one)).ok());
    QVERIFY(db.store(Test(QString(), kGrade1, QStringLiteral("d"), Day(3, 10), one, true)).ok());
    const ResultsFetch<QList<TestSummary>> tests = db.listTests(filter);
    QVERIFY(tests.ok());
    // QTEST compares the result against the papers column of the current row.
    QTEST(Papers(tests.value), "papers");
}

void ResultsDbTest::filterChoices()
{
    ResultsDatabase db(path());
    const QList<JudgedQuestion> one{General(1, kTimes, "18", "18")};
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade2, QStringLiteral("第10套"), Day(3, 1), one)).ok());
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("第2套"), Day(3, 2), one)).ok());
    QVERIFY(db.store(Test(QStringLiteral("李四"), kGrade1, QStringLiteral("第10套"), Day(3, 3), one)).ok());
    QVERIFY(db.store(Test(QStringLiteral("李四"), kGrade1, QStringLiteral("第2套"), Day(3, 4), one)).ok());
    // Each grade and each paper comes once, however many tests use it.
    QCOMPARE(db.gradesUsed().value, QStringList({kGrade1, kGrade2}));
    // The numbers inside paper names compare as numbers, so 第2套 comes before 第10套. Plain text
    // order would put 第10套 first, since its 1 sorts before 2.
    QCOMPARE(db.papersUsed(QString()).value, QStringList({"第2套", "第10套"}));
    // Restricted to a grade, only the papers taken in that grade are listed; an unknown grade
    // gives an empty list.
    QCOMPARE(db.papersUsed(kGrade2).value, QStringList({"第10套"}));
    QCOMPARE(db.papersUsed(QStringLiteral("六年级")).value, QStringList());
}

void ResultsDbTest::progressAndCauses()
{
    ResultsDatabase db(path());
    TestRecord first = Test(QStringLiteral("张三"), kGrade1, QStringLiteral("第1套"), Day(3, 1),
                            {General(1, kCarry, "42", "32"), General(2, kTimes, "18", "18")});
    // perMinute is questions over wall time in minutes. Here that is 2 in 0.5 minutes, giving 4.0.
    // For `second` it is 4 in 120000 ms, that is 2 minutes, giving 2.0.
    first.wallMilliseconds = 30000;  // 2 questions in half a minute
    TestRecord second = Test(QStringLiteral("张三"), kGrade1, QStringLiteral("第2套"), Day(3, 2),
                             {General(1, kCarry, "42", "32"), General(2, kBorrow, "25", "35"),
                              General(3, kTimes, "18", "18"), General(4, kTimes, "18", "18")});
    second.wallMilliseconds = 120000;
    TestRecord other = Test(QStringLiteral("李四"), kGrade1, QStringLiteral("第1套"), Day(3, 3),
                            {General(1, kBorrow, "25", "35")});
    QVERIFY(db.store(second).ok());  // stored out of order: the chart goes by time
    QVERIFY(db.store(first).ok());
    QVERIFY(db.store(other).ok());

    TestFilter pupil;
    pupil.pupil = QStringLiteral("张三");
    const ResultsFetch<QList<ProgressPoint>> points = db.progress(pupil);
    QVERIFY(points.ok());
    QCOMPARE(points.value.size(), 2);
    QCOMPARE(points.value.at(0).started, Day(3, 1));
    // Accuracy is right over answered: 1 of 2 here, 2 of 4 in the later test, both 0.5.
    QCOMPARE(points.value.at(0).accuracy, 0.5);
    QCOMPARE(points.value.at(0).perMinute, 4.0);
    QCOMPARE(points.value.at(1).accuracy, 0.5);
    QCOMPARE(points.value.at(1).perMinute, 2.0);

    const ResultsFetch<QList<CauseCount>> counts = db.causeCounts(pupil);
    QVERIFY(counts.ok());
    // This pupil has 32 for 42 twice (dropped carry) and 35 for 25 once (wrong borrow), listed in
    // that order.
    QCOMPARE(CauseCountsText(counts.value), QStringLiteral("进位错误 2 次，退位错误 1 次"));
    TestFilter everyone;
    // With no pupil set, the other pupil's 35 for 25 adds a second borrow mistake.
    QCOMPARE(CauseCountsText(db.causeCounts(everyone).value), QStringLiteral("进位错误 2 次，退位错误 2 次"));
    pupil.pupil = QStringLiteral("王五");
    // A pupil with no tests gets the text for no classifiable mistakes, not an empty string.
    QCOMPARE(CauseCountsText(db.causeCounts(pupil).value), QStringLiteral("没有可以归类的错误"));
}

void ResultsDbTest::pupilNamesRenameMerge()
{
    ResultsDatabase db(path());
    const QList<JudgedQuestion> one{General(1, kTimes, "18", "18")};
    // Five pupils, one of them unnamed, stored in this order with the same start time.
    for (const char* name : {"学生10", "张三", "", "学生2", "李四"})
        QVERIFY(db.store(Test(QString::fromUtf8(name), kGrade1, QStringLiteral("卷"), Day(3, 1), one)).ok());
    // The unnamed pupil comes first, and the numbers in names compare as numbers, 2 before 10.
    QCOMPARE(db.pupilNames().value, QStringList({"", "学生2", "学生10", "张三", "李四"}));
    // Every test shares one start time, and the pupil stored last is the one given back.
    QCOMPARE(db.lastPupil().value, QStringLiteral("李四"));

    // The new name is trimmed, and the pupil's tests follow it.
    QVERIFY(db.renamePupil(QStringLiteral("李四"), QStringLiteral(" 李小四 ")).ok);
    QCOMPARE(db.lastPupil().value, QStringLiteral("李小四"));
    TestFilter f;
    f.pupil = QStringLiteral("李小四");
    QCOMPARE(db.listTests(f).value.size(), 1);

    // Renaming onto a name already in use is refused, with a reason that points to merging
    // instead.
    const ResultsOutcome taken = db.renamePupil(QStringLiteral("张三"), QStringLiteral("学生2"));
    QVERIFY(!taken.ok);
    QVERIFY2(taken.reason.contains(QStringLiteral("合并")), qPrintable(taken.reason));
    // 未署名 is refused as a new name; the merge further down shows it stands for the unnamed pupil.
    const ResultsOutcome unnamedTaken = db.renamePupil(QStringLiteral("张三"), QStringLiteral("未署名"));
    QVERIFY(!unnamedTaken.ok);
    QVERIFY2(unnamedTaken.reason.contains(QStringLiteral("未署名")), qPrintable(unnamedTaken.reason));
    const ResultsOutcome missing = db.renamePupil(QStringLiteral("王五"), QStringLiteral("王六"));
    QVERIFY(!missing.ok);
    QVERIFY2(missing.reason.contains(QStringLiteral("王五")), qPrintable(missing.reason));
    // A new name that trims to the old one succeeds and changes nothing.
    QVERIFY(db.renamePupil(QStringLiteral("张三"), QStringLiteral("张三 ")).ok);
    QCOMPARE(db.pupilNames().value, QStringList({"", "学生2", "学生10", "张三", "李小四"}));

    // Merging moves the first pupil's tests to the second name and drops the first name.
    QVERIFY(db.mergePupils(QStringLiteral("学生2"), QStringLiteral("学生10")).ok);
    QVERIFY(db.mergePupils(QStringLiteral("未署名"), QStringLiteral("王五")).ok);  // into a new name
    // The empty name is gone after its test moved to 王五, a name that had no tests before.
    QCOMPARE(db.pupilNames().value, QStringList({"学生10", "张三", "李小四", "王五"}));
    f.pupil = QStringLiteral("学生10");
    QCOMPARE(db.listTests(f).value.size(), 2);
    // The source name no longer exists, so merging it again fails.
    QVERIFY(!db.mergePupils(QStringLiteral("学生2"), QStringLiteral("学生10")).ok);
}

void ResultsDbTest::deletingPupilTakesEverything()
{
    ResultsDatabase db(path());
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("a"), Day(3, 1),
                          {General(1, kCarry, "42", "32"), General(2, kTimes, "18", "18")}))
                .ok());
    QVERIFY(db.store(Test(QStringLiteral("李四"), kGrade1, QStringLiteral("b"), Day(3, 2),
                          {General(1, kCarry, "42", "32")}))
                .ok());
    QVERIFY(db.deletePupil(QStringLiteral("张三")).ok);
    QVERIFY(db.deletePupil(QStringLiteral("王五")).ok);  // nothing to delete is no failure
    QCOMPARE(db.pupilNames().value, QStringList({"李四"}));
    QCOMPARE(Papers(db.listTests({}).value), QStringList({"b"}));
    // The questions went with the test: nothing left behind in the file.
    QCOMPARE(Raw(path(), QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), 1);
    // Counts are taken from what is left: only the other pupil's one carry mistake.
    QCOMPARE(CauseCountsText(db.causeCounts({}).value), QStringLiteral("进位错误 1 次"));
}

void ResultsDbTest::deletingTests()
{
    ResultsDatabase db(path());
    QList<qint64> ids;
    for (const char* paper : {"a", "b", "c"}) {
        // The returned ids are kept so that two of the three tests can be deleted by id.
        ids << db.store(Test(QStringLiteral("张三"), kGrade1, QString::fromUtf8(paper), Day(3, 1),
                             {General(1, kTimes, "18", "18")}))
                   .value;
    }
    QVERIFY(db.deleteTests({ids.at(0), ids.at(2)}).ok);
    QCOMPARE(Papers(db.listTests({}).value), QStringList({"b"}));
    // Only b's single question remains; the questions of the deleted tests went with them.
    QCOMPARE(Raw(path(), QStringLiteral("SELECT COUNT(*) FROM answers")).toInt(), 1);
    QCOMPARE(db.pupilNames().value, QStringList({"张三"}));  // the name stays in the list
    // An empty id list is no failure.
    QVERIFY(db.deleteTests({}).ok);
}

void ResultsDbTest::mistakeBook()
{
    ResultsDatabase db(path());
    const QString pupil = QStringLiteral("小明");
    // Stores a test for this pupil named after its day and started on that day, so each later call
    // is newer.
    auto store = [&](int day, QList<JudgedQuestion> questions, bool practice) {
        QVERIFY(db.store(Test(pupil, kGrade1, QStringLiteral("第%1天").arg(day), Day(3, day), questions, practice)).ok());
    };
    // Its answer spans two lines and its mark is cleared below, so it is neither right nor wrong
    // and must stay out of the book.
    JudgedQuestion unjudgeable = General(4, QStringLiteral("1＋1＝"), QStringLiteral("1\r\n2"), QString());
    unjudgeable.mark.clear();
    store(1, {General(1, kCarry, "42", "32"), General(2, kTimes, "18", "18"), General(3, kBorrow, "25", "35"), unjudgeable},
          false);
    // Another pupil's wrong answer must not appear in this pupil's book.
    QVERIFY(db.store(Test(QStringLiteral("别人"), kGrade1, QStringLiteral("x"), Day(3, 1), {General(1, kTimes, "18", "9")})).ok());

    ResultsFetch<QList<MistakeEntry>> book = db.mistakeBook(pupil);
    QVERIFY(book.ok());
    // Only the two wrong answers enter; the right one and the unmarked one do not.
    QCOMPARE(Questions(book.value), QStringList({kCarry, kBorrow}));
    QCOMPARE(book.value.at(0).timesWrong, 1);
    QCOMPARE(book.value.at(0).lastCause, MistakeCause::DroppedCarry);
    QCOMPARE(book.value.at(0).lastTyped, QStringLiteral("32"));
    QCOMPARE(book.value.at(0).paper, QStringLiteral("第1天"));
    QCOMPARE(book.value.at(1).lastCause, MistakeCause::WrongBorrow);

    store(2, {General(1, kCarry, "42", "42"), General(2, kBorrow, "25", "25")}, true);  // practice: one right each
    store(3, {General(1, kCarry, "42", "42")}, false);                                  // a test: does not count
    QCOMPARE(Questions(db.mistakeBook(pupil).value), QStringList({kCarry, kBorrow}));
    store(4, {General(1, kCarry, "42", "42")}, true);  // the second right in practice: it leaves
    book = db.mistakeBook(pupil);
    QCOMPARE(Questions(book.value), QStringList({kBorrow}));
    // kBorrow keeps its one right answer from practice; one is not enough for it to leave.
    QCOMPARE(book.value.at(0).rightInPractice, 1);

    store(5, {General(1, kCarry, "42", "52")}, false);  // wrong again: back in the book, counted afresh
    book = db.mistakeBook(pupil);
    QCOMPARE(Questions(book.value), QStringList({kCarry, kBorrow}));  // most recently missed first
    // timesWrong counts both wrong answers to kCarry, while the practice count starts again from
    // 0.
    QCOMPARE(book.value.at(0).timesWrong, 2);
    QCOMPARE(book.value.at(0).rightInPractice, 0);
    QCOMPARE(book.value.at(0).lastTyped, QStringLiteral("52"));
    // 52 for 42 fits no cause, so the latest cause is None, although the first miss was a dropped
    // carry.
    QCOMPARE(book.value.at(0).lastCause, MistakeCause::None);
    // MistakeBookItems turns the entries into questions numbered from 1 in book order.
    QCOMPARE(Questions(MistakeBookItems(book.value)), QStringList({"1 " + kCarry, "2 " + kBorrow}));

    QCOMPARE(db.mistakeBook(QStringLiteral("王五")).value.size(), 0);
}

void ResultsDbTest::wrongQuestionsOfTests()
{
    ResultsDatabase db(path());
    const qint64 older = db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("a"), Day(3, 1),
                                       {General(1, kCarry, "42", "32"), General(2, kTimes, "18", "18"),
                                        General(3, kBorrow, "25", "35")}))
                             .value;
    const qint64 newer = db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("b"), Day(3, 2),
                                       {General(1, kBorrow, "25", "15"), General(2, QStringLiteral("7＋8＝"), "15", "16")}))
                             .value;
    // The ids are passed newer first, yet the result starts with the older test's kCarry and
    // kBorrow, then b's 7＋8＝. kBorrow, wrong in both tests, appears once, and the items are
    // renumbered 1 to 3.
    const ResultsFetch<QList<QuestionItem>> items = db.wrongQuestions({newer, older});
    QVERIFY(items.ok());
    QCOMPARE(Questions(items.value), QStringList({"1 " + kCarry, "2 " + kBorrow, "3 7＋8＝"}));
    // Each item carries the right answer and the type, not what was typed, so it can be set as a
    // fresh question.
    QCOMPARE(items.value.at(0).answer, QStringLiteral("42"));
    QCOMPARE(items.value.at(0).type, QStringLiteral("0"));
    QCOMPARE(Questions(db.wrongQuestions({newer}).value), QStringList({"1 " + kBorrow, "2 7＋8＝"}));
    QCOMPARE(db.wrongQuestions({}).value.size(), 0);
}

void ResultsDbTest::migratesFromVersion1()
{
    {
        // Builds a first-version file by hand on a connection of its own, which is closed and
        // removed before ResultsDatabase opens the file.
        QSqlDatabase v1 = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        v1.setDatabaseName(path());
        QVERIFY(v1.open());
        QSqlQuery q(v1);
        for (const char* sql : kVersion1Tables)
            QVERIFY2(q.exec(QString::fromUtf8(sql)), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO pupils VALUES (1, '张三')")));
        // One test for pupil 1 whose start time comes from Day, so it can be compared after the
        // upgrade.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO tests VALUES (1, 1, '一年级', '第1套', 'h', 60, %1, 28800, 30,"
                                      " 45000, 2, 1, 'finished', 0)")
                           .arg(Day(3, 1).toMSecsSinceEpoch())));
        // Old rows carry marks but no cause; the first one gives 32 for 42.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO answers VALUES (1, 1, 1, '25＋17＝', '42', '0', '32', '', '×', 1000),"
                                      " (1, 2, 2, '6×3＝', '18', '0', '18', '', '√', 800)")));
        // user_version 1 marks the file as first-version.
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 1")));
        v1.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));

    ResultsDatabase db(path());
    // Opening upgrades the file and reports how that went.
    const ResultsOutcome opened = db.open();
    QVERIFY2(opened.ok, qPrintable(opened.reason));
    QCOMPARE(Raw(path(), QStringLiteral("PRAGMA user_version")).toInt(), 2);
    const ResultsFetch<QList<TestSummary>> tests = db.listTests({});
    QVERIFY(tests.ok());
    QCOMPARE(Papers(tests.value), QStringList({"第1套"}));
    QCOMPARE(tests.value.at(0).pupil, QStringLiteral("张三"));
    QCOMPARE(tests.value.at(0).wallMilliseconds, qint64(45000));
    // The old test keeps id 1 across the upgrade.
    const QList<HistoryQuestion> questions = db.testQuestions(1).value;
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions.at(0).cause, MistakeCause::DroppedCarry);  // given its cause on the way up
    QCOMPARE(questions.at(0).judged.typed, QStringLiteral("32"));
    QCOMPARE(questions.at(1).cause, MistakeCause::None);
    // A test stored after the upgrade counts alongside the old one, giving 2 carry mistakes.
    QVERIFY(db.store(Test(QStringLiteral("张三"), kGrade1, QStringLiteral("第2套"), Day(3, 2),
                          {General(1, kCarry, "42", "32")}))
                .ok());
    QCOMPARE(CauseCountsText(db.causeCounts({}).value), QStringLiteral("进位错误 2 次"));
}

QTEST_GUILESS_MAIN(ResultsDbTest)
#include "resultsdb_test.moc"
