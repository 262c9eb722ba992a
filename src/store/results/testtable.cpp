/*
 * Turns test summaries into the results table. TestCellText gives the text of one cell;
 * TestRowTexts and TestTableCsv build rows for a CSV file that is written atomically; and
 * TestTableModel serves the same texts to a Qt view. Columns are addressed by the TestColumn
 * values 0 to kTestColumnCount-1, which also index TestColumnTitles.
 */
#include "store/results/testtable.h"

#include "store/atomicwrite.h"
#include "store/csv.h"

namespace {
constexpr int kPercent = 100;

// Joins the remarks with a full-width comma; a practice run that ran out of time reads "错题重练，时间到",
// and a test with neither remark gives empty text.
QString RemarkText(const TestSummary& t)
{
    QStringList parts;
    if (t.practice)
        parts << QStringLiteral("错题重练");
    if (t.ending == TestEnding::TimeUp)
        parts << QStringLiteral("时间到");
    else if (t.ending == TestEnding::Unfinished)
        parts << QStringLiteral("未完成");
    return parts.join(QStringLiteral("，"));
}

// Relies on the TestColumn order: Answered through PerMinute must be the contiguous numeric
// columns, which the view right-aligns.
bool IsNumberColumn(TestColumn column)
{
    return column >= TestColumn::Answered && column <= TestColumn::PerMinute;
}
} // namespace

QStringList TestColumnTitles()
{
    return {QStringLiteral("日期"),     QStringLiteral("姓名"),   QStringLiteral("年级"),
            QStringLiteral("试卷"),     QStringLiteral("答题"),   QStringLiteral("对题"),
            QStringLiteral("正确率"),   QStringLiteral("用时（秒）"), QStringLiteral("每分钟题数"),
            QStringLiteral("备注")};
}

QString TestCellText(const TestSummary& t, TestColumn column)
{
    switch (column) {
    case TestColumn::Date: return t.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case TestColumn::Pupil: return PupilDisplayName(t.pupil);
    case TestColumn::Grade: return t.grade;
    case TestColumn::Paper: return t.paper;
    case TestColumn::Answered: return QString::number(t.answered);
    case TestColumn::Right: return QString::number(t.right);
    // accuracy() is a fraction: 0.875 shows as "88%" after qRound(87.5).
    case TestColumn::Accuracy: return QStringLiteral("%1%").arg(qRound(t.accuracy() * kPercent));
    case TestColumn::Seconds: return QString::number(qRound64(t.seconds()));
    // Shows one decimal, so 7.96 prints as "8.0".
    case TestColumn::PerMinute: return QString::number(t.perMinute(), 'f', 1);
    case TestColumn::Remark: return RemarkText(t);
    }
    return {};
}

QStringList TestRowTexts(const TestSummary& test)
{
    QStringList row;
    for (int c = 0; c < kTestColumnCount; ++c)
        row << TestCellText(test, TestColumn(c));
    return row;
}

QByteArray TestTableCsv(const QList<TestSummary>& tests)
{
    // The title row comes first, so an empty list still gives a CSV with a header.
    QList<QStringList> rows{TestColumnTitles()};
    for (const TestSummary& t : tests)
        rows << TestRowTexts(t);
    return CsvBytes(rows);
}

ResultsOutcome WriteTestTableCsv(const QString& path, const QList<TestSummary>& tests)
{
    const QString error = WriteFileAtomically(path, TestTableCsv(tests));
    if (error.isEmpty())
        return {};
    return {false, QStringLiteral("无法写入文件“%1”：%2").arg(path, error)};
}

void TestTableModel::setTests(QList<TestSummary> tests)
{
    // The reset brackets the swap so attached views drop the old rows before reading the new ones.
    beginResetModel();
    tests_ = std::move(tests);
    endResetModel();
}

int TestTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(tests_.size());
}

int TestTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTestColumnCount;
}

QVariant TestTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= tests_.size() || index.column() >= kTestColumnCount)
        return {};
    const TestSummary& t = tests_.at(index.row());
    const auto column = TestColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return TestCellText(t, column);
    case Qt::TextAlignmentRole:
        return IsNumberColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // UserRole gives sort keys. Numeric columns return numbers, so 9 sorts before 10, and the date
    // returns milliseconds since the epoch; the other columns return their display text.
    case Qt::UserRole:
        switch (column) {
        case TestColumn::Date: return t.started.toMSecsSinceEpoch();
        case TestColumn::Answered: return t.answered;
        case TestColumn::Right: return t.right;
        case TestColumn::Accuracy: return t.accuracy();
        case TestColumn::Seconds: return t.seconds();
        case TestColumn::PerMinute: return t.perMinute();
        default: return TestCellText(t, column);
        }
    default:
        return {};
    }
}

QVariant TestTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other orientations, roles and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kTestColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return TestColumnTitles().at(section);
}
