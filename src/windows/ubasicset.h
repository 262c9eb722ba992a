#pragma once
#include "drill/keypairing.h"
#include "drill/question_entry.h"
#include "store/paper.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;
class QuestionListModel;
class SettingsStore;

// The paper editor: choose a grade and a paper, see its questions, type, change and
// delete questions, and preview the printable sheet. Every change is saved at once.
class TfrmBasicSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBasicSet(const SettingsStore& store, QWidget* parent = nullptr);
    ~TfrmBasicSet() override;

    // Handlers (public so the tests can run them). The controls exist from the first
    // FormShow (run by every show) on.
    void FormShow();
    void cmbgradeChange();
    void cmbshijuanChange();
    void LVmodifyClick();
    void LVmodifyChange();
    void btnmodifyClick();
    void btnaddClick();
    void cmbtypeChange();
    void txtdaanClick();
    void btnokClick();
    void btndeleteClick();
    void txttimuKeyUp(int key);
    void GridCharSelectCell(int row, int column);
    void SpeedButton2Click();
    void btnsetClick();
    void CnSpeedButton1Click();
    void btnprintClick();
    void FormResize();

    // The selected row (from 0), -1 when none.
    int selectedRow() const;
    int rowCount() const;
    QList<QuestionItem> rows() const;
    // Selects a row, which loads it into the entry area.
    void selectRow(int row);
    bool addingMode() const;
    QuestionType selectedType() const;

    // The box texts with CR LF between lines, as the paper file keeps them.
    static QString BoxText(const QPlainTextEdit* box);
    static void SetBoxText(QPlainTextEdit* box, const QString& text);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Top bar.
    QFrame* pnltop = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cmbgrade = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbshijuan = nullptr;
    QPushButton* btnprint = nullptr;
    QLabel* lbltal = nullptr;
    // Question list.
    QFrame* pnllist = nullptr;
    QTableView* LVmodify = nullptr;
    // Entry area.
    QFrame* pnlentry = nullptr;
    QPushButton* btnmodify = nullptr;
    QPushButton* btnadd = nullptr;
    QPushButton* btnok = nullptr;
    QPushButton* btndelete = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* cmbtype = nullptr;
    QCheckBox* chkdenghao = nullptr;
    QCheckBox* chkauto = nullptr;
    QLabel* lblauto = nullptr;
    QLabel* Label2 = nullptr;
    QToolButton* btnset = nullptr;
    QPlainTextEdit* txttimu = nullptr;
    QLabel* Label4 = nullptr;
    QToolButton* CnSpeedButton1 = nullptr;
    QPlainTextEdit* txtdaan = nullptr;
    QFrame* pnlfac = nullptr;
    QLineEdit* txtfac1 = nullptr;
    QLineEdit* txtfac2 = nullptr;
    QLineEdit* txtfac3 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QTableWidget* GridChar = nullptr;
    QFrame* pnlfenshu = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    PaperDocument xmldoc;

    void buildControls();
    void buildTopBar();
    void buildList();
    void buildEntryArea();
    void buildFractionPanel();
    void buildCharGrid();
    void loadIcons();
    void showTypeControls(QuestionType type);
    void updateCounter();
    void clearEntryForNewQuestion();
    SaveRequest saveRequest() const;
    // The answer check; false when the user declined to save.
    bool runAnswerCheck();
    enum class Change { Add, Edit, Delete };
    bool ChangePaper(Change change);
    // What the entry area holds, so a question that was not saved stays in the boxes.
    struct EntrySnapshot {
        QString question, answer, whole, numerator, denominator;
        int type = 0;
        bool adding = false;
    };
    EntrySnapshot takeEntry() const;
    void restoreEntry(const EntrySnapshot& typed);
    bool paperUnchangedOnDisk(Change change, int row);
    QPlainTextEdit* targetBox() const;
    // Loads a stored text into an entry box; a text too long to edit is shown cut and the
    // box is locked, so that the cut text can never be saved in place of the whole one.
    void loadBox(QPlainTextEdit* box, const QString& text);
    void unlockBoxes();
    static void unlockBox(QPlainTextEdit* box);
    bool cutTextShown() const;

    const SettingsStore& store_;
    QButtonGroup* modeGroup_ = nullptr;
    QuestionListModel* model_ = nullptr;
    bool loadingRow_ = false;
    KeyPairing txttimuKeys_;
};
