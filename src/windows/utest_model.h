#pragma once
#include "drill/mistakecause.h"

#include <QAbstractTableModel>
#include <QList>

class TestCourse;

// The test room's question list, served from the course of the test: number, question,
// answer, typed answer, mark and type, each as the row holds it (the list's delegate shows
// a text of several lines on one line). The room tells the model when rows change.
class TestRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, QuestionColumn, AnswerColumn, TypedColumn, MarkColumn, TypeColumn, ColumnCount };

    explicit TestRowsModel(const TestCourse* course, QObject* parent = nullptr);

    // The course's rows were replaced (a new test) or cut (after a time-up).
    void reload();
    // One row was judged.
    void rowJudged(int row);
    // The cause of each row's wrong answer, in row order, once the test has ended: a row's
    // tooltip explains it. Reloading clears them.
    void setCauses(QList<MistakeCause> causes);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TestCourse* course_;
    QList<MistakeCause> causes_;
};
