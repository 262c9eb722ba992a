/*
 * Turns stored tests and their questions into texts for the screen and for export. TestCellText is
 * the one source of each test cell's text, used by TestTableModel's display role, by TestRowTexts
 * for the CSV file and by the printable sheet, so all three show the same numbers.
 * QuestionCellText does the same for a test's questions, rewriting fraction answers and what was
 * typed into one line. Both models hold a list that setTests or setQuestions replaces whole inside
 * a model reset, and the column titles must stay in the order of the column enums, since rows and
 * headers are indexed by them.
 */
#include "results/testtable.h"

#include "drill/judge.h"
#include "store/atomicwrite.h"
#include "store/csv.h"
#include "store/fraction.h"
#include "text/lines.h"

namespace {
constexpr int kPercent = 100;

// A practice test that ran out of time gives "错题重练，时间到"; a finished ordinary test gives an empty
// remark.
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

// Whole "1", numerator "2", denominator "3" give "1 2/3"; with an empty whole, just "2/3".
QString Fraction(const QString& whole, const QString& numerator, const QString& denominator)
{
    const QString part = numerator + QLatin1Char('/') + denominator;
    return whole.isEmpty() ? part : whole + QLatin1Char(' ') + part;
}

// A fraction answer as stored: three lines, or one number.
QString StoredFractionText(const QString& answer)
{
    const FractionParts parts = SplitFractionAnswer(answer);
    return parts.isFraction ? Fraction(parts.whole, parts.numerator, parts.denominator) : parts.number;
}

// What the pupil typed into the fraction boxes, as judging recorded it: numerator, two
// CRs and denominator when wrong; when right the stored answer, an equal fraction with
// two bar characters between, or the value alone.
QString TypedFractionText(const JudgedQuestion& q)
{
    // A wrong entry: "3\r\r4" with whole "1" shows "1 3/4"; when both parts are empty only the
    // whole number is left.
    const qsizetype wrong = q.typed.indexOf(QStringLiteral("\r\r"));
    if (wrong >= 0) {
        const QString n = q.typed.left(wrong);
        const QString d = q.typed.mid(wrong + 2);
        return n.isEmpty() && d.isEmpty() ? q.typedWhole : Fraction(q.typedWhole, n, d);
    }
    // An equal fraction such as "6──8" on one line shows "6/8"; the +2 skips both bar characters.
    const qsizetype equal = q.typed.indexOf(QStringLiteral("──"));
    if (equal >= 0 && SplitLines(q.typed).size() == 1)
        return Fraction(QString(), q.typed.left(equal), q.typed.mid(equal + 2));
    return StoredFractionText(q.typed);
}

bool IsFraction(const JudgedQuestion& q)
{
    return IsFractionType(q.type);
}

// Line breaks of a question (a drawn fraction) shown as spaces in a one-line cell.
QString OneLine(const QString& text)
{
    return SplitLines(text).join(QLatin1Char(' ')).simplified();
}

// Relies on the five number columns, Answered through PerMinute, being adjacent in TestColumn.
bool IsNumberColumn(TestColumn column)
{
    return column >= TestColumn::Answered && column <= TestColumn::PerMinute;
}
} // namespace

// The order must match TestColumn's values: TestRowTexts builds cells by column index and the CSV
// puts these titles above them.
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
    // accuracy() is a share of one: 0.875 shows as 88%.
    case TestColumn::Accuracy: return QStringLiteral("%1%").arg(qRound(t.accuracy() * kPercent));
    // Seconds are rounded to whole numbers and speed to one decimal place.
    case TestColumn::Seconds: return QString::number(qRound64(t.seconds()));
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
    QList<QStringList> rows{TestColumnTitles()};
    for (const TestSummary& t : tests)
        rows << TestRowTexts(t);
    return CsvBytes(rows);
}

ResultsOutcome WriteTestTableCsv(const QString& path, const QList<TestSummary>& tests)
{
    // An empty error text means the file was written; otherwise the failure is reported with the
    // path.
    const QString error = WriteFileAtomically(path, TestTableCsv(tests));
    if (error.isEmpty())
        return {};
    return {false, QStringLiteral("无法写入文件“%1”：%2").arg(path, error)};
}

