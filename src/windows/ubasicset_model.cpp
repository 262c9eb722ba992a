/*
 * Presents the editor's question items as a read-only table. setItems swaps the whole list inside
 * a model reset, so attached views drop and re-read every row. data formats each cell on demand:
 * question and answer are squeezed onto one elided line, and the question column also gets a
 * longer tooltip.
 */
#include "windows/ubasicset_model.h"

#include "drill/showntext.h"

namespace {

// A cell shows one line; the lines of a fraction stand side by side.
QString OneLine(const QString& text)
{
    // The length is cut before line breaks are joined. "\r\n" is replaced before lone '\r' and
    // '\n', so a CRLF pair becomes one space rather than two.
    QString shown = ElideLongText(text, kShownCellChars);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    shown.replace(QLatin1Char('\r'), QLatin1Char(' '));
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

} // namespace

void QuestionListModel::setItems(QList<QuestionItem> items)
{
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    // A table model has no child rows, so any valid parent gets 0.
    return parent.isValid() ? 0 : int(items_.size());
}

int QuestionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    // A row past the end of the list gets an empty value rather than reading out of range.
    if (!index.isValid() || index.row() >= items_.size())
        return {};
    const QuestionItem& item = items_.at(index.row());
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case NumberColumn: return QString::number(item.number);
        case QuestionColumn: return OneLine(item.question);
        case AnswerColumn: return OneLine(item.answer);
        case TypeColumn: return item.type;
        default: return {};
        }
    }
    if (role == Qt::ToolTipRole && index.column() == QuestionColumn)
        return ElideLongText(item.question, kShownHintChars);
    return {};
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn: return QStringLiteral("题号");
    case QuestionColumn: return QStringLiteral("题目");
    case AnswerColumn: return QStringLiteral("答案");
    case TypeColumn: return QStringLiteral("类型");
    // The spare column repeats the answer heading; data returns nothing for it.
    case SpareColumn: return QStringLiteral("答案");
    default: return {};
    }
}
