/*
 * Runs a modal dialog that makes practice questions and writes them to a paper. The user builds a
 * list of sections, each with a kind, a count and rules, by loading a preset or editing the rule
 * controls. Each edit is written back into data_->sections, refreshes the sections table and calls
 * remake, which rebuilds the preview from the sections and the typed seed. Setting variantSource_
 * makes remake build a variant of an existing paper instead, and any section edit clears it again.
 * remake keeps its refusal in refusal_, which blocks writing. Each successful write sets wrote_,
 * so done emits papersChanged when the dialog closes.
 */
#include "windows/ugenerate.h"

#include "drill/generator.h"
#include "drill/presets.h"
#include "drill/variant.h"
#include "platform/messagebox.h"
#include "store/administration.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/presetfile.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/controlnames.h"
#include "windows/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

namespace {

const QString kCaption = QStringLiteral("自动出题");
// The item text carries a grade or "mine" prefix, so the preset's own name is kept under this role
// for lookups.
const int kPresetNameRole = Qt::UserRole;

QLabel* Caption(QWidget* parent, const QString& text, const QRect& at)
{
    return MakeLabel(parent, text, at, PixelFont(QStringLiteral("微软雅黑"), 15), Qt::black);
}

QPushButton* Button(QWidget* parent, const QString& text, const QRect& at)
{
    auto* b = new QPushButton(text, parent);
    b->setGeometry(at);
    b->setFont(PixelFont(QStringLiteral("宋体"), 15));
    // Keeps Return in an edit box from pressing one of these buttons in the dialog.
    b->setAutoDefault(false);
    return b;
}

QSpinBox* Spin(QWidget* parent, const QRect& at, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setGeometry(at);
    s->setRange(low, high);
    s->setFont(PixelFont(QStringLiteral("微软雅黑"), 14));
    // valueChanged fires when typing is finished rather than on each keystroke, so a typed number
    // causes one remake instead of several.
    s->setKeyboardTracking(false);
    return s;
}

QTableWidget* Table(QWidget* parent, const QRect& at, const QStringList& headers)
{
    // Rows are chosen whole, one at a time, and cells can't be edited in place; all changes go
    // through the controls.
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setGeometry(at);
    t->setHorizontalHeaderLabels(headers);
    t->setFont(PixelFont(QStringLiteral("微软雅黑"), 15));
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(26);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem* Cell(const QString& text)
{
    return new QTableWidgetItem(text);
}

QuestionType TypeOf(int stored)
{
    // IsFractionType is tested first. Only the exact LetterEquation value maps to that type, and
    // every other stored value is shown as General.
    return IsFractionType(stored) ? QuestionType::Fraction
        : stored == int(QuestionType::LetterEquation) ? QuestionType::LetterEquation
                                                      : QuestionType::General;
}

} // namespace

struct GeneratorWindow::Batch {
    QList<Section> sections;
    // The preview: generated from the sections, or a variant of `variantSource_`.
    QList<NewQuestion> questions;
};

GeneratorWindow::GeneratorWindow(const SettingsStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , presets_(std::make_unique<PresetLibrary>(PresetFile::DefaultPath()))
    , data_(std::make_unique<Batch>())
{
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(1000, 660);
    setModal(true);
    buildControls();
}

GeneratorWindow::~GeneratorWindow() = default;

void GeneratorWindow::buildControls()
{
    FillBackground(this, QColor(0x40, 0x80, 0x80));
    pnlmain = MakePanel(this, QRect(4, 4, 992, 652));
    const QFont box = PixelFont(QStringLiteral("微软雅黑"), 15);

    // The paper the questions go to.
    lblgrade = Caption(pnlmain, QStringLiteral("年级："), QRect(14, 14, 50, 30));
    cmbgrade = new QComboBox(pnlmain);
    cmbgrade->setGeometry(64, 14, 150, 30);
    cmbgrade->setFont(box);
    lblpaper = Caption(pnlmain, QStringLiteral("加到试卷："), QRect(230, 14, 80, 30));
    cmbpaper = new QComboBox(pnlmain);
    cmbpaper->setGeometry(310, 14, 190, 30);
    cmbpaper->setFont(box);
    lblnewpaper = Caption(pnlmain, QStringLiteral("或新试卷名："), QRect(516, 14, 96, 30));
    txtnewpaper = MakeEdit(pnlmain, QRect(612, 14, 190, 30), box, true, true);

    // Presets.
    lblpresets = Caption(pnlmain, QStringLiteral("出题方案（双击使用）："), QRect(14, 54, 300, 26));
    lstpresets = MakeList(pnlmain, QRect(14, 82, 300, 178), box, 24);
    txtpresetname = MakeEdit(pnlmain, QRect(324, 82, 162, 30), box, true, true);
    txtpresetname->setPlaceholderText(QStringLiteral("方案名称"));
    btnusepreset = Button(pnlmain, QStringLiteral("使用这个方案"), QRect(324, 118, 162, 32));
    btnsavepreset = Button(pnlmain, QStringLiteral("保存为我的方案"), QRect(324, 156, 162, 32));
    btnrenamepreset = Button(pnlmain, QStringLiteral("方案改名"), QRect(324, 194, 162, 32));
    btndeletepreset = Button(pnlmain, QStringLiteral("删除方案"), QRect(324, 232, 162, 28));

    // Sections and the rules of the chosen one.
    lblsections = Caption(pnlmain, QStringLiteral("题目（每一部分一行）："), QRect(14, 268, 300, 26));
    tblsections = Table(pnlmain, QRect(14, 296, 472, 128), {QStringLiteral("题型"), QStringLiteral("题数"),
                                                             QStringLiteral("要求")});
    tblsections->setColumnWidth(0, 110);
    tblsections->setColumnWidth(1, 50);
    btnaddsection = Button(pnlmain, QStringLiteral("增加一部分"), QRect(14, 430, 130, 30));
    btnremovesection = Button(pnlmain, QStringLiteral("删除这一部分"), QRect(152, 430, 130, 30));

    MakeLine(pnlmain, 14, 468, 472);
    lblkind = Caption(pnlmain, QStringLiteral("题型："), QRect(14, 476, 50, 28));
    cmbkind = new QComboBox(pnlmain);
    cmbkind->setGeometry(64, 476, 170, 28);
    cmbkind->setFont(box);
    // The kind combo is filled in SectionKind order, so an index converts straight to a kind
    // (rulesEdited relies on this).
    for (int k = 0; k < kSectionKindCount; ++k)
        cmbkind->addItem(KindName(SectionKind(k)));
    lblcount = Caption(pnlmain, QStringLiteral("题数："), QRect(250, 476, 50, 28));
    spncount = Spin(pnlmain, QRect(300, 476, 90, 28), 1, kMaxSectionCount);
    lblfirst = Caption(pnlmain, QStringLiteral("第一个数："), QRect(14, 510, 84, 28));
    spnlow1 = Spin(pnlmain, QRect(98, 510, 86, 28), 0, int(kMaxOperand));
    spnhigh1 = Spin(pnlmain, QRect(202, 510, 86, 28), 0, int(kMaxOperand));
    lblsecond = Caption(pnlmain, QStringLiteral("第二个数："), QRect(14, 544, 84, 28));
    spnlow2 = Spin(pnlmain, QRect(98, 544, 86, 28), 0, int(kMaxOperand));
    spnhigh2 = Spin(pnlmain, QRect(202, 544, 86, 28), 0, int(kMaxOperand));
    chkresult = new QCheckBox(QStringLiteral("得数："), pnlmain);
    chkresult->setGeometry(14, 578, 84, 28);
    chkresult->setFont(box);
    spnrlow = Spin(pnlmain, QRect(98, 578, 86, 28), 0, int(kMaxOperand));
    spnrhigh = Spin(pnlmain, QRect(202, 578, 86, 28), 0, int(kMaxOperand));
    // "from ～ to" between the boxes of each range.
    for (const int top : {510, 544, 578})
        MakeLabel(pnlmain, QStringLiteral("～"), QRect(184, top, 18, 28), box, Qt::black, Qt::AlignCenter);
    lblcarry = Caption(pnlmain, QStringLiteral("进位/退位："), QRect(300, 510, 90, 28));
    cmbcarry = new QComboBox(pnlmain);
    cmbcarry->setGeometry(390, 510, 96, 28);
    cmbcarry->setFont(box);
    cmbcarry->addItems({QStringLiteral("不限"), QStringLiteral("必须有"), QStringLiteral("不能有")});
    chkexact = new QCheckBox(QStringLiteral("只出整除"), pnlmain);
    chkexact->setGeometry(300, 544, 186, 28);
    chkexact->setFont(box);
    chktrivial = new QCheckBox(QStringLiteral("允许＋0、×1等简单题"), pnlmain);
    chktrivial->setGeometry(300, 578, 186, 28);
    chktrivial->setFont(box);

    // The caption, ranges and values of this extra range row are set per kind in sectionChosen.
    lblextra = Caption(pnlmain, QString(), QRect(14, 612, 84, 28));
    spnxlow = Spin(pnlmain, QRect(98, 612, 86, 28), 0, int(kMaxDenominator));
    lblxto = MakeLabel(pnlmain, QStringLiteral("～"), QRect(184, 612, 18, 28), box, Qt::black, Qt::AlignCenter);
    spnxhigh = Spin(pnlmain, QRect(202, 612, 86, 28), 0, int(kMaxDenominator));
    cmbextra = new QComboBox(pnlmain);
    cmbextra->setGeometry(300, 612, 186, 28);
    cmbextra->setFont(box);

    // The preview, the seed, the variant paper and the saving.
    lblseed = Caption(pnlmain, QStringLiteral("种子："), QRect(502, 54, 50, 26));
    txtseed = MakeEdit(pnlmain, QRect(552, 52, 150, 30), box, true, true);
    btnregenerate = Button(pnlmain, QStringLiteral("重新生成"), QRect(710, 51, 110, 32));
    tblpreview = Table(pnlmain, QRect(502, 90, 476, 378),
                       {QStringLiteral("序号"), QStringLiteral("题目"), QStringLiteral("答案")});
    tblpreview->setColumnWidth(0, 50);
    tblpreview->setColumnWidth(1, 270);
    tblpreview->setSelectionMode(QAbstractItemView::NoSelection);
    lblsummary = MakeLabel(pnlmain, QString(), QRect(502, 472, 476, 44), box, QColor(0x80, 0x00, 0x00));
    lblsummary->setWordWrap(true);

    MakeLine(pnlmain, 502, 522, 476);
    lblvariant = Caption(pnlmain, QStringLiteral("变式卷，照着试卷："), QRect(502, 532, 140, 30));
    cmbsource = new QComboBox(pnlmain);
    cmbsource->setGeometry(642, 532, 180, 30);
    cmbsource->setFont(box);
    btnvariant = Button(pnlmain, QStringLiteral("做变式卷"), QRect(830, 531, 148, 32));

    btnappend = Button(pnlmain, QStringLiteral("添加到试卷"), QRect(502, 600, 150, 38));
    btnsavenew = Button(pnlmain, QStringLiteral("保存为新试卷"), QRect(664, 600, 150, 38));
    btnclose = Button(pnlmain, QStringLiteral("关  闭"), QRect(852, 600, 126, 38));

    NameControls({{lblgrade, "lblgrade"}, {cmbgrade, "cmbgrade"}, {lblpaper, "lblpaper"}, {cmbpaper, "cmbpaper"},
                  {lblnewpaper, "lblnewpaper"}, {txtnewpaper, "txtnewpaper"}, {lblpresets, "lblpresets"},
                  {lstpresets, "lstpresets"}, {txtpresetname, "txtpresetname"}, {btnusepreset, "btnusepreset"},
                  {btnsavepreset, "btnsavepreset"}, {btnrenamepreset, "btnrenamepreset"},
                  {btndeletepreset, "btndeletepreset"}, {lblsections, "lblsections"}, {tblsections, "tblsections"},
                  {btnaddsection, "btnaddsection"}, {btnremovesection, "btnremovesection"}, {lblkind, "lblkind"},
                  {cmbkind, "cmbkind"}, {lblcount, "lblcount"}, {spncount, "spncount"}, {lblfirst, "lblfirst"},
                  {spnlow1, "spnlow1"}, {spnhigh1, "spnhigh1"}, {lblsecond, "lblsecond"}, {spnlow2, "spnlow2"},
                  {spnhigh2, "spnhigh2"}, {chkresult, "chkresult"}, {spnrlow, "spnrlow"}, {spnrhigh, "spnrhigh"},
                  {lblcarry, "lblcarry"}, {cmbcarry, "cmbcarry"}, {chkexact, "chkexact"}, {chktrivial, "chktrivial"},
                  {lblextra, "lblextra"}, {spnxlow, "spnxlow"}, {spnxhigh, "spnxhigh"}, {cmbextra, "cmbextra"},
                  {lblseed, "lblseed"}, {txtseed, "txtseed"}, {btnregenerate, "btnregenerate"},
                  {tblpreview, "tblpreview"}, {lblsummary, "lblsummary"}, {lblvariant, "lblvariant"},
                  {cmbsource, "cmbsource"}, {btnvariant, "btnvariant"}, {btnappend, "btnappend"},
                  {btnsavenew, "btnsavenew"}, {btnclose, "btnclose"}});

    // activated fires only on a user choice, so refilling combos in code does not trigger these
    // handlers. cmbkind, cmbcarry and cmbextra use it for that reason.
    connect(cmbgrade, &QComboBox::activated, this, [this] { gradeChanged(); });
    connect(lstpresets, &QListWidget::itemActivated, this, [this] { choosePreset(); });  // double click or Return
    // Copies the selected preset's name into the name box, ready for renaming or saving over it.
    connect(lstpresets, &QListWidget::itemSelectionChanged, this, [this] {
        if (QListWidgetItem* item = lstpresets->currentItem())
            txtpresetname->setText(item->data(kPresetNameRole).toString());
    });
    connect(btnusepreset, &QPushButton::clicked, this, [this] { choosePreset(); });
    connect(btnsavepreset, &QPushButton::clicked, this, [this] { savePreset(); });
    connect(btnrenamepreset, &QPushButton::clicked, this, [this] { renamePreset(); });
    connect(btndeletepreset, &QPushButton::clicked, this, [this] { deletePreset(); });
    connect(tblsections, &QTableWidget::itemSelectionChanged, this, [this] { sectionChosen(); });
    connect(btnaddsection, &QPushButton::clicked, this, [this] {
        // A new section gets the default rules of its default kind. The new last row is selected
        // so its rules can be edited at once.
        Section s;
        s.rules = DefaultRules(s.kind);
        data_->sections << s;
        variantSource_.clear();
        fillSections();
        tblsections->selectRow(int(data_->sections.size()) - 1);
        remake(false);
    });
    connect(btnremovesection, &QPushButton::clicked, this, [this] {
        const int row = tblsections->currentRow();
        // Nothing happens without a valid selected row.
        if (row < 0 || row >= data_->sections.size())
            return;
        data_->sections.removeAt(row);
        variantSource_.clear();
        fillSections();
        remake(false);
    });
    // Spin boxes and check boxes also signal when set in code; sectionChosen's filling_ flag keeps
    // those signals from being taken as edits.
    for (QSpinBox* s : {spncount, spnlow1, spnhigh1, spnlow2, spnhigh2, spnrlow, spnrhigh, spnxlow, spnxhigh})
        connect(s, &QSpinBox::valueChanged, this, [this] { rulesEdited(); });
    for (QComboBox* c : {cmbkind, cmbcarry, cmbextra})
        connect(c, &QComboBox::activated, this, [this] { rulesEdited(); });
    for (QCheckBox* c : {chkresult, chkexact, chktrivial})
        connect(c, &QCheckBox::toggled, this, [this] { rulesEdited(); });
    connect(txtseed, &QLineEdit::editingFinished, this, [this] {
        // editingFinished fires on Return and on focus loss. The modified flag limits this to real
        // typing, and clearing it stops a second remake when Return is followed by focus loss.
        if (txtseed->isModified()) {
            txtseed->setModified(false);
            remake(true);
        }
    });
    connect(btnregenerate, &QPushButton::clicked, this, [this] { regenerate(); });
    connect(btnvariant, &QPushButton::clicked, this, [this] { makeVariant(); });
    connect(btnappend, &QPushButton::clicked, this, [this] { appendToPaper(); });
    connect(btnsavenew, &QPushButton::clicked, this, [this] { saveAsNewPaper(); });
    connect(btnclose, &QPushButton::clicked, this, [this] { close(); });
}

void GeneratorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as restoring a minimized window, skip formShow,
    // so the lists are refreshed only when the dialog is opened.
    if (!event->spontaneous())
        formShow();
}

void GeneratorWindow::formShow()
{
    if (const QScreen* s = screen()) {
        const QSize outer = frameGeometry().size();
        // Centers the window on its screen; the top edge is kept at 0 or below it.
        move((s->geometry().width() - outer.width()) / 2, std::max(0, (s->geometry().height() - outer.height()) / 2));
    }
    // Reset on each opening, so papersChanged reports writes from this opening only.
    wrote_ = false;
    {
        // The grade list is refilled quietly, then gradeChanged runs once explicitly. startGrade_
        // is chosen if listed; otherwise the first grade is.
        const QSignalBlocker block(cmbgrade);
        cmbgrade->clear();
        cmbgrade->addItems(ListGrades(store_));
        const int at = cmbgrade->findText(startGrade_);
        cmbgrade->setCurrentIndex(at >= 0 ? at : 0);
    }
    gradeChanged();
    presets_->load();
    // A load error is shown, but the dialog goes on with whatever presets all() returns.
    if (!presets_->errorString().isEmpty())
        ShowInfo(this, kCaption, presets_->errorString());
    fillPresets();
    // Sections are kept between openings. Only an empty list takes the first preset of the current
    // grade, else the first preset of all; with no presets it stays empty and remake says so.
    if (data_->sections.isEmpty()) {
        // A new window starts from the first built-in preset of its grade.
        const QList<Preset> all = presets_->all();
        const QString grade = cmbgrade->currentText();
        auto chosen = std::find_if(all.begin(), all.end(), [&](const Preset& p) { return p.grade == grade; });
        if (chosen == all.end())
            chosen = all.begin();
        if (chosen != all.end())
            data_->sections = chosen->sections;
    }
    fillSections();
    // A typed seed is kept across openings; a new one is drawn only when the box is empty.
    if (txtseed->text().isEmpty())
        txtseed->setText(QString::number(NewSeed()));
    remake(false);
}

void GeneratorWindow::gradeChanged()
{
    const QString grade = cmbgrade->currentText();
    // Papers are listed only for a selected grade that StaysInFolder accepts; otherwise both paper
    // combos are emptied. Each combo keeps its previous choice when that text is still listed.
    const QStringList papers = cmbgrade->currentIndex() >= 0 && StaysInFolder(grade) ? ListPapers(grade) : QStringList();
    for (QComboBox* c : {cmbpaper, cmbsource}) {
        const QString was = c->currentText();
        c->clear();
        c->addItems(papers);
        if (const int at = c->findText(was); at >= 0)
            c->setCurrentIndex(at);
    }
}

void GeneratorWindow::fillPresets(const QString& select)
{
    // Blocking stops itemSelectionChanged from overwriting the name box while the list is rebuilt.
    const QSignalBlocker block(lstpresets);
    lstpresets->clear();
    for (const Preset& p : presets_->all()) {
        auto* item = new QListWidgetItem(
            (p.builtIn ? QStringLiteral("【%1】").arg(p.grade) : QStringLiteral("【我的】")) + p.name, lstpresets);
        item->setData(kPresetNameRole, p.name);
        if (p.name == select)
            lstpresets->setCurrentItem(item);
    }
}

void GeneratorWindow::fillSections()
{
    // The old row is clamped to the new size. For example, removing row 2 of three sections leaves
    // two, and clamp(2, 0, 1) selects row 1.
    const int keep = tblsections->currentRow();
    {
        const QSignalBlocker block(tblsections);
        tblsections->setRowCount(int(data_->sections.size()));
        for (int i = 0; i < data_->sections.size(); ++i) {
            tblsections->setItem(i, 0, Cell(KindName(data_->sections[i].kind)));
            tblsections->setItem(i, 1, Cell(QString::number(data_->sections[i].count)));
            tblsections->setItem(i, 2, Cell(DescribeSection(data_->sections[i])));
        }
        if (!data_->sections.isEmpty())
            tblsections->selectRow(std::clamp(keep, 0, int(data_->sections.size()) - 1));
    }
    // Called explicitly because the blocker above suppressed the selection signal.
    sectionChosen();
}

void GeneratorWindow::sectionChosen()
{
    const int row = tblsections->currentRow();
    const bool have = row >= 0 && row < data_->sections.size();
    for (QWidget* w : std::initializer_list<QWidget*>{cmbkind, spncount, spnlow1, spnhigh1, spnlow2, spnhigh2,
                                                      chkresult, spnrlow, spnrhigh, cmbcarry, chkexact, chktrivial})
        w->setEnabled(have);
    // With no valid row, the rule controls are disabled and left showing old values.
    if (!have)
        return;
    // Set while the controls are filled from the section, so each setValue or setChecked does not
    // run rulesEdited on half-filled controls.
    filling_ = true;
    const Section& s = data_->sections[row];
    cmbkind->setCurrentIndex(int(s.kind));
    spncount->setValue(s.count);
    const IntRange a = OperandRange(s.rules, 0), b = OperandRange(s.rules, 1);
    spnlow1->setValue(int(a.low));
    spnhigh1->setValue(int(a.high));
    spnlow2->setValue(int(b.low));
    spnhigh2->setValue(int(b.high));
    chkresult->setChecked(s.rules.result.has_value());
    spnrlow->setValue(s.rules.result ? int(s.rules.result->low) : 0);
    // Without a result rule the range boxes show 0 to 100, disabled.
    spnrhigh->setValue(s.rules.result ? int(s.rules.result->high) : 100);
    spnrlow->setEnabled(s.rules.result.has_value());
    spnrhigh->setEnabled(s.rules.result.has_value());
    cmbcarry->setCurrentIndex(int(s.rules.carry));
    cmbcarry->setEnabled(CarryApplies(s.kind));
    chkexact->setChecked(s.rules.exactDivision);
    // Only kinds that divide have a quotient to keep whole.
    chkexact->setEnabled(s.kind == SectionKind::Division || s.kind == SectionKind::FourOps
                         || s.kind == SectionKind::TwoSteps || s.kind == SectionKind::MissingOperand
                         || s.kind == SectionKind::Decimal);
    chktrivial->setChecked(s.rules.allowTrivial);

    const bool decimals = s.kind == SectionKind::Decimal;
    const bool fractions = s.kind == SectionKind::Fraction;
    const bool brackets = s.kind == SectionKind::TwoSteps;
    // The extra range row shows for decimals and fractions, and the extra combo for fractions and
    // two-step questions.
    for (QWidget* w : std::initializer_list<QWidget*>{lblextra, spnxlow, lblxto, spnxhigh})
        w->setVisible(decimals || fractions);
    cmbextra->setVisible(fractions || brackets);
    // Cleared for every kind, so a decimal section leaves the hidden combo empty.
    cmbextra->clear();
    if (decimals) {
        lblextra->setText(QStringLiteral("小数位数："));
        // Ranges are set before values because setValue clamps to the current range; a value set
        // under the other kind's range would be cut.
        spnxlow->setRange(1, kMaxDecimalRulePlaces);
        spnxhigh->setRange(1, kMaxDecimalRulePlaces);
        spnxlow->setValue(int(s.rules.decimalPlaces.low));
        spnxhigh->setValue(int(s.rules.decimalPlaces.high));
    } else if (fractions) {
        lblextra->setText(QStringLiteral("分母："));
        spnxlow->setRange(2, int(kMaxDenominator));
        spnxhigh->setRange(2, int(kMaxDenominator));
        spnxlow->setValue(int(s.rules.denominators.low));
        spnxhigh->setValue(int(s.rules.denominators.high));
        // In the order of Requirement: Either, Must, MustNot.
        cmbextra->addItems({QStringLiteral("分母相同或不同"), QStringLiteral("分母相同"), QStringLiteral("分母不同")});
        // The combo index is the Requirement value, so the item order must follow the enum.
        cmbextra->setCurrentIndex(int(s.rules.sameDenominator));
    } else if (brackets) {
        cmbextra->addItems({QStringLiteral("括号可有可无"), QStringLiteral("必须有括号"), QStringLiteral("不能有括号")});
        // Same rule: the bracket choices follow Requirement order, and the index is stored back as
        // a Requirement in rulesEdited.
        cmbextra->setCurrentIndex(int(s.rules.brackets));
    }
    filling_ = false;
}

void GeneratorWindow::rulesEdited()
{
    const int row = tblsections->currentRow();
    // filling_ marks changes made by sectionChosen rather than by the user.
    if (filling_ || row < 0 || row >= data_->sections.size())
        return;
    Section& s = data_->sections[row];
    const auto kind = SectionKind(cmbkind->currentIndex());
    // A kind change ignores the other controls and resets the rules to that kind's defaults.
    // fillSections then shows those defaults through sectionChosen.
    if (kind != s.kind) {
        // Another kind starts from its own rules, keeping the count.
        s.kind = kind;
        s.rules = DefaultRules(kind);
    } else {
        // Ranges are taken as typed; this code does not require low to be at most high.
        s.rules.operands = {IntRange{spnlow1->value(), spnhigh1->value()}, IntRange{spnlow2->value(), spnhigh2->value()}};
        s.rules.result = chkresult->isChecked() ? std::optional<IntRange>(IntRange{spnrlow->value(), spnrhigh->value()})
                                                : std::nullopt;
        s.rules.carry = Requirement(cmbcarry->currentIndex());
        s.rules.exactDivision = chkexact->isChecked();
        s.rules.allowTrivial = chktrivial->isChecked();
        // The shared extra boxes hold decimal places or denominators depending on the kind, so
        // they are stored only into the field that matches.
        if (kind == SectionKind::Decimal)
            s.rules.decimalPlaces = {spnxlow->value(), spnxhigh->value()};
        if (kind == SectionKind::Fraction) {
            s.rules.denominators = {spnxlow->value(), spnxhigh->value()};
            s.rules.sameDenominator = Requirement(cmbextra->currentIndex());
        }
        if (kind == SectionKind::TwoSteps)
            s.rules.brackets = Requirement(cmbextra->currentIndex());
    }
    // The count is always taken, whether or not the kind changed.
    s.count = spncount->value();
    variantSource_.clear();
    fillSections();
    remake(false);
}

std::optional<quint64> GeneratorWindow::typedSeed()
{
    bool ok = false;
    // Blanks are trimmed first. Empty text or text that isn't an unsigned number gives no seed,
    // and remake refuses.
    const quint64 seed = TrimBlanks(txtseed->text()).toULongLong(&ok);
    if (ok)
        return seed;
    return std::nullopt;
}

void GeneratorWindow::remake(bool tellRefusal)
{
    const std::optional<quint64> seed = typedSeed();
    // The preview and the refusal are cleared first, so every refusal below leaves an empty
    // preview except the empty-paper variant case.
    data_->questions.clear();
    refusal_.clear();
    QString summary;
    if (!seed) {
        refusal_ = QStringLiteral("种子要写一个不小于0的整数，例如 20260901。");
    } else if (!variantSource_.isEmpty()) {
        PaperDocument doc;
        // The source paper is reloaded from disk on each remake, using the grade saved when the
        // variant was asked for; later grade changes do not move it.
        const QString path = PaperPath(variantGrade_, variantSource_);
        if (path.isEmpty() || !doc.load(path)) {
            refusal_ = QStringLiteral("试卷【%1】打不开，做不了变式卷。").arg(variantSource_);
        } else {
            const VariantPaper variant = MakeVariantPaper(doc.listQuestions().items, *seed);
            data_->questions = variant.questions;
            summary = QStringLiteral("照着试卷【%1】：").arg(variantSource_) + VariantSummaryText(variant);
            if (data_->questions.isEmpty())
                refusal_ = QStringLiteral("试卷【%1】里没有题目，做不了变式卷。").arg(variantSource_);
        }
    } else if (data_->sections.isEmpty()) {
        refusal_ = QStringLiteral("还没有题目：请选一个出题方案，或者增加一部分题目。");
    } else {
        const GeneratedPaper paper = GeneratePaper(data_->sections, *seed);
        // GeneratePaper can return a refusal along with questions; the label then shows the
        // refusal, and haveQuestions blocks saving.
        refusal_ = paper.refusal;
        data_->questions = PaperQuestions(paper.questions);
        summary = QStringLiteral("共%1道题。").arg(data_->questions.size());
    }
    lblsummary->setText(refusal_.isEmpty() ? summary : refusal_);
    showBatch();
    // A message box appears only for actions the user started directly; edits just update the
    // summary label.
    if (tellRefusal && !refusal_.isEmpty())
        ShowInfo(this, kCaption, refusal_);
}

void GeneratorWindow::showBatch()
{
    // setRowCount drops rows left over from a longer batch. Rows are numbered from 1.
    tblpreview->setRowCount(int(data_->questions.size()));
    for (int i = 0; i < data_->questions.size(); ++i) {
        const QuestionType type = TypeOf(data_->questions[i].type);
        tblpreview->setItem(i, 0, Cell(QString::number(i + 1)));
        tblpreview->setItem(i, 1, Cell(OneLineQuestion(data_->questions[i].question, type)));
        tblpreview->setItem(i, 2, Cell(OneLineAnswer(data_->questions[i].answer, type)));
    }
    tblpreview->scrollToTop();
}

void GeneratorWindow::choosePreset()
{
    QListWidgetItem* item = lstpresets->currentItem();
    if (!item) {
        ShowInfo(this, kCaption, QStringLiteral("请先在列表里选一个出题方案！"));
        return;
    }
    // A name no longer found in the library does nothing.
    if (const std::optional<Preset> p = presets_->find(item->data(kPresetNameRole).toString())) {
        data_->sections = p->sections;
        variantSource_.clear();
        fillSections();
        remake(true);
    }
}

void GeneratorWindow::savePreset()
{
    const QString name = TrimBlanks(txtpresetname->text());
    if (name.isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("请输入方案名称！"));
        txtpresetname->setFocus();
        return;
    }
    if (data_->sections.isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("还没有题目，没有可以保存的方案！"));
        return;
    }
    // Confirmation is asked only when an own preset has this name. A built-in name goes straight
    // to save, whose non-empty reply is shown as the reason.
    if (const auto own = presets_->find(name); own && !own->builtIn
        && !AskYesNo(this, kCaption, QStringLiteral("已经有方案【%1】了，要用现在的题目替换它吗？").arg(name)))
        return;
    const QString why = presets_->save(name, data_->sections);
    if (!why.isEmpty()) {
        ShowInfo(this, kCaption, why);
        return;
    }
    fillPresets(name);
    ShowInfo(this, kCaption, QStringLiteral("已经保存方案【%1】！").arg(name));
}

