// The table of tests as the history window shows it and as 导出 writes it: the texts of
// a line, the model a view reads, and the CSV read back field by field (byte-order mark,
// Chinese, commas, quotes and line breaks in names).
#include "store/csv.h"
#include "results/testtable.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Reads CSV the way a spreadsheet does: quoted fields may hold commas, doubled quotes and
// line breaks; records end with CR LF.
QList<QStringList> ParseCsv(const QString& text)
{
    // The scan builds outward: a field joins row at a comma or at the end of a record, and row
    // joins rows at CR LF. quoted is true between an opening quote and the quote that closes it.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one quote character. i is stepped past the
            // second quote so it is not read as the closing one. For "a""b" the field becomes a"b.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                // A lone quote only ends the quoting. Anything after it, up to the next comma, is
                // still appended to the same field, unquoted.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // The opening quote is not kept. While quoted, commas, CR LF and other characters go
            // into the field through the branch above, which is how names with commas or line
            // breaks stay whole.
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF still makes a record. Text that ends with CR LF adds nothing more,
    // so a,b followed by CR LF parses to one record [a, b].
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// One summary with fixed numbers for the row and sheet checks. 17 right of 20 answered gives 85%.
// 150400 ms gives 150 seconds, and 20 / 150.4 s × 60 ≈ 7.98 is shown as 8.0 per minute.
TestSummary Summary(const QString& pupil, const QString& paper)
{
    TestSummary t;
    t.id = 7;
    t.started = QDateTime(QDate(2024, 6, 11), QTime(14, 5, 30));
    t.pupil = pupil;
    t.grade = QStringLiteral("三年级");
    t.paper = paper;
    t.answered = 20;
    t.right = 17;
    t.wallMilliseconds = 150400;
    return t;
}
} // namespace

// Registers TestEnding with the meta-type system, so remarks_data can use it as a column type and
// remarks can QFETCH it.
Q_DECLARE_METATYPE(TestEnding)

class ResultsTableTest : public QObject {
    Q_OBJECT
private slots:
    void rowTexts();
    void remarks_data();
    void remarks();
    void csvReadsBack();
    void formulasShownNotRun_data();
    void formulasShownNotRun();
    void csvToFile();
    void sheetForPrinting();
    void model();
    void questionCells_data();
    void questionCells();
    void questionModel();
};

void ResultsTableTest::rowTexts()
{
    // The titles list has kTestColumnCount entries. The model and CSV checks below pair each title
    // with the row text in the same column.
    QCOMPARE(TestColumnTitles().size(), kTestColumnCount);
    // The date text drops the seconds of 14:05:30. The last text is the remark, empty because this
    // summary keeps its default ending and is not practice.
    QCOMPARE(TestRowTexts(Summary(QStringLiteral("张三"), QStringLiteral("第1套"))),
             QStringList({"2024-06-11 14:05", "张三", "三年级", "第1套", "20", "17", "85%", "150", "8.0", ""}));
    TestSummary nothing = Summary(QString(), QStringLiteral("第2套"));
    nothing.answered = 0;
    nothing.right = 0;
    nothing.wallMilliseconds = 0;
    // An empty pupil name is shown as 未署名.
    QCOMPARE(TestRowTexts(nothing).mid(1, 1), QStringList({"未署名"}));
    // With nothing answered and no time, the rate and per-minute texts come out as 0% and 0.0
    // rather than dividing by zero.
    QCOMPARE(TestRowTexts(nothing).mid(4, 5), QStringList({"0", "0", "0%", "0", "0.0"}));
}

void ResultsTableTest::remarks_data()
{
    QTest::addColumn<bool>("practice");
    QTest::addColumn<TestEnding>("ending");
    QTest::addColumn<QString>("remark");
    // The remark joins the practice flag and the ending. Practice comes first, then the ending's
    // text after a full-width comma. A finished ordinary test has no remark.
    QTest::addRow("finished_test") << false << TestEnding::Finished << "";
    QTest::addRow("time_up") << false << TestEnding::TimeUp << "时间到";
    QTest::addRow("left") << false << TestEnding::Unfinished << "未完成";
    QTest::addRow("practice") << true << TestEnding::Finished << "错题重练";
    QTest::addRow("practice_left") << true << TestEnding::Unfinished << "错题重练，未完成";
}

void ResultsTableTest::remarks()
{
    QFETCH(bool, practice);
    QFETCH(TestEnding, ending);
    TestSummary t = Summary(QStringLiteral("张三"), QStringLiteral("第1套"));
    t.practice = practice;
    t.ending = ending;
    // QTEST compares the remark column with the current data row's remark.
    QTEST(TestCellText(t, TestColumn::Remark), "remark");
}

