#pragma once
#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;
class SettingsStore;
class PresetLibrary;

// 自动出题: questions made by the generator from a preset or the teacher's own sections,
// looked at in a preview, then added to a paper of the grade or saved as a new paper.
// It also makes a 变式卷 of an existing paper. Everything it writes goes through the
// paper writer, one crash-safe save per batch.
class GeneratorWindow : public QDialog {
    Q_OBJECT
public:
    explicit GeneratorWindow(const SettingsStore& store, QWidget* parent = nullptr);
    ~GeneratorWindow() override;

    // The grade chosen when the window opens next (the one paper management shows).
    void setStartGrade(const QString& grade) { startGrade_ = grade; }
    // Whether a paper was added to or made since the window was last shown.
    bool wrotePapers() const { return wrote_; }

    // The actions behind the buttons, for the window tests too.
    void choosePreset();
    void savePreset();
    void renamePreset();
    void deletePreset();
    void regenerate();
    void makeVariant();
    void appendToPaper();
    void saveAsNewPaper();

signals:
    // The window closed after a paper was added to or made.
    void papersChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildControls();
    void formShow();
    void gradeChanged();
    void fillPresets(const QString& select = QString());
    void fillSections();
    void sectionChosen();
    void rulesEdited();
    // Makes the preview again from the sections (or the variant's source paper) and the seed.
    void remake(bool tellRefusal);
    void showBatch();
    std::optional<quint64> typedSeed();
    bool haveQuestions();

    QFrame* pnlmain = nullptr;
    QLabel* lblgrade = nullptr;
    QComboBox* cmbgrade = nullptr;
    QLabel* lblpaper = nullptr;
    QComboBox* cmbpaper = nullptr;
    QLabel* lblnewpaper = nullptr;
    QLineEdit* txtnewpaper = nullptr;
    QLabel* lblpresets = nullptr;
    QListWidget* lstpresets = nullptr;
    QLineEdit* txtpresetname = nullptr;
    QPushButton* btnusepreset = nullptr;
    QPushButton* btnsavepreset = nullptr;
    QPushButton* btnrenamepreset = nullptr;
    QPushButton* btndeletepreset = nullptr;
    QLabel* lblsections = nullptr;
    QTableWidget* tblsections = nullptr;
    QPushButton* btnaddsection = nullptr;
    QPushButton* btnremovesection = nullptr;
    QLabel* lblkind = nullptr;
    QComboBox* cmbkind = nullptr;
    QLabel* lblcount = nullptr;
    QSpinBox* spncount = nullptr;
    QLabel* lblfirst = nullptr;
    QSpinBox* spnlow1 = nullptr;
    QSpinBox* spnhigh1 = nullptr;
    QLabel* lblsecond = nullptr;
    QSpinBox* spnlow2 = nullptr;
    QSpinBox* spnhigh2 = nullptr;
    QCheckBox* chkresult = nullptr;
    QSpinBox* spnrlow = nullptr;
    QSpinBox* spnrhigh = nullptr;
    QLabel* lblcarry = nullptr;
    QComboBox* cmbcarry = nullptr;
    QCheckBox* chkexact = nullptr;
    QCheckBox* chktrivial = nullptr;
    // The rules only some kinds have: decimal places, denominators, brackets.
    QLabel* lblextra = nullptr;
    QSpinBox* spnxlow = nullptr;
    QLabel* lblxto = nullptr;
    QSpinBox* spnxhigh = nullptr;
    QComboBox* cmbextra = nullptr;
    QLabel* lblseed = nullptr;
    QLineEdit* txtseed = nullptr;
    QPushButton* btnregenerate = nullptr;
    QTableWidget* tblpreview = nullptr;
    QLabel* lblsummary = nullptr;
    QLabel* lblvariant = nullptr;
    QComboBox* cmbsource = nullptr;
    QPushButton* btnvariant = nullptr;
    QPushButton* btnappend = nullptr;
    QPushButton* btnsavenew = nullptr;
    QPushButton* btnclose = nullptr;

    const SettingsStore& store_;
    std::unique_ptr<PresetLibrary> presets_;
    QString startGrade_;
    // The sections and the preview's questions (kept apart: the generator's question
    // model shares names with the windows' world).
    struct Batch;
    std::unique_ptr<Batch> data_;
    QString refusal_;
    QString variantSource_;
    QString variantGrade_;  // the source paper's grade: the target may be in another
    bool wrote_ = false;
    bool filling_ = false;
};
