/*
 * The paper editor's window, top bar and question list: the controls are built once at the first
 * show, the grade and paper lists are filled, a paper file is loaded into the list model, and the
 * selected row is copied into the entry boxes. Showing the dialog runs setVisible, which builds
 * the controls, then showEvent, which runs FormShow. From there the chain runs cmbgradeChange,
 * cmbshijuanChange, selectRow(0), currentRowChanged, LVmodifyChange and LVmodifyClick, and ends in
 * loadBox. The handlers share model_, xmldoc and the read-only state of the two boxes, which
 * cutTextShown reports.
 */
#include "windows/ubasicset.h"

#include "drill/question_sheet.h"
#include "drill/showntext.h"
#include "platform/messagebox.h"
#include "platform/print.h"
#include "store/settings.h"
#include "windows/controlnames.h"
#include "windows/listfit.h"
#include "windows/look.h"
#include "windows/ubasicset_model.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

#include <stdexcept>

namespace {

// The top bar spans the full width, and the list takes the left 457 pixels below it. That leaves
// 1018 − 457 = 561 by 718 − 65 = 653 pixels for the entry area, which are the sizes
// ubasicset_build.cpp uses.
constexpr int kClientWidth = 1018;
constexpr int kClientHeight = 718;
constexpr int kTopBarHeight = 65;
constexpr int kListWidth = 457;
// Rows cannot be resized, since buildList sets the vertical header to Fixed with this size.
constexpr int kListRowHeight = 26;

} // namespace