void ResultsTableTest::csvReadsBack()
{
    const QList<TestSummary> tests{
        Summary(QStringLiteral("张三"), QStringLiteral("第1套，加法")),
        Summary(QStringLiteral("李\"小\"四"), QStringLiteral("“口算”\"100题\", 第2套")),
        Summary(QString(), QStringLiteral("两行\r\n的名字")),
    };
    const QByteArray bytes = TestTableCsv(tests);
    // The byte-order mark opens the file exactly once. The rest is decoded and checked without it.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.mid(3).contains("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // fromUtf8 replaces bad byte sequences, so getting the same bytes back shows that everything
    // after the mark is valid UTF-8.
    QCOMPARE(text.toUtf8(), bytes.mid(3));  // valid UTF-8 throughout
    const QList<QStringList> rows = ParseCsv(text);
    // One header plus three tests make four records. The CR LF inside the third paper name stays
    // within one record only if that field is quoted.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0), TestColumnTitles());
    // Each record reads back as exactly the texts the table shows. This means full-width commas,
    // ASCII commas, curly quotes and straight quotes all survive the round trip.
    for (int i = 0; i < tests.size(); ++i)
        QCOMPARE(rows.at(i + 1), TestRowTexts(tests.at(i)));
    QCOMPARE(rows.at(2).at(1), QStringLiteral("李\"小\"四"));
    QCOMPARE(rows.at(2).at(3), QStringLiteral("“口算”\"100题\", 第2套"));
    // The last record is closed by CR LF as well.
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
}

void ResultsTableTest::formulasShownNotRun_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    // Fields beginning with =, + or @ get a leading apostrophe, so a spreadsheet shows them as
    // text. A leading minus does too, but -3 is kept as it is. A percentage, the empty field and
    // plain text pass unchanged.
    QTest::addRow("plain") << "第1套" << "第1套";
    QTest::addRow("formula") << "=1+1" << "'=1+1";
    QTest::addRow("plus_text") << "+学生" << "'+学生";
    QTest::addRow("minus_command") << "-2+3*cmd|' /C calc'!A0" << "'-2+3*cmd|' /C calc'!A0";
    QTest::addRow("at") << "@SUM(A1)" << "'@SUM(A1)";
    QTest::addRow("negative_number") << "-3" << "-3";
    QTest::addRow("percent") << "85%" << "85%";
    // Quoting is separate from the apostrophe. A comma puts the field in double quotes, and a
    // quote inside the field is doubled as well as quoted.
    QTest::addRow("comma_quoted") << "a,b" << "\"a,b\"";
    QTest::addRow("quote_doubled") << "a\"b" << "\"a\"\"b\"";
    QTest::addRow("empty") << "" << "";
}

void ResultsTableTest::formulasShownNotRun()
{
    QFETCH(QString, field);
    QTEST(CsvField(field), "written");
}

// The printed table: the causes first, then one line a test with its remark; a filter that
// finds nothing still prints a page that says so.
void ResultsTableTest::sheetForPrinting()
{
    // The second test is practice that was left unfinished, so its line ends with both remarks
    // inside full-width brackets.
    TestSummary practice = Summary(QStringLiteral("张三"), QStringLiteral("第2套"));
    practice.practice = true;
    practice.ending = TestEnding::Unfinished;
    const QuestionSheet sheet = TestTableSheet(
        QStringLiteral("张三"), {Summary(QStringLiteral("张三"), QStringLiteral("第1套")), practice},
        {{MistakeCause::DroppedCarry, 5}, {MistakeCause::OffByOne, 1}});
    QCOMPARE(sheet.title, QStringLiteral("成绩记录——张三"));
    // The causes paragraph lists each cause with its count, in the order given, joined by a comma.
    QCOMPARE(sheet.paragraphs.at(0), QStringLiteral("错因：进位错误 5 次，差一 1 次"));
    // Two tests give four paragraphs: the causes first, and the test lines at indexes 2 and 3.
    // Index 1 is not compared here.
    QCOMPARE(sheet.paragraphs.size(), 4);
    // A test line separates date, pupil, grade and paper with two spaces, then gives counts, rate,
    // seconds and per-minute in words. The finished ordinary test gets no bracketed remark.
    QCOMPARE(sheet.paragraphs.at(2), QStringLiteral("2024-06-11 14:05  张三  三年级  第1套  答题20道 对题17道 正确率85% "
                                                    "用时150秒 每分钟8.0题"));
    QVERIFY2(sheet.paragraphs.at(3).endsWith(QStringLiteral("（错题重练，未完成）")), qPrintable(sheet.paragraphs.at(3)));
    // An empty list with no causes still makes a sheet, whose last paragraph says there are no
    // records.
    QCOMPARE(TestTableSheet(QStringLiteral("全部同学"), {}, {}).paragraphs.last(), QStringLiteral("没有测试记录。"));
}

