// Typing, saving and deleting questions in the paper editor.
#include "windows/ubasicset.h"

#include "platform/messagebox.h"
#include "store/fraction.h"
#include "windows/ubasicset_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString kCaptionNote = QStringLiteral("说明！");
const QString kCaptionDeleteError = QStringLiteral("删除出错！");
const QString kSquareCell = QStringLiteral("平方");
const QString kSquareSign = QStringLiteral("²");
const QString kFractionBar = QStringLiteral("──");

} // namespace

// Turns the editor's '\n' breaks into "\r\n", so text handed to checks and storage uses CRLF; for
// example "1+1\n2" becomes "1+1\r\n2". SetBoxText undoes this.
QString TfrmBasicSet::BoxText(const QPlainTextEdit* box)
{
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

void TfrmBasicSet::SetBoxText(QPlainTextEdit* box, const QString& text)
{
    QString shown = text;
    // "\r\n" is replaced before lone '\r'. Otherwise "a\r\nb" would turn into "a\n\nb", with an
    // extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(shown);
}

bool TfrmBasicSet::addingMode() const
{
    // The mode is the check state of btnadd; clearEntryForNewQuestion and restoreEntry set it.
    return btnadd->isChecked();
}

QuestionType TfrmBasicSet::selectedType() const
{
    // Compares the index against the enum values. Any other index, including -1 for an empty
    // combo, is treated as General.
    switch (cmbtype->currentIndex()) {
    case int(QuestionType::Fraction): return QuestionType::Fraction;
    case int(QuestionType::LetterEquation): return QuestionType::LetterEquation;
    default: return QuestionType::General;
    }
}

void TfrmBasicSet::cmbtypeChange()
{
    showTypeControls(selectedType());
}

// Readies the boxes for a new question: both boxes emptied, type back to General with its controls
// shown, fraction fields cleared, and btnadd checked so addingMode() is true.
void TfrmBasicSet::clearEntryForNewQuestion()
{
    txttimu->clear();
    txtdaan->clear();
    unlockBoxes();
    cmbtype->setCurrentIndex(int(QuestionType::General));
    txtfac1->clear();
    txtfac2->clear();
    txtfac3->clear();
    showTypeControls(QuestionType::General);
    btnadd->setChecked(true);
    txttimu->setFocus();
}

void TfrmBasicSet::btnaddClick()
{
    btnadd->setChecked(true);
    clearEntryForNewQuestion();
}

void TfrmBasicSet::txtdaanClick()
{
    // Only General questions (index not above General) with an editable answer box get a computed
    // answer.
    if (cmbtype->currentIndex() > int(QuestionType::General) || txtdaan->isReadOnly())
        return;
    const QString computed = ComputeAnswer(BoxText(txttimu));
    // An answer already typed is overwritten only in adding mode; when modifying, it is replaced
    // only if the box is empty.
    if (txtdaan->toPlainText().isEmpty() || addingMode())
        SetBoxText(txtdaan, computed);
}

SaveRequest TfrmBasicSet::saveRequest() const
{
    // Gathers what CheckSave judges: both boxes in CRLF form, the raw fraction fields, whether any
    // paper is listed, whether modify is checked, and whether the list is empty.
    SaveRequest r;
    r.questionBox = BoxText(txttimu);
    r.answerBox = BoxText(txtdaan);
    r.type = selectedType();
    r.whole = txtfac1->text();
    r.numerator = txtfac2->text();
    r.denominator = txtfac3->text();
    r.hasPaper = cmbshijuan->count() > 0;
    r.modifying = btnmodify->isChecked();
    r.listEmpty = model_->rowCount() == 0;
    return r;
}

bool TfrmBasicSet::runAnswerCheck()
{
    // The result says whether saving may go on. FillComputed writes the computed answer into the
    // box and goes on; Keep goes on with the typed answer; Confirm goes on only if the user
    // answers yes.
    const AnswerCheck check = CheckAnswer(BoxText(txttimu), BoxText(txtdaan));
    switch (check.verdict) {
    case AnswerVerdict::FillComputed:
        SetBoxText(txtdaan, check.computed);
        return true;
    case AnswerVerdict::Keep:
        return true;
    case AnswerVerdict::Confirm: {
        const EntryRefusal ask = AnswerConfirmation(check.computed);
        return AskYesNo(this, ask.caption, ask.text);
    }
    }
    // Reached only for a verdict outside the three handled cases.
    return false;
}

void TfrmBasicSet::btnokClick()
{
    // The checks run in a fixed order: a cut-off question is refused first, then CheckSave, then
    // the answer check for General questions, which may rewrite the answer box before it is
    // stored.
    if (cutTextShown()) {
        ShowInfo(this, kCaptionNote,
                 QStringLiteral("这道题目太长，不能在这里修改！\r\r可以删除这道题目，再重新输入。"));
        return;
    }
    const SaveRequest request = saveRequest();
    if (const auto refusal = CheckSave(request)) {
        ShowInfo(this, refusal->caption, refusal->text);
        return;
    }
    if (request.type == QuestionType::General && !runAnswerCheck())
        return;
    // An edit reloads and reselects inside ChangePaper. An add reloads the list here and clears
    // the boxes for the next question, but only when the add succeeded.
    if (request.modifying) {
        ChangePaper(Change::Edit);
        return;
    }
    if (ChangePaper(Change::Add)) {
        cmbshijuanChange();
        clearEntryForNewQuestion();
    }
}

TfrmBasicSet::EntrySnapshot TfrmBasicSet::takeEntry() const
{
    // Captures everything typed, plus the type index and the mode, because reloading the paper
    // refills the boxes from the selected row.
    return EntrySnapshot{BoxText(txttimu), BoxText(txtdaan), txtfac1->text(), txtfac2->text(),
                         txtfac3->text(), cmbtype->currentIndex(), addingMode()};
}

// Puts back what was typed after the paper was reloaded (which loads its selected row).
void TfrmBasicSet::restoreEntry(const EntrySnapshot& typed)
{
    (typed.adding ? btnadd : btnmodify)->setChecked(true);
    // The mode button, the type index and its controls are set before the text goes back, so the
    // restored boxes match the restored type.
    cmbtype->setCurrentIndex(typed.type);
    showTypeControls(selectedType());
    unlockBoxes();
    SetBoxText(txttimu, typed.question);
    SetBoxText(txtdaan, typed.answer);
    txtfac1->setText(typed.whole);
    txtfac2->setText(typed.numerator);
    txtfac3->setText(typed.denominator);
}

// Before anything is written: the paper on disk must still be the one the list shows.
// Otherwise nothing is saved; the paper is reloaded (or, when it is gone, the paper list)
// and what was typed stays in the boxes.
bool TfrmBasicSet::paperUnchangedOnDisk(Change change, int row)
{
    const FileStamp::OnDisk state = xmldoc.checkOnDisk();
    if (state == FileStamp::OnDisk::Unchanged)
        return true;
    // Taken before reloading, since cmbgradeChange and cmbshijuanChange replace both the list and
    // the boxes.
    const EntrySnapshot typed = takeEntry();
    const QString paper = cmbshijuan->currentText();
    if (state == FileStamp::OnDisk::Gone) {
        cmbgradeChange();
        restoreEntry(typed);
        const EntryRefusal notice = PaperGoneNotice(paper);
        ShowInfo(this, notice.caption, notice.text);
        return false;
    }
    // The selected question is remembered before the reload so it can be found again by content.
    // An add (row -1) or an out-of-range row has no original.
    const std::optional<QuestionItem> original =
        row >= 0 && row < model_->rowCount() ? std::optional(model_->items().at(row)) : std::nullopt;
    cmbshijuanChange();
    int found = -1;
    if (original) {
        // If found, the same question is selected at its new row; if not, the selection is cleared
        // so that no other question looks chosen.
        found = FindQuestionByContent(model_->items(), *original, row);
        if (found >= 0)
            selectRow(found);
        else
            LVmodify->selectionModel()->clearSelection();
    }
    restoreEntry(typed);
    updateCounter();
    // The notice is told whether this was a delete and whether the question being changed is no
    // longer in the reloaded paper.
    const EntryRefusal notice = PaperChangedNotice(paper, change == Change::Delete, original && found < 0);
    ShowInfo(this, notice.caption, notice.text);
    return false;
}

bool TfrmBasicSet::ChangePaper(Change change)
{
    const QuestionType type = selectedType();
    int row = -1;
    int number = 0;
    // Edit and Delete need a selected row; its number field names the question for xmldoc.
    if (change != Change::Add) {
        row = selectedRow();
        if (row < 0) {
            ShowInfo(this, kCaptionNote, QStringLiteral("请选择要修改的题目!"));
            return false;
        }
        number = model_->items().at(row).number;
    }
    // Runs before any validation or write, so a paper changed on disk is never overwritten.
    if (!paperUnchangedOnDisk(change, row))
        return false;
    if (change == Change::Delete) {
        // && short-circuits, so save is skipped when remove fails; both failures show the same
        // message.
        const bool removed = xmldoc.remove(number) && xmldoc.save();
        if (!removed)
            ShowInfo(this, kCaptionNote, QStringLiteral("删除题目出错!"));
        return removed;
    }

    // The fraction fields are checked only for the Fraction type, and only after the disk check
    // has passed.
    if (type == QuestionType::Fraction) {
        if (const auto refusal = CheckFractionFields(txtfac2->text(), txtfac3->text())) {
            ShowInfo(this, refusal->caption, refusal->text);
            return false;
        }
    }
    if (change == Change::Add && !xmldoc.isLoaded()) {
        ReportUnhandledError(QStringLiteral("试卷没有载入，无法添加题目。"));
        return false;
    }

    const StoredQuestion question =
        BuildStoredQuestion(type, BoxText(txttimu), chkdenghao->isChecked());
    // BuildStoredQuestion may return a question form that differs from what was typed; the box is
    // then updated to show what is stored.
    if (question.questionBox != BoxText(txttimu))
        SetBoxText(txttimu, question.questionBox);
    const std::optional<QString> answer = BuildStoredAnswer(
        type, BoxText(txtdaan), txtfac1->text(), txtfac2->text(), txtfac3->text());
    if (!answer)
        return false;  // refused above
    // For fractions, the answer box shows the answer built from the three fields.
    if (type == QuestionType::Fraction)
        SetBoxText(txtdaan, *answer);
    // An empty combo (-1) is stored as type 0.
    const int typeIndex = std::max(0, cmbtype->currentIndex());

    // Add appends a new question; Edit replaces the question by its number. A failed replace
    // returns before anything is saved.
    if (change == Change::Add)
        xmldoc.append(question.question, *answer, typeIndex);
    else if (!xmldoc.replace(number, question.question, *answer, typeIndex))
        return false;

    if (!xmldoc.save()) {
        // The file keeps the paper as it was: show that, and keep what was typed.
        const EntrySnapshot typed = takeEntry();
        ShowInfo(this, kCaptionNote,
                 QStringLiteral("保存题目出错!\r\r") + xmldoc.errorString());
        cmbshijuanChange();
        // When modifying, the old row is selected again before the typed text is restored over it.
        if (!typed.adding)
            selectRow(row);
        restoreEntry(typed);
        return false;
    }
    if (change == Change::Edit) {
        // After a successful edit, the list shows the stored text and the same row stays selected.
        cmbshijuanChange();
        selectRow(row);
    }
    return true;
}

void TfrmBasicSet::btndeleteClick()
{
    if (model_->rowCount() == 0) {
        ShowInfo(this, kCaptionDeleteError, QStringLiteral("没有要删除的题目，当前试卷为空！"));
        return;
    }
    if (selectedRow() < 0) {
        ShowInfo(this, kCaptionDeleteError,
                 QStringLiteral("您没有选中要删除的题目，请选中题目后再删除！"));
        return;
    }
    if (AskYesNo(this, QStringLiteral("您确定要删除选中的题目吗？"),
                 QStringLiteral("本操作将删除当前题目，删除后将不再恢复！"))) {
        // The boxes are emptied before the delete. If the disk check then refuses, the snapshot it
        // restores holds these empty boxes.
        txttimu->clear();
        txtdaan->clear();
        ChangePaper(Change::Delete);
    }
    // Runs in every path past the two guards, including when the user declines, so the list is
    // always reloaded.
    cmbshijuanChange();
}

void TfrmBasicSet::txttimuKeyUp(int key)
{
    // Only Return or Enter matter. SmartSaveApplies decides from the question text, the mode, the
    // type and chkauto whether the key press saves, just as the OK button would.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (SmartSaveApplies(BoxText(txttimu), addingMode(), selectedType(), chkauto->isChecked()))
        btnokClick();
}

QPlainTextEdit* TfrmBasicSet::targetBox() const
{
    // Falls back to the question box whenever the answer box lacks focus, even if neither box has
    // it.
    return txtdaan->hasFocus() ? txtdaan : txttimu;
}

void TfrmBasicSet::GridCharSelectCell(int row, int column)
{
    const QTableWidgetItem* cell = GridChar->item(row, column);
    // A grid position without an item is ignored, as is a read-only target box.
    if (!cell)
        return;
    QPlainTextEdit* box = targetBox();
    if (box->isReadOnly())
        return;
    // The square cell puts the sign itself into the box; the clipboard is left alone.
    box->insertPlainText(cell->text() == kSquareCell ? kSquareSign : cell->text());
    box->setFocus();
}

void TfrmBasicSet::SpeedButton2Click()
{
    QPlainTextEdit* box = targetBox();
    if (box->isReadOnly())
        return;
    // Inserts the fraction bar at the cursor of the focused box and gives focus back to that box.
    box->insertPlainText(kFractionBar);
    box->setFocus();
}

void TfrmBasicSet::btnsetClick()
{
    // The clipboard text replaces the box's contents rather than adding to them.
    txttimu->clear();
    unlockBox(txttimu);  // the pasted text is whole
    txttimu->insertPlainText(QApplication::clipboard()->text());
    txttimu->setFocus();
}

void TfrmBasicSet::CnSpeedButton1Click()
{
    // As for the question box: the answer box is emptied and unlocked, then filled from the
    // clipboard.
    txtdaan->clear();
    unlockBox(txtdaan);  // the pasted text is whole
    txtdaan->insertPlainText(QApplication::clipboard()->text());
    txtdaan->setFocus();
}