// Only the title, size and background are set here; every control pointer stays null until
// buildControls, so no handler may run before the first show.
TfrmBasicSet::TfrmBasicSet(const SettingsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
    , store_(store)
{
    setWindowTitle(QStringLiteral("试卷录入"));
    setFixedSize(kClientWidth, kClientHeight);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TfrmBasicSet { background-color: #408080; }"));
}

// The controls are made at the first show: the editor is created hidden at start-up, and
// its fonts, list and sign grid would hold up the start screen for nothing.
void TfrmBasicSet::buildControls()
{
    // pnltop is the first control made, so a non-null value means everything is built. This lets
    // setVisible and FormShow both call buildControls without making anything twice.
    if (pnltop)
        return;
    // The order matters: FormResize needs GridChar and pnlfenshu from the entry area, and
    // loadIcons needs the buttons of both the top bar and the entry area.
    buildTopBar();
    buildList();
    buildEntryArea();
    FormResize();
    loadIcons();
    // Each control is handed to NameControls paired with its member name as a string.
    NameControls({{Label3, "Label3"}, {cmbgrade, "cmbgrade"}, {Label1, "Label1"},
                  {cmbshijuan, "cmbshijuan"}, {btnprint, "btnprint"}, {lbltal, "lbltal"},
                  {LVmodify, "LVmodify"}, {btnmodify, "btnmodify"}, {btnadd, "btnadd"},
                  {btnok, "btnok"}, {btndelete, "btndelete"}, {Label5, "Label5"},
                  {cmbtype, "cmbtype"}, {chkdenghao, "chkdenghao"}, {chkauto, "chkauto"},
                  {lblauto, "lblauto"}, {Label2, "Label2"}, {btnset, "btnset"},
                  {txttimu, "txttimu"}, {Label4, "Label4"}, {CnSpeedButton1, "CnSpeedButton1"},
                  {txtdaan, "txtdaan"}, {txtfac1, "txtfac1"}, {txtfac2, "txtfac2"},
                  {txtfac3, "txtfac3"}, {Label8, "Label8"}, {Label6, "Label6"},
                  {Label7, "Label7"}, {GridChar, "GridChar"}, {SpeedButton2, "SpeedButton2"}});
}

// Built before the window appears, the controls appear with it. Made in the show event,
// once the window is already on the screen, they would stay hidden.
void TfrmBasicSet::setVisible(bool visible)
{
    // Building happens before QDialog::setVisible, so the controls exist before the window maps.
    if (visible)
        buildControls();
    QDialog::setVisible(visible);
}

TfrmBasicSet::~TfrmBasicSet() = default;

void TfrmBasicSet::buildTopBar()
{
    pnltop = new QFrame(this);
    pnltop->setObjectName(QStringLiteral("pnltop"));
    pnltop->setGeometry(0, 0, kClientWidth, kTopBarHeight);
    pnltop->setStyleSheet(QStringLiteral(
        "#pnltop { background-color: #C7E7E9; border: 1px dotted #5A7F80; }"));

    Label3 = new QLabel(QStringLiteral("年级："), pnltop);
    Label3->setGeometry(0, 15, 65, 33);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setFont(PixelFont("微软雅黑", 16));

    cmbgrade = new QComboBox(pnltop);
    cmbgrade->setGeometry(67, 17, 142, 30);
    cmbgrade->setFont(PixelFont("宋体", 20));

    Label1 = new QLabel(QStringLiteral("试卷："), pnltop);
    Label1->setGeometry(208, 15, 79, 33);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setFont(PixelFont("微软雅黑", 16));

    cmbshijuan = new QComboBox(pnltop);
    cmbshijuan->setGeometry(293, 17, 183, 30);
    cmbshijuan->setFont(PixelFont("宋体", 20));

    btnprint = new QPushButton(QStringLiteral("预览试卷（也可打印）"), pnltop);
    btnprint->setGeometry(509, 13, 237, 37);
    btnprint->setFont(PixelFont("宋体", 16));
    btnprint->setAutoDefault(false);

    lbltal = new QLabel(QStringLiteral("本试卷共有题目："), pnltop);
    // The counter ends at the window's right edge so a long count is never cut off.
    lbltal->setGeometry(752, 0, kClientWidth - 752, kTopBarHeight);
    lbltal->setAlignment(Qt::AlignCenter);
    lbltal->setWordWrap(true);
    lbltal->setFont(PixelFont("宋体", 14, true));

    // activated is emitted only by a user's choice, not by clear or addItems. The handlers
    // therefore never fire while their own lists are being refilled, and each handler calls the
    // next step itself.
    connect(cmbgrade, &QComboBox::activated, this, [this] { cmbgradeChange(); });
    connect(cmbshijuan, &QComboBox::activated, this, [this] { cmbshijuanChange(); });
    connect(btnprint, &QPushButton::clicked, this, [this] { btnprintClick(); });
}

void TfrmBasicSet::buildList()
{
    pnllist = new QFrame(this);
    pnllist->setObjectName(QStringLiteral("pnllist"));
    pnllist->setGeometry(0, kTopBarHeight, kListWidth, kClientHeight - kTopBarHeight);
    pnllist->setStyleSheet(QStringLiteral("#pnllist { background-color: #8492B5; }"));

    // The model is a child of the dialog; the view only displays it.
    model_ = new QuestionListModel(this);
    LVmodify = new QTableView(pnllist);
    LVmodify->setGeometry(0, 0, pnllist->width(), pnllist->height());
    LVmodify->setModel(model_);
    LVmodify->setFont(PixelFont("Lucida Sans Unicode", 19));
    LVmodify->setSelectionBehavior(QAbstractItemView::SelectRows);
    LVmodify->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is never edited in place; questions change only through the entry area.
    LVmodify->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVmodify->setShowGrid(true);
    LVmodify->setSortingEnabled(false);
    LVmodify->setWordWrap(false);
    LVmodify->setTextElideMode(Qt::ElideRight);
    LVmodify->verticalHeader()->hide();
    LVmodify->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LVmodify->verticalHeader()->setDefaultSectionSize(kListRowHeight);
    QHeaderView* header = LVmodify->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setFont(PixelFont("宋体", 16));
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(1);
    // The loop reads widths[c] for every c below ColumnCount, so this array must hold at least
    // ColumnCount entries. The last two columns get a single pixel each, which
    // setMinimumSectionSize(1) allows.
    const int widths[] = {50, 260, 142, 1, 1};
    for (int c = 0; c < QuestionListModel::ColumnCount; ++c)
        header->resizeSection(c, widths[c]);
    header->setSectionResizeMode(QuestionListModel::TypeColumn, QHeaderView::Fixed);
    header->setSectionResizeMode(QuestionListModel::SpareColumn, QHeaderView::Fixed);
    FitColumnsToList(LVmodify, QuestionListModel::QuestionColumn);
    QPalette palette = LVmodify->palette();
    palette.setColor(QPalette::Base, QColor(0x63, 0xB1, 0xB1));
    // The selected question stays marked while the focus is in the entry area.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    LVmodify->setPalette(palette);

    // A click on a new row runs LVmodifyClick twice: once through currentRowChanged, which
    // swallows errors, and once through clicked. Only the click path reports a bad row to the
    // user.
    connect(LVmodify->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { LVmodifyChange(); });
    connect(LVmodify, &QTableView::clicked, this, [this] {
        try {
            LVmodifyClick();
        } catch (const std::exception& e) {
            ReportUnhandledError(QString::fromUtf8(e.what()));
        }
    });
}

void TfrmBasicSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore after minimising.
    // Only a show by the program reloads the grades, so restoring keeps the current paper and
    // selection.
    if (!event->spontaneous())
        FormShow();
}

void TfrmBasicSet::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TfrmBasicSet::FormShow()
{
    buildControls();
    // The dialog is centred on its own screen, or on the primary one when it has none yet. For
    // example, a 1920×1080 screen gives ((1920 − 1018) / 2, (1080 − 718) / 2) = (451, 181).
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
    // The grade list is refilled on each show. cmbgradeChange runs even with no grades, so the
    // paper list, question list and counter end up empty.
    cmbgrade->clear();
    cmbgrade->addItems(ListGrades(store_));
    if (cmbgrade->count() > 0)
        cmbgrade->setCurrentIndex(0);
    cmbgradeChange();
}

void TfrmBasicSet::cmbgradeChange()
{
    // The boxes are unlocked as well as cleared, since a box locked for a cut text would otherwise
    // stay read-only for the next paper.
    cmbshijuan->clear();
    txttimu->clear();
    txtdaan->clear();
    unlockBoxes();
    // currentIndex is -1 when there are no grades, and then no papers are listed.
    if (cmbgrade->currentIndex() >= 0)
        cmbshijuan->addItems(ListPapers(cmbgrade->currentText()));
    if (cmbshijuan->count() == 0) {
        model_->clear();
        lbltal->clear();
        return;
    }
    // The first paper is chosen, and because activated does not fire for this, its load is started
    // directly.
    cmbshijuan->setCurrentIndex(0);
    cmbshijuanChange();
}

void TfrmBasicSet::cmbshijuanChange()
{
    // The list is emptied before loading, so a failed load leaves an empty list rather than the
    // previous paper's rows.
    model_->clear();
    unlockBoxes();
    if (cmbshijuan->currentIndex() < 0) {
        lbltal->clear();
        return;
    }
    if (!xmldoc.load(PaperPath(cmbgrade->currentText(), cmbshijuan->currentText()))) {
        // The counter would otherwise still count the questions of the previous paper.
        lbltal->clear();
        ShowError(nullptr, QStringLiteral("试卷文件丢失或损坏"),
                  QStringLiteral("没有找到您选择的试卷（或者是您的试卷结构已经损坏）！\r\r"
                                 "请重新安装软件，或与客服联系。"));
        return;
    }
    PaperListing listing = xmldoc.listQuestions();
    // Repaints are held off while all the rows go in at once.
    LVmodify->setUpdatesEnabled(false);
    model_->setItems(std::move(listing.items));
    LVmodify->setUpdatesEnabled(true);
    // When the listing is incomplete, the rows read so far stay visible. In that case no row is
    // selected and the counter is left as it is.
    if (!listing.complete) {
        ReportUnhandledError(listing.error);
        return;
    }
    // Selecting row 0 emits currentRowChanged, which loads the first question into the entry area
    // and updates the counter.
    if (model_->rowCount() > 0)
        selectRow(0);
    updateCounter();
}

void TfrmBasicSet::selectRow(int row)
{
    // Out-of-range rows are ignored, which covers an empty list.
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, QuestionListModel::NumberColumn);
    // Selection is whole-row and single, so the row becomes both current and the only selected
    // one.
    LVmodify->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LVmodify->scrollTo(index);
}