void ResultsTableTest::csvToFile()
{
    QTemporaryDir dir;
    // The file name holds a space and Chinese characters.
    const QString path = dir.filePath(QStringLiteral("成绩 导出.csv"));
    const QList<TestSummary> tests{Summary(QStringLiteral("张三"), QStringLiteral("第1套"))};
    QVERIFY(WriteTestTableCsv(path, tests).ok);
    // The file holds exactly the bytes TestTableCsv builds, the mark included.
    QCOMPARE(readAll(path), TestTableCsv(tests));
    // A folder that does not exist makes the write fail. The reason names the file it could not
    // write.
    const ResultsOutcome missing = WriteTestTableCsv(dir.filePath(QStringLiteral("没有/a.csv")), tests);
    QVERIFY(!missing.ok);
    QVERIFY2(missing.reason.contains(QStringLiteral("a.csv")), qPrintable(missing.reason));
}

void ResultsTableTest::model()
{
    TestTableModel model;
    // A model has no rows until setTests is called.
    QCOMPARE(model.rowCount(), 0);
    TestSummary slow = Summary(QStringLiteral("张三"), QStringLiteral("第1套"));
    TestSummary fast = Summary(QStringLiteral("李四"), QStringLiteral("第2套"));
    // 60000 ms for 20 answers is exactly 20 per minute, while slow keeps 150400 ms, about 7.98.
    fast.wallMilliseconds = 60000;
    model.setTests({slow, fast});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), kTestColumnCount);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);  // a table: no children
    // Header and display texts come from the same helpers the CSV uses, column by column.
    for (int c = 0; c < kTestColumnCount; ++c) {
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), TestColumnTitles().at(c));
        QCOMPARE(model.data(model.index(1, c)).toString(), TestRowTexts(fast).at(c));
    }
    const int perMinute = int(TestColumn::PerMinute);
    // UserRole gives the raw number behind the text, so the values compare as numbers: 20.0 for
    // fast, about 7.98 for slow.
    QCOMPARE(model.data(model.index(1, perMinute), Qt::UserRole).toDouble(), 20.0);
    QVERIFY(model.data(model.index(0, perMinute), Qt::UserRole).toDouble() < 20.0);
    // For the date column, UserRole holds the start time in milliseconds since the epoch.
    QCOMPARE(model.data(model.index(0, int(TestColumn::Date)), Qt::UserRole).toLongLong(),
             slow.started.toMSecsSinceEpoch());
    // The per-minute column carries an alignment, while the paper column leaves it unset.
    QVERIFY(model.data(model.index(0, perMinute), Qt::TextAlignmentRole).isValid());
    QVERIFY(!model.data(model.index(0, int(TestColumn::Paper)), Qt::TextAlignmentRole).isValid());
    // Row 5 is past the two rows, so it gives an invalid QVariant.
    QVERIFY(!model.data(model.index(5, 0)).isValid());
    // test(row) returns the summary behind a row, here the second, fast one.
    QCOMPARE(model.test(1).pupil, QStringLiteral("李四"));
}

