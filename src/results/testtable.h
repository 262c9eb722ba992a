#pragma once
#include "drill/question_sheet.h"
#include "results/resultsdb.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QStringList>

// The table of tests as the history window shows it and as 导出 writes it: one line per
// test, the same texts in both.
enum class TestColumn {
    Date,
    Pupil,
    Grade,
    Paper,
    Answered,
    Right,
    Accuracy,
    Seconds,
    PerMinute,
    Remark,  // 练习, 时间到, 未完成
};
inline constexpr int kTestColumnCount = int(TestColumn::Remark) + 1;

QStringList TestColumnTitles();
QString TestCellText(const TestSummary& test, TestColumn column);
QStringList TestRowTexts(const TestSummary& test);

// The table as CSV for Excel and WPS: a title line, then one line per test.
QByteArray TestTableCsv(const QList<TestSummary>& tests);
// Writes it to `path` (replacing a file of that name in one step). The reason when it
// cannot be written.
ResultsOutcome WriteTestTableCsv(const QString& path, const QList<TestSummary>& tests);

// The table for printing: a title ("成绩记录——张三"), the causes of mistakes, then one
// line per test with its date, grade, paper and figures.
QuestionSheet TestTableSheet(const QString& who, const QList<TestSummary>& tests, const QList<CauseCount>& causes);

// The table of tests for a view. Display texts as above; Qt::UserRole gives a value to
// sort by (time, number or text).
class TestTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setTests(QList<TestSummary> tests);
    const QList<TestSummary>& tests() const { return tests_; }
    const TestSummary& test(int row) const { return tests_.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TestSummary> tests_;
};

// A test's questions as the history shows them on a double-click.
enum class QuestionColumn { Number, Question, Answer, Typed, Mark, Seconds, Cause };
inline constexpr int kQuestionColumnCount = int(QuestionColumn::Cause) + 1;

QStringList QuestionColumnTitles();
// Texts on one line: a drawn fraction as "3/4" or "2 3/4", a wrong fraction typed into
// the boxes the same way.
QString QuestionCellText(const HistoryQuestion& question, QuestionColumn column);

// A test's questions for a view; the tooltip of a wrong answer explains its cause.
class QuestionTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setQuestions(QList<HistoryQuestion> questions);
    const QList<HistoryQuestion>& questions() const { return questions_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<HistoryQuestion> questions_;
};
