/*
 * Table model over the test course's rows. rowCount and data read the course afresh on each call,
 * so the model keeps no copy of the rows, only a list of mistake causes for tooltips. The room
 * calls reload when the rows are replaced or cut, which resets every view and drops the causes. It
 * calls rowJudged when a row's typed answer and mark change, and setCauses once the test has
 * ended. Headers are given only as horizontal display text.
 */
#include "windows/utest_model.h"

#include "drill/course.h"

TestRowsModel::TestRowsModel(const TestCourse* course, QObject* parent)
    : QAbstractTableModel(parent)
    , course_(course)
{
}

void TestRowsModel::reload()
{
    // The reset makes attached views re-ask rowCount, which now reflects the course's current
    // rows.
    beginResetModel();
    causes_.clear();
    endResetModel();
}

void TestRowsModel::setCauses(QList<MistakeCause> causes)
{
    causes_ = std::move(causes);
    // Every cell's tooltip is announced as changed. With no rows, no signal is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::ToolTipRole});
}

void TestRowsModel::rowJudged(int row)
{
    // Covers columns 3 and 4, the typed answer and the mark. Row numbers outside the course are
    // ignored.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, TypedColumn), index(row, MarkColumn), {Qt::DisplayRole});
}

int TestRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(course_->rows().size());
}

int TestRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TestRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= course_->rows().size())
        return {};
    if (role == Qt::ToolTipRole) {
        // Rows past the end of the causes list, and causes whose line is empty, give an invalid
        // QVariant, so no tooltip shows.
        const QString line = index.row() < causes_.size() ? MistakeCauseLine(causes_.at(index.row())) : QString();
        return line.isEmpty() ? QVariant() : QVariant(line);
    }
    const QuestionRow& row = course_->rows().at(index.row());
    // A screen reader says the mark as a word: "√" alone is read as a square root.
    if (role == Qt::AccessibleTextRole && index.column() == MarkColumn)
        return row.mark == kMarkRight ? QStringLiteral("对") : row.mark == kMarkWrong ? QStringLiteral("错") : QString();
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn: return row.number;
    case QuestionColumn: return row.question;
    case AnswerColumn: return row.answer;
    case TypedColumn: return row.typed;
    case MarkColumn: return row.mark;
    case TypeColumn: return row.type;
    default: return {};
    }
}

QVariant TestRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn: return QStringLiteral("题号");
    case QuestionColumn: return QStringLiteral("题目");
    case AnswerColumn: return QStringLiteral("答案");
    case TypedColumn: return QStringLiteral("我的答案");
    case MarkColumn: return QStringLiteral("对错情况");
    case TypeColumn: return QStringLiteral("题型");
    default: return {};
    }
}
