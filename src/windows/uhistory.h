#pragma once
#include "drill/testrecord.h"
#include "results/resultsdb.h"

#include <QDialog>

class ProgressChart;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TestTableModel;
class QuestionTableModel;
struct QuestionItem;

// 成绩记录: the tests stored in the results history, filtered by pupil, grade, paper and
// dates, with the chosen pupil's progress chart and causes of mistakes. From here a
// teacher prints or exports the table, practises wrong questions, saves them as a paper,
// and renames, merges or deletes pupils; a pupil (read-only) can look, print, export and
// practise, but changes neither the history nor the papers.
class TfrmHistory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHistory(ResultsDatabase& results, QWidget* parent = nullptr);

    // Read-only hides everything that changes the history. `pupil` is chosen in the pupil
    // filter when the window shows (a stored name; "" is 未署名; none keeps the last choice).
    void prepare(bool readOnly, const std::optional<QString>& pupil);
    bool readOnly() const { return readOnly_; }

    // Fills the filters and the table afresh from the history.
    void FormShow();
    void refresh();
    void btnpracticeClick();
    void btnbookClick();
    void btnsavepaperClick();
    void btnexportClick();
    void btnprintClick();
    void btndeleteClick();
    void btndelpupilClick();
    void btnrenameClick();
    // A test's questions, in a window of their own.
    void showQuestions(int row);

    // The tests listed now, in the table's order.
    QList<TestSummary> listedTests() const;
    // Where 导出 writes, asked from the user unless a test sets it.
    void setExportPath(const QString& path) { exportPath_ = path; }

signals:
    // Practise these questions in the test room, recorded as practice under `header`.
    void practiceRequested(const QList<QuestionItem>& questions, const TestRecord& header);
    // A 错题卷 was written into a grade's folder.
    void papersChanged();
    // Pupils were renamed, merged or deleted.
    void pupilsChanged();

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* cmbpupil = nullptr;
    QComboBox* cmbgrade = nullptr;
    QComboBox* cmbpaper = nullptr;
    QCheckBox* chkdate = nullptr;
    QDateEdit* datefrom = nullptr;
    QDateEdit* dateto = nullptr;
    QTableView* LVtests = nullptr;
    QLabel* lblcount = nullptr;
    ProgressChart* chart = nullptr;
    QLabel* lblcauses = nullptr;
    QPushButton* btnpractice = nullptr;
    QPushButton* btnbook = nullptr;
    QPushButton* btnsavepaper = nullptr;
    QPushButton* btnexport = nullptr;
    QPushButton* btnprint = nullptr;
    QPushButton* btndelete = nullptr;
    QLabel* lblrename = nullptr;
    QLineEdit* txtnewname = nullptr;
    QPushButton* btnrename = nullptr;
    QPushButton* btndelpupil = nullptr;
    QPushButton* btnclose = nullptr;

    void buildControls();
    void fillFilters();
    void fillPapers();
    TestFilter filter() const;
    // The pupil chosen in the filter; none for all pupils.
    std::optional<QString> chosenPupil() const;
    // The pupil the 错题本 belongs to: the chosen one, else the selected test's.
    std::optional<QString> bookPupil() const;
    QList<qint64> selectedTestIds() const;
    QList<TestSummary> selectedTests() const;
    // The wrong questions of the selected tests, or the book's when none is selected, with
    // the header a practice of them is stored under; false (and a message) when empty.
    bool practiceSource(QList<QuestionItem>& questions, TestRecord& header);
    bool report(const ResultsOutcome& outcome);
    void updateButtons();

    ResultsDatabase& results_;
    TestTableModel* model_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    bool built_ = false;
    bool readOnly_ = false;
    std::optional<QString> wantedPupil_;
    QString exportPath_;
    bool filling_ = false;  // the filters are refilled: their change signals wait
};