void GeneratorWindow::renamePreset()
{
    QListWidgetItem* item = lstpresets->currentItem();
    if (!item) {
        ShowInfo(this, kCaption, QStringLiteral("请先在列表里选中要改名的方案！"));
        return;
    }
    const QString from = item->data(kPresetNameRole).toString();
    const QString to = TrimBlanks(txtpresetname->text());
    // An unchanged name is refused like an empty one.
    if (to.isEmpty() || to == from) {
        ShowInfo(this, kCaption, QStringLiteral("请在方案名称里输入新的名称！"));
        txtpresetname->setFocus();
        return;
    }
    const QString why = presets_->rename(from, to);
    if (!why.isEmpty()) {
        ShowInfo(this, kCaption, why);
        return;
    }
    fillPresets(to);
    ShowInfo(this, kCaption, QStringLiteral("已经将方案【%1】改名为【%2】！").arg(from, to));
}

void GeneratorWindow::deletePreset()
{
    QListWidgetItem* item = lstpresets->currentItem();
    if (!item) {
        ShowInfo(this, kCaption, QStringLiteral("请先在列表里选中要删除的方案！"));
        return;
    }
    const QString name = item->data(kPresetNameRole).toString();
    // Built-in presets are refused before the user is asked.
    if (const auto p = presets_->find(name); p && p->builtIn) {
        ShowInfo(this, kCaption, QStringLiteral("【%1】是程序自带的出题方案，不能删除！").arg(name));
        return;
    }
    if (!AskYesNo(this, kCaption, QStringLiteral("您确定要删除方案【%1】吗？").arg(name)))
        return;
    const QString why = presets_->remove(name);
    if (!why.isEmpty()) {
        ShowInfo(this, kCaption, why);
        return;
    }
    // The list is rebuilt with nothing selected, so the name box is cleared by hand.
    fillPresets();
    txtpresetname->clear();
}

