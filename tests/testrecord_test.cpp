// The plain parts of a stored test: pupil names, the paper's fingerprint, time limits,
// the questions of a 错题重练 and the rule by which a question leaves the 错题本.
#include "drill/course.h"
#include "drill/mistakebook.h"
#include "drill/testrecord.h"
#include "results_fixture.h"
#include "store/paper.h"

#include <QtTest>

using fixture::General;

// Data-driven cases come in pairs: each `_data` slot fills the rows that its namesake slot reads
// with QFETCH and QTEST, and QtTest runs the namesake once per row.
class TestRecordTest : public QObject {
    Q_OBJECT
private slots:
    void pupilNames_data();
    void pupilNames();
    void paperHash();
    void timeLimits_data();
    void timeLimits();
    void wrongQuestionItems();
    void judgedFromRow();
    void leavesTheBook_data();
    void leavesTheBook();
};

void TestRecordTest::pupilNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // Each row gives the typed text, its stored form after CleanPupilName, and the shown form of
    // that stored value.
    QTest::addRow("name") << "张三" << "张三" << "张三";
    // Leading and trailing ASCII blanks and tabs are trimmed; the full-width space in the last row
    // is kept whole, so trimming does not reach it.
    QTest::addRow("blanks_trimmed") << " \t张三 " << "张三" << "张三";
    QTest::addRow("nothing") << "" << "" << "未署名";
    QTest::addRow("blanks_only") << "   " << "" << "未署名";
    // Typing the placeholder itself stores an empty name, so "未署名" can never be saved as a real
    // pupil's name.
    QTest::addRow("unnamed_typed") << "未署名" << "" << "未署名";
    QTest::addRow("fullwidth_space_kept") << "张三　" << "张三　" << "张三　";
}

// Chains both steps: the stored value, not the typed one, is what PupilDisplayName receives, so an
// empty stored name comes back as the placeholder.
void TestRecordTest::pupilNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(CleanPupilName(typed), stored);
    QTEST(PupilDisplayName(stored), "shown");
}

void TestRecordTest::paperHash()
{
    const QList<QuestionItem> paper{{1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("0")},
                                    {2, QStringLiteral("6×3＝"), QStringLiteral("18"), QStringLiteral("0")}};
    const QString hash = PaperContentHash(paper);
    // The hash is checked only for a fixed length of 64 characters and for repeating across calls;
    // its content is not compared.
    QCOMPARE(hash.size(), 64);
    QCOMPARE(PaperContentHash(paper), hash);
    // The hash must change when an answer, a type or the order of questions changes, so each copy
    // alters a single thing against the original paper.
    QList<QuestionItem> changed = paper;
    changed[1].answer = QStringLiteral("19");
    QVERIFY(PaperContentHash(changed) != hash);
    changed = paper;
    changed[0].type = QStringLiteral("2");
    QVERIFY(PaperContentHash(changed) != hash);
    const QList<QuestionItem> swapped{paper[1], paper[0]};
    QVERIFY(PaperContentHash(swapped) != hash);
    // Fields run together differently are a different paper.
    const QList<QuestionItem> shifted{{1, QStringLiteral("25＋17＝4"), QStringLiteral("2"), QStringLiteral("0")},
                                      paper[1]};
    QVERIFY(PaperContentHash(shifted) != hash);
    // An empty paper still gets a hash, and it differs from this two-question one.
    QVERIFY(PaperContentHash({}) != hash);
}

void TestRecordTest::timeLimits_data()
{
    // index is a position in the time-limit list and seconds is what TimeLimitSeconds returns for
    // it. TimeLimitText is fed those seconds, so 0 must read "不限制".
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::addRow("one_minute") << 0 << 60 << "1分钟";
    QTest::addRow("two_minutes_ticks_short") << 1 << 120 << "2分钟";
    QTest::addRow("five_minutes") << 3 << 300 << "5分钟";
    QTest::addRow("fifteen_minutes") << 5 << 900 << "15分钟";
    QTest::addRow("no_limit") << 6 << 0 << "不限制";
    // An index past the end of the list is treated like the no-limit entry, giving 0 seconds.
    QTest::addRow("outside_list") << 9 << 0 << "不限制";
}

void TestRecordTest::timeLimits()
{
    QFETCH(int, index);
    QFETCH(int, seconds);
    QCOMPARE(TimeLimitSeconds(index), seconds);
    QTEST(TimeLimitText(seconds), "text");
}