QuestionSheet TestTableSheet(const QString& who, const QList<TestSummary>& tests, const QList<CauseCount>& causes)
{
    QuestionSheet sheet;
    sheet.title = QStringLiteral("成绩记录——") + who;
    // The cause counts come first, followed by an empty paragraph that separates them from one
    // line per test.
    sheet.paragraphs << QStringLiteral("错因：") + CauseCountsText(causes) << QString();
    for (const TestSummary& t : tests) {
        QString line = QStringLiteral("%1  %2  %3  %4  答题%5道 对题%6道 正确率%7 用时%8秒 每分钟%9题")
                           .arg(TestCellText(t, TestColumn::Date), TestCellText(t, TestColumn::Pupil), t.grade,
                                t.paper, TestCellText(t, TestColumn::Answered), TestCellText(t, TestColumn::Right),
                                TestCellText(t, TestColumn::Accuracy), TestCellText(t, TestColumn::Seconds),
                                TestCellText(t, TestColumn::PerMinute));
        const QString remark = TestCellText(t, TestColumn::Remark);
        if (!remark.isEmpty())
            line += QStringLiteral("（%1）").arg(remark);
        sheet.paragraphs << line;
    }
    if (tests.isEmpty())
        sheet.paragraphs << QStringLiteral("没有测试记录。");
    return sheet;
}

void TestTableModel::setTests(QList<TestSummary> tests)
{
    // A reset rather than row signals, since the whole list is replaced and views must drop every
    // row.
    beginResetModel();
    tests_ = std::move(tests);
    endResetModel();
}

int TestTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(tests_.size());
}

int TestTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kTestColumnCount;
}

QVariant TestTableModel::data(const QModelIndex& index, int role) const
{
    // Guards against indexes beyond the current list, which can outlive a reset.
    if (!index.isValid() || index.row() >= tests_.size() || index.column() >= kTestColumnCount)
        return {};
    const TestSummary& t = tests_.at(index.row());
    const auto column = TestColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return TestCellText(t, column);
    case Qt::TextAlignmentRole:
        return IsNumberColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The unformatted value: the date as milliseconds and the number columns as numbers; other
    // columns give their text.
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
    // Vertical headers and other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kTestColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return TestColumnTitles().at(section);
}

QStringList QuestionColumnTitles()
{
    return {QStringLiteral("题号"),     QStringLiteral("题目"),     QStringLiteral("答案"), QStringLiteral("我的答案"),
            QStringLiteral("对错情况"), QStringLiteral("用时（秒）"), QStringLiteral("错因")};
}

QString QuestionCellText(const HistoryQuestion& stored, QuestionColumn column)
{
    const JudgedQuestion& q = stored.judged;
    switch (column) {
    case QuestionColumn::Number: return QString::number(q.number);
    case QuestionColumn::Question: return OneLine(q.question);
    case QuestionColumn::Answer: return IsFraction(q) ? StoredFractionText(q.answer) : q.answer;
    case QuestionColumn::Typed: return IsFraction(q) ? TypedFractionText(q) : q.typed;
    case QuestionColumn::Mark: return q.mark;
    // Milliseconds shown as seconds with one decimal, e.g. 1234 gives "1.2".
    case QuestionColumn::Seconds: return QString::number(double(q.milliseconds) / 1000.0, 'f', 1);
    case QuestionColumn::Cause: return MistakeCauseName(stored.cause);
    }
    return {};
}

void QuestionTableModel::setQuestions(QList<HistoryQuestion> questions)
{
    beginResetModel();
    questions_ = std::move(questions);
    endResetModel();
}

int QuestionTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(questions_.size());
}

int QuestionTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kQuestionColumnCount;
}

QVariant QuestionTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= questions_.size() || index.column() >= kQuestionColumnCount)
        return {};
    const HistoryQuestion& q = questions_.at(index.row());
    if (role == Qt::DisplayRole)
        return QuestionCellText(q, QuestionColumn(index.column()));
    // Only questions with a cause carry a tooltip.
    if (role == Qt::ToolTipRole && q.cause != MistakeCause::None)
        return MistakeCauseLine(q.cause);
    return {};
}

QVariant QuestionTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kQuestionColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QuestionColumnTitles().at(section);
}