int TfrmBasicSet::selectedRow() const
{
    if (!LVmodify)
        return -1;
    // Single selection means the first selected row is the only one.
    const QModelIndexList selected = LVmodify->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int TfrmBasicSet::rowCount() const
{
    return model_ ? model_->rowCount() : 0;
}

QList<QuestionItem> TfrmBasicSet::rows() const
{
    return model_ ? model_->items() : QList<QuestionItem>();
}

void TfrmBasicSet::updateCounter()
{
    // The second argument is 1-based, and 0 when nothing is selected. For example, 12 questions
    // with the third one selected gives (12, 3).
    lbltal->setText(QuestionCounterText(model_->rowCount(), selectedRow() + 1));
}

void TfrmBasicSet::LVmodifyChange()
{
    try {
        // An error is dropped here because a click also runs LVmodifyClick through the clicked
        // signal, and that path reports it.
        LVmodifyClick();
    } catch (const std::exception&) {
        // A row that cannot be shown leaves the entry area as far as it got.
    }
    updateCounter();
}

void TfrmBasicSet::LVmodifyClick()
{
    const int row = selectedRow();
    if (row < 0 || model_->rowCount() == 0)
        return;
    // The boxes are about to hold an existing question, so add mode gives way to modify mode.
    if (btnadd->isChecked())
        btnmodify->setChecked(true);

    const QuestionItem item = model_->items().at(row);
    txttimu->clear();
    txtdaan->clear();
    unlockBoxes();
    // The type is cleared first, so an unparsable type leaves the combo empty rather than showing
    // the previous question's type. In that case the question box is filled and the answer box
    // stays empty.
    cmbtype->setCurrentIndex(-1);
    loadBox(txttimu, item.question);
    const std::optional<int> type = ParseQuestionType(item.type);
    if (!type)
        throw std::runtime_error(
            QStringLiteral("“%1”不是有效的题型。").arg(item.type).toStdString());
    cmbtype->setCurrentIndex(*type);
    loadBox(txtdaan, item.answer);

    // Only for fraction questions is the answer text split into the whole-part, numerator and
    // denominator fields, read back from the answer box.
    showTypeControls(static_cast<QuestionType>(*type));
    if (*type == int(QuestionType::Fraction)) {
        const FractionFields fields = FractionFieldsFromAnswer(BoxText(txtdaan));
        txtfac1->setText(fields.whole);
        txtfac2->setText(fields.numerator);
        txtfac3->setText(fields.denominator);
    }
    updateCounter();
}

void TfrmBasicSet::loadBox(QPlainTextEdit* box, const QString& text)
{
    // A text longer than kEditableChars is shown cut to kShownLabelChars and locked, and the
    // tooltip gives its full length.
    const bool tooLong = text.size() > kEditableChars;
    SetBoxText(box, tooLong ? ElideLongText(text, kShownLabelChars) : text);
    box->setReadOnly(tooLong);
    box->setToolTip(tooLong ? QStringLiteral("内容太长（%1个字），这里只显示开头部分，不能修改").arg(text.size())
                            : QString());
}

void TfrmBasicSet::unlockBox(QPlainTextEdit* box)
{
    box->setReadOnly(false);
    box->setToolTip(QString());
}

void TfrmBasicSet::unlockBoxes()
{
    unlockBox(txttimu);
    unlockBox(txtdaan);
}

// This is true while either box holds a cut text, which must not be saved over the stored one.
bool TfrmBasicSet::cutTextShown() const
{
    return txttimu->isReadOnly() || txtdaan->isReadOnly();
}

void TfrmBasicSet::btnmodifyClick()
{
    // Modifying reloads the selected row, which drops anything typed into the boxes.
    LVmodifyClick();
}

void TfrmBasicSet::showTypeControls(QuestionType type)
{
    // The fraction panel appears only for fraction questions and the three general-question
    // options only for general ones, so other types show neither.
    const bool fraction = type == QuestionType::Fraction;
    const bool general = type == QuestionType::General;
    pnlfac->setVisible(fraction);
    chkauto->setVisible(general);
    lblauto->setVisible(general);
    chkdenghao->setVisible(general);
}

void TfrmBasicSet::btnprintClick()
{
    // An empty paper has nothing to preview, so the button does nothing.
    if (model_->rowCount() == 0)
        return;
    ShowPaperPreview(this, cmbgrade->currentText(), cmbshijuan->currentText(), model_->items());
}