void TestRecordTest::wrongQuestionItems()
{
    // The two-line answer with a cleared mark stands for a question that could not be judged.
    JudgedQuestion unjudged = General(5, QStringLiteral("1＋1＝"), QStringLiteral("1\r\n2"), QString());
    unjudged.mark.clear();
    const QList<JudgedQuestion> judged{
        General(1, QStringLiteral("25＋17＝"), "42", "32"), General(2, QStringLiteral("6×3＝"), "18", "18"),
        General(3, QStringLiteral("43－18＝"), "25", "35"),
        General(4, QStringLiteral("25＋17＝"), "42", "52"),  // the same question again
        unjudged,
        General(6, QStringLiteral("25＋17＝"), "43", "32"),  // same text, another answer: another question
    };
    // Only wrong questions are kept. Question 2 is right and question 5 has no mark, so both drop
    // out. Question 4 repeats question 1 in text and answer and merges with it. Question 6 has the
    // same text with another answer and stays, giving 3 items.
    const QList<QuestionItem> items = WrongQuestionItems(judged);
    QCOMPARE(items.size(), 3);
    // Items are renumbered from 1 in order of first appearance: judged numbers 1, 3 and 6 become
    // 1, 2 and 3.
    QCOMPARE(items.at(0).number, 1);
    QCOMPARE(items.at(0).question, QStringLiteral("25＋17＝"));
    QCOMPARE(items.at(1).number, 2);
    QCOMPARE(items.at(1).question, QStringLiteral("43－18＝"));
    QCOMPARE(items.at(2).number, 3);
    QCOMPARE(items.at(2).answer, QStringLiteral("43"));
    // A general question keeps type "0" in its drill item.
    QCOMPARE(items.at(2).type, QStringLiteral("0"));
}

void TestRecordTest::judgedFromRow()
{
    QuestionRow row{QStringLiteral("7"), QStringLiteral("分数题"), QStringLiteral(" 3 \r\n2──\r\n 4 \r\n"),
                    QStringLiteral("3\r\r4"), kMarkWrong, QStringLiteral("1")};
    // The whole-part text " 1 " comes back trimmed as "1", and 5300 is kept as milliseconds.
    const JudgedQuestion fraction = JudgedFromRow(row, QStringLiteral(" 1 "), 5300);
    QCOMPARE(fraction.number, 7);
    QCOMPARE(fraction.question, row.question);
    QCOMPARE(fraction.answer, row.answer);
    QCOMPARE(fraction.typed, row.typed);
    QCOMPARE(fraction.typedWhole, QStringLiteral("1"));
    QCOMPARE(fraction.mark, kMarkWrong);
    QCOMPARE(fraction.milliseconds, qint64(5300));
    // The typed whole part does not match the stored answer, and cause() classes that as
    // WrongWholePart.
    QCOMPARE(fraction.cause(), MistakeCause::WrongWholePart);
    // With type "0" there is no whole-part box, so the same whole-part text is dropped.
    row.type = QStringLiteral("0");
    QCOMPARE(JudgedFromRow(row, QStringLiteral("1"), 0).typedWhole, QString());  // no such box
}

// A question's answers over time: "W" wrong, "R" right in a test, "P" right in
// practice, "p" wrong in practice, "-" not judgeable.
void TestRecordTest::leavesTheBook_data()
{
    // The rows fix the rule. A wrong answer in a test or in practice adds to timesWrong. Two
    // practice rights since the last wrong take the question out. Test rights and unjudgeable
    // answers neither count toward that pair nor break it.
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("inBook");
    QTest::addColumn<int>("timesWrong");
    QTest::addRow("never_wrong") << "RRP" << false << 0;
    QTest::addRow("wrong_once") << "W" << true << 1;
    QTest::addRow("one_practice_right") << "WP" << true << 1;
    QTest::addRow("two_practice_rights") << "WPP" << false << 1;
    QTest::addRow("rights_in_tests_do_not_count") << "WRRR" << true << 1;
    QTest::addRow("test_right_between_practice") << "WPRP" << false << 1;
    QTest::addRow("wrong_in_practice_starts_again") << "WPpP" << true << 2;
    QTest::addRow("wrong_after_leaving_comes_back") << "WPPW" << true << 2;
    QTest::addRow("right_before_wrong_counts_nothing") << "PPW" << true << 1;
    QTest::addRow("unjudgeable_never_enters") << "--" << false << 0;
    QTest::addRow("unjudgeable_breaks_nothing") << "WP-P" << false << 1;
}

void TestRecordTest::leavesTheBook()
{
    QFETCH(QString, history);
    MistakeBook book;
    // Each answer gets its own day, starting from fixture day 3-1, so the history stays in time
    // order.
    QDateTime when = fixture::Day(3, 1);
    for (const QChar c : history) {
        // Every wrong answer is "32" for 25＋17, which is why the last cause checked below is
        // DroppedCarry.
        JudgedQuestion q = General(1, QStringLiteral("25＋17＝"), "42", c == 'W' || c == 'p' ? "32" : "42");
        if (c == '-')
            q.mark.clear();
        // The second argument is true for practice answers, both 'P' and 'p'.
        book.add(q, c == 'P' || c == 'p', when, QStringLiteral("一年级"), QStringLiteral("第1套"));
        when = when.addDays(1);
    }
    const QList<MistakeEntry> open = book.openEntries();
    QFETCH(bool, inBook);
    // At most one entry can be open, because every answer in the history is to the same question.
    QCOMPARE(open.size(), inBook ? 1 : 0);
    if (inBook) {
        QTEST(open.at(0).timesWrong, "timesWrong");
        QCOMPARE(open.at(0).lastCause, MistakeCause::DroppedCarry);
    }
}

// No widgets are built here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRecordTest)
#include "testrecord_test.moc"