void GeneratorWindow::regenerate()
{
    // A fresh seed makes a new batch from the same sections, or a new variant of the same source.
    txtseed->setText(QString::number(NewSeed()));
    remake(true);
}

void GeneratorWindow::makeVariant()
{
    if (cmbsource->currentIndex() < 0) {
        ShowInfo(this, kCaption, QStringLiteral("这个年级还没有试卷，做不了变式卷！"));
        return;
    }
    // The source paper and its grade are fixed at this click; remake reads them from these fields.
    variantSource_ = cmbsource->currentText();
    variantGrade_ = cmbgrade->currentText();
    remake(true);
}

bool GeneratorWindow::haveQuestions()
{
    // A refusal blocks writing even when some questions were made.
    if (!refusal_.isEmpty()) {
        ShowInfo(this, kCaption, refusal_);
        return false;
    }
    if (data_->questions.isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("还没有题目可以保存！"));
        return false;
    }
    return true;
}

void GeneratorWindow::appendToPaper()
{
    if (!haveQuestions())
        return;
    const QString paper = cmbpaper->currentText();
    // A path is built only when a paper is selected; an empty path is refused.
    const QString path = cmbpaper->currentIndex() >= 0 ? PaperPath(cmbgrade->currentText(), paper) : QString();
    if (path.isEmpty()) {
        ShowInfo(this, kCaption, QStringLiteral("请先选择要添加到的试卷，或者输入新试卷名后点“保存为新试卷”！"));
        return;
    }
    const QString why = AppendToPaper(path, data_->questions);
    if (!why.isEmpty()) {
        // A non-empty reply from AppendToPaper means failure, and the message says the paper was
        // left unchanged.
        ShowInfo(this, kCaption, WithReason(QStringLiteral("没能把题目加到试卷【%1】，试卷没有改动。").arg(paper), why));
        return;
    }
    wrote_ = true;
    ShowInfo(this, kCaption, QStringLiteral("已经把%1道题加在试卷【%2】的最后！").arg(data_->questions.size()).arg(paper));
}

