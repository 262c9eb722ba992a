/*
 * Lets a table view's chosen column take up all spare width and turns off the horizontal scroll
 * bar. It also attaches a filter object that turns End and Home into moves to the last and first
 * row, selecting the whole row.
 */
#include "windows/listfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace {

class RowKeys final : public QObject {
public:
    explicit RowKeys(QTableView* list)
        : QObject(list)
        , list_(list)
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every other event and key passes through to the view unchanged.
        if (watched != list_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_End && key != Qt::Key_Home)
            return false;
        const QAbstractItemModel* model = list_->model();
        // On an empty list the key is still consumed, so the view's own End/Home never scrolls
        // sideways.
        if (!model || model->rowCount() == 0)
            return true;
        const int row = key == Qt::Key_End ? model->rowCount() - 1 : 0;
        const QModelIndex index = model->index(row, 0);
        // ClearAndSelect with Rows selects the whole row in column 0 and makes it current, as
        // clicking a row would.
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                            | QItemSelectionModel::Rows);
        list_->scrollTo(index);
        return true;
    }

private:
    QTableView* list_;
};

} // namespace

void FitColumnsToList(QTableView* list, int stretchColumn)
{
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    // The filter is parented to the list, so it lives and dies with the list and needs no other
    // owner.
    new RowKeys(list);
}
