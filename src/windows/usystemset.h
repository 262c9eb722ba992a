#pragma once
#include <QDialog>
#include <optional>

struct AdminOutcome;

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QToolButton;
struct ProgramSettings;

// System settings: the grades (each a settings key and a folder of papers), the start
// title, full-screen start and the password switch for the administration windows.
class Tfrmsystemset : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsystemset(ProgramSettings& settings, QWidget* parent = nullptr);

    void FormShow();
    void FormClose();
    void lb_gradeClick();
    void btnaddClick();
    void btnsaveClick();
    void btndeleteClick();
    void btnappmodifyClick();
    void chkfullClick();
    void chkpassClick();
    void Timer1Timer();

    static constexpr int kFullScreenDelayMs = 10;
    // Whether grades were added, renamed or deleted since the window was last shown.
    bool hasGradeChanges() const { return GradesChanged; }

    void setVisible(bool visible) override;

signals:
    // The window closed after grades were added, renamed or deleted.
    void gradesChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QFrame* pnlmain = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* pnlappname = nullptr;  // the white frame around txt_AppName
    QLineEdit* txt_AppName = nullptr;
    QToolButton* btnappmodify = nullptr;
    QCheckBox* chkfull = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lb_grade = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txt_grade_add = nullptr;
    QToolButton* btnadd = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txt_grade_cur = nullptr;
    QToolButton* btnsave = nullptr;
    QToolButton* btndelete = nullptr;
    QCheckBox* chkpass = nullptr;
    QTimer* Timer1 = nullptr;
    // Set by every successful add, rename or delete since the window was last shown.
    bool GradesChanged = false;

    void FormCreate();
    QListWidgetItem* selectedGrade() const;
    bool reportShared(const AdminOutcome& outcome, const QString& caption, QLineEdit* box);
    void selectForRetyping(QLineEdit* box);
    void buildControls();
    void buildOnce();
    bool built_ = false;

    ProgramSettings& settings_;
    QButtonGroup* toolGroup_ = nullptr;
};