void GeneratorWindow::saveAsNewPaper()
{
    if (!haveQuestions())
        return;
    const std::optional<QString> grade =
        cmbgrade->currentIndex() >= 0 ? std::optional<QString>(cmbgrade->currentText()) : std::nullopt;
    const QStringList listed = grade && StaysInFolder(*grade) ? ListPapers(*grade) : QStringList();
    const AdminOutcome outcome = AddPaperWith(grade, listed, txtnewpaper->text(), data_->questions);
    switch (outcome.result) {
    case AdminResult::Done:
        break;
    case AdminResult::NoGrade:
        ShowInfo(this, QStringLiteral("年级类型没有设置！"), QStringLiteral("请先通过系统设置，设置年级类型！"));
        return;
    case AdminResult::EmptyName:
        ShowInfo(this, kCaption, QStringLiteral("请输入新试卷的名称！"));
        txtnewpaper->setFocus();
        return;
    case AdminResult::Duplicate:
        ShowInfo(this, kCaption, QStringLiteral("已经有【") + outcome.name + QStringLiteral("】这张试卷了！"));
        txtnewpaper->setFocus();
        txtnewpaper->selectAll();
        return;
    case AdminResult::UnsafeName:
        ShowInfo(this, kCaption, UnsafeNameText());
        txtnewpaper->setFocus();
        txtnewpaper->selectAll();
        return;
    // Every other result is shown with the name and the reason from the outcome.
    default:
        ShowInfo(this, kCaption, WithReason(QStringLiteral("新试卷【%1】没有做成。").arg(outcome.name), outcome.why));
        return;
    }
    wrote_ = true;
    // The paper lists are refilled and the new paper is selected for appending, so later batches
    // can be added to it.
    gradeChanged();
    cmbpaper->setCurrentIndex(cmbpaper->findText(outcome.name));
    txtnewpaper->clear();
    ShowInfo(this, kCaption, QStringLiteral("已经做成新试卷【%1】，共%2道题！").arg(outcome.name).arg(data_->questions.size()));
}

void GeneratorWindow::done(int result)
{
    // Closing through any path that ends in done emits the signal at most once per opening.
    if (wrote_)
        emit papersChanged();
    QDialog::done(result);
}
