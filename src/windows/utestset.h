#pragma once
#include <QDialog>
#include <optional>

struct AdminOutcome;

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class SettingsStore;

// Paper management: the papers of a grade as whole files (made from the template,
// renamed, deleted). It never opens a paper's content.
class TfrmTestSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTestSet(const SettingsStore& store, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void cmbgradeChange();
    void lb_shijuanClick();
    void btnaddClick();
    void btnsaveClick();
    void btndeleteClick();
    // Whether papers were added, renamed or deleted since the window was last shown.
    bool hasPaperChanges() const { return PapersChanged; }
    // Papers of the grade were added to or made in another window: the list is read again
    // and the change is passed on when this window closes.
    void papersChangedElsewhere();


    void setVisible(bool visible) override;

signals:
    // The window closed after papers were added, renamed or deleted.
    void papersChanged();
    // "自动出题": the question generator, for the grade shown.
    void generatorRequested(const QString& grade);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QFrame* pnlmain = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbgrade = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lb_shijuan = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txt_test_add = nullptr;
    QToolButton* btnadd = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txt_test_cur = nullptr;
    QToolButton* btnsave = nullptr;
    QToolButton* btndelete = nullptr;
    QToolButton* btngenerate = nullptr;
    // Set by every successful add, rename or delete since the window was last shown.
    bool PapersChanged = false;

    void buildControls();
    void buildOnce();
    bool built_ = false;
    QListWidgetItem* selectedPaper() const;
    std::optional<QString> chosenGrade() const;
    bool reportShared(const AdminOutcome& outcome, const QString& caption, QLineEdit* box);

    const SettingsStore& store_;
    QButtonGroup* toolGroup_ = nullptr;
};