void ResultsTableTest::questionCells_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("answerCell");
    QTest::addColumn<QString>("typedCell");
    // A fraction answer is three CR LF lines: numerator, bar and denominator, each padded with
    // spaces. mixed puts the whole number 2 in front of the bar.
    const QString proper = QStringLiteral(" 3 \r\n──\r\n 4 \r\n");
    const QString mixed = QStringLiteral(" 3 \r\n2──\r\n 4 \r\n");
    // Type 0 shows answer and typed text unchanged. Type 1 shows fractions as a/b. In typed text
    // two CRs split numerator from denominator, so 4, CR, CR, 3 shows as 4/3.
    QTest::addRow("general_wrong") << "42" << "0" << "32" << "" << "×" << "42" << "32";
    QTest::addRow("general_skipped") << "42" << "0" << "" << "" << "×" << "42" << "";
    // The mark cell shows the record's mark as given. 6/8 and 0.75 are marked √ while their typed
    // cell keeps what was typed.
    QTest::addRow("fraction_right") << proper << "1" << proper << "" << "√" << "3/4" << "3/4";
    QTest::addRow("fraction_equal_right") << proper << "1" << "6──8" << "" << "√" << "3/4" << "6/8";
    QTest::addRow("fraction_value_right") << proper << "1" << "0.75" << "" << "√" << "3/4" << "0.75";
    QTest::addRow("fraction_wrong") << proper << "1" << "4\r\r3" << "" << "×" << "3/4" << "4/3";
    // A typed whole number goes in front with a space: whole 1 and typed 3/4 give 1 3/4.
    QTest::addRow("mixed_wrong_whole") << mixed << "1" << "3\r\r4" << "1" << "×" << "2 3/4" << "1 3/4";
    // With an empty typed fraction the cell shows whole alone, so 2.7 appears as the typed text.
    QTest::addRow("mixed_value_wrong") << mixed << "1" << "\r\r" << "2.7" << "×" << "2 3/4" << "2.7";
    // A plain number under type 1 is shown as it is. A numerator typed without a denominator gives
    // 25/.
    QTest::addRow("single_number") << "2.5" << "1" << "25\r\r" << "" << "×" << "2.5" << "25/";
}

void ResultsTableTest::questionCells()
{
    QFETCH(QString, answer);
    QFETCH(QString, type);
    QFETCH(QString, typed);
    QFETCH(QString, whole);
    QFETCH(QString, mark);
    HistoryQuestion q;
    // The fields are filled in this order: number 3, question layout, answer, type, typed, whole,
    // mark and 2350 ms.
    q.judged = {3, QStringLiteral(" 1     1 \r\n── ＋ ── ＝\r\n 2     4 "), answer, type, typed, whole, mark, 2350};
    QCOMPARE(QuestionCellText(q, QuestionColumn::Number), QStringLiteral("3"));
    // Line breaks and runs of spaces in the question layout collapse to single spaces in the cell.
    QCOMPARE(QuestionCellText(q, QuestionColumn::Question), QStringLiteral("1 1 ── ＋ ── ＝ 2 4"));
    QTEST(QuestionCellText(q, QuestionColumn::Answer), "answerCell");
    QTEST(QuestionCellText(q, QuestionColumn::Typed), "typedCell");
    QCOMPARE(QuestionCellText(q, QuestionColumn::Mark), mark);
    // 2350 ms is shown in seconds with one decimal, 2.4.
    QCOMPARE(QuestionCellText(q, QuestionColumn::Seconds), QStringLiteral("2.4"));
}

void ResultsTableTest::questionModel()
{
    HistoryQuestion wrong;
    // The wrong row carries a cause. right is a copy changed to a correct answer with no cause.
    wrong.judged = {1, QStringLiteral("25＋17＝"), QStringLiteral("42"), QStringLiteral("0"), QStringLiteral("32"),
                    QString(), QStringLiteral("×"), 1000};
    wrong.cause = MistakeCause::DroppedCarry;
    HistoryQuestion right = wrong;
    right.judged.typed = QStringLiteral("42");
    right.judged.mark = QStringLiteral("√");
    right.cause = MistakeCause::None;
    QuestionTableModel model;
    model.setQuestions({wrong, right});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), kQuestionColumnCount);
    QCOMPARE(model.headerData(int(QuestionColumn::Cause), Qt::Horizontal).toString(), QStringLiteral("错因"));
    // The cause column shows the cause's short name.
    QCOMPARE(model.data(model.index(0, int(QuestionColumn::Cause))).toString(), QStringLiteral("进位错误"));
    // Column 1's tooltip is the full line MistakeCauseLine builds, which starts with the cause's
    // name.
    QCOMPARE(model.data(model.index(0, 1), Qt::ToolTipRole).toString(), MistakeCauseLine(MistakeCause::DroppedCarry));
    QVERIFY(model.data(model.index(0, 1), Qt::ToolTipRole).toString().startsWith(QStringLiteral("错因：进位错误（")));
    // A row without a cause has no tooltip and an empty cause cell.
    QVERIFY(!model.data(model.index(1, 1), Qt::ToolTipRole).isValid());
    QCOMPARE(model.data(model.index(1, int(QuestionColumn::Cause))).toString(), QString());
}

// Runs with a core application only; these checks show no widget.
QTEST_GUILESS_MAIN(ResultsTableTest)
#include "resultstable_test.moc"
