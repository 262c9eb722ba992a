#pragma once
#include "store/paper.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the editor's question list: number, question, answer, type and a second,
// never filled answer column. Rebuilt from the paper as a whole after every change, so a
// paper of many thousands of questions lists in one step.
class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, QuestionColumn, AnswerColumn, TypeColumn, SpareColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setItems(QList<QuestionItem> items);
    void clear() { setItems({}); }
    const QList<QuestionItem>& items() const { return items_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<QuestionItem> items_;
};
