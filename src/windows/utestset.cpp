/*
 * Manages the paper files of one grade at a time. Choosing a grade fills the list from ListPapers.
 * The add, save and delete buttons pass the chosen grade, the listed names and the typed text to
 * AddPaper, RenamePaper and DeletePaper, then turn the returned AdminOutcome into a message box
 * and patch the list in place instead of reading the folder again. Controls are built once, at the
 * first show, through buildOnce. FormShow reloads the grades each time the window is opened from
 * code and clears PapersChanged. Each successful change sets PapersChanged again, and closing runs
 * FormClose, which emits papersChanged at most once per close.
 */
#include "windows/utestset.h"

#include "platform/messagebox.h"
#include "store/administration.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/settings.h"
#include "windows/controlnames.h"
#include "windows/look.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>

namespace {
// Captions shared by each operation's own messages and by the messages reportShared shows for it.
const QString kAddCaption = QStringLiteral("增加试卷说明！");
const QString kRenameCaption = QStringLiteral("修改试卷说明！");
const QString kDeleteCaption = QStringLiteral("删除试卷说明！");
} // namespace

// Only window properties are set here, because the controls wait for buildOnce. store_ is a
// reference member, so the SettingsStore passed in must outlive the dialog.
TfrmTestSet::TfrmTestSet(const SettingsStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setWindowTitle(QStringLiteral("试卷管理"));
    // The fixed-size hint together with setFixedSize keeps the absolute rectangles used in
    // buildControls inside the 876×554 panel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(884, 562);
    setModal(true);
}

// The controls are made at the first show, or when a handler needs them before: the
// window is created hidden at start-up and may never be opened.
void TfrmTestSet::buildOnce()
{
    // buildOnce is reached from both setVisible and FormShow. A second build would create every
    // widget and connection twice.
    if (built_)
        return;
    built_ = true;
    buildControls();
}

// Built before the window appears, the controls appear with it.
void TfrmTestSet::setVisible(bool visible)
{
    // Building before the base setVisible means the widgets exist before the show event runs
    // FormShow, which fills them.
    if (visible)
        buildOnce();
    QDialog::setVisible(visible);
}

void TfrmTestSet::buildControls()
{
    FillBackground(this, QColor(0x40, 0x80, 0x80));
    pnlmain = MakePanel(this, QRect(4, 4, 876, 554));

    const QFont kaiti = PixelFont(QStringLiteral("楷体"), 23);
    const QFont yahei16Bold = PixelFont(QStringLiteral("微软雅黑"), 16, true);
    const QFont yahei21 = PixelFont(QStringLiteral("微软雅黑"), 21);
    // All four tool buttons are handed to this exclusive group when they are made.
    toolGroup_ = new QButtonGroup(this);
    toolGroup_->setExclusive(true);

    Label1 = MakeLabel(pnlmain, QStringLiteral("年级选项："), QRect(63, 13, 153, 49), kaiti, Qt::black);
    cmbgrade = new QComboBox(pnlmain);
    cmbgrade->setEditable(false);
    cmbgrade->setGeometry(192, 20, 302, 35);
    cmbgrade->setFont(PixelFont(QStringLiteral("宋体"), 27));
    Label4 = MakeLabel(pnlmain, QStringLiteral("选择年级后，通过“增加试卷”进行试卷添加！"),
                       QRect(526, 25, 347, 29), PixelFont(QStringLiteral("微软雅黑"), 16),
                       QColor(0x80, 0x00, 0x00));

    Label2 = MakeLabel(pnlmain, QStringLiteral("试卷列表："), QRect(63, 79, 153, 49), kaiti, Qt::black);
    lb_shijuan = MakeList(pnlmain, QRect(192, 84, 302, 464), PixelFont(QStringLiteral("微软雅黑"), 24), 31);

    MakeBevel(pnlmain, QRect(526, 84, 220, 464));
    Label3 = MakeLabel(pnlmain, QStringLiteral("添加试卷请在下方："), QRect(557, 101, 171, 30),
                       yahei16Bold, Qt::black, Qt::AlignCenter);
    MakeLine(pnlmain, 526, 143, 220);
    txt_test_add = MakeEdit(pnlmain, QRect(557, 169, 167, 32), yahei21, false, true);
    btnadd = MakeAdminToolButton(pnlmain, QStringLiteral(" 增加试卷"), AdminGlyph::Add,
                            QRect(557, 218, 167, 44), toolGroup_);
    Label6 = MakeLabel(pnlmain, QStringLiteral("修改名称请在下方："), QRect(557, 306, 167, 29),
                       yahei16Bold, Qt::black, Qt::AlignCenter);
    MakeLine(pnlmain, 526, 349, 220);
    txt_test_cur = MakeEdit(pnlmain, QRect(557, 375, 167, 36), yahei21, true, true);
    btnsave = MakeAdminToolButton(pnlmain, QStringLiteral(" 保存试卷"), AdminGlyph::Save,
                             QRect(557, 428, 167, 44), toolGroup_);
    btndelete = MakeAdminToolButton(pnlmain, QStringLiteral(" 删除试卷"), AdminGlyph::Delete,
                               QRect(557, 485, 167, 44), toolGroup_);
    // The question generator, in the free space at the right.
    btngenerate = MakeAdminToolButton(pnlmain, QStringLiteral(" 自动出题"), AdminGlyph::Generate,
                                      QRect(756, 84, 112, 44), toolGroup_);

    // Each widget is paired with the string of its member name.
    NameControls({{Label1, "Label1"}, {cmbgrade, "cmbgrade"}, {Label4, "Label4"}, {Label2, "Label2"},
                  {lb_shijuan, "lb_shijuan"}, {Label3, "Label3"}, {txt_test_add, "txt_test_add"},
                  {btnadd, "btnadd"}, {Label6, "Label6"}, {txt_test_cur, "txt_test_cur"},
                  {btnsave, "btnsave"}, {btndelete, "btndelete"}, {btngenerate, "btngenerate"}});
    // These calls chain the keyboard order add box → list → rename box → grade box. Widgets not
    // named here keep their creation order.
    setTabOrder(txt_test_add, lb_shijuan);
    setTabOrder(lb_shijuan, txt_test_cur);
    setTabOrder(txt_test_cur, cmbgrade);

    // activated is emitted only for a choice the user makes, not for setCurrentIndex. FormShow
    // therefore calls cmbgradeChange itself after filling the box.
    connect(cmbgrade, &QComboBox::activated, this, [this] { cmbgradeChange(); });
    // Clicks and arrow keys both change the selection.
    connect(lb_shijuan, &QListWidget::itemSelectionChanged, this, [this] { lb_shijuanClick(); });
    connect(btnadd, &QToolButton::clicked, this, [this] { btnaddClick(); });
    connect(btnsave, &QToolButton::clicked, this, [this] { btnsaveClick(); });
    connect(btndelete, &QToolButton::clicked, this, [this] { btndeleteClick(); });
    // With no grade in the box, currentText is empty and that empty string is what gets sent.
    connect(btngenerate, &QToolButton::clicked, this, [this] { emit generatorRequested(cmbgrade->currentText()); });
}

void TfrmTestSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimising.
    // Only a show requested by code resets the form through FormShow.
    if (!event->spontaneous())
        FormShow();
}

void TfrmTestSet::FormShow()
{
    buildOnce();
    // screen() can be null, and then the window stays where it is. The frame size, title bar
    // included, is centred; for example, a 1920-wide screen and an 890-wide frame give x = (1920 −
    // 890) / 2 = 515.
    if (const QScreen* s = screen()) {
        const QSize outer = frameGeometry().size();
        move((s->geometry().width() - outer.width()) / 2, (s->geometry().height() - outer.height()) / 2);
    }
    txt_test_add->clear();
    txt_test_cur->clear();
    cmbgrade->clear();
    // When the settings list no grades, the index stays −1 and cmbgradeChange leaves the paper
    // list empty.
    cmbgrade->addItems(ListGrades(store_));
    if (cmbgrade->count() > 0)
        cmbgrade->setCurrentIndex(0);
    cmbgradeChange();
    // Reset after the reload, so only changes made during this showing are reported on close.
    PapersChanged = false;
}

void TfrmTestSet::cmbgradeChange()
{
    lb_shijuan->clear();
    txt_test_add->clear();
    txt_test_cur->clear();
    const QString grade = cmbgrade->currentText();
    // No grade, or a name that StaysInFolder rejects, leaves the list and both boxes empty.
    if (cmbgrade->currentIndex() < 0 || !StaysInFolder(grade))
        return;
    lb_shijuan->addItems(ListPapers(grade));
    // Nothing is current or selected after a reload, so the rename box stays empty until the user
    // picks a paper.
    lb_shijuan->setCurrentRow(-1);
    lb_shijuan->clearSelection();
}

QListWidgetItem* TfrmTestSet::selectedPaper() const
{
    const QList<QListWidgetItem*> selected = lb_shijuan->selectedItems();
    // Null when nothing is selected; callers must check for that before using the item.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TfrmTestSet::lb_shijuanClick()
{
    // A selection that becomes empty, as after clearSelection, leaves the rename box text as it
    // was.
    if (QListWidgetItem* item = selectedPaper())
        txt_test_cur->setText(item->text());
}

std::optional<QString> TfrmTestSet::chosenGrade() const
{
    // An empty optional stands for "no grade", which the administration functions report as
    // NoGrade.
    return cmbgrade->currentIndex() >= 0 ? std::optional<QString>(cmbgrade->currentText()) : std::nullopt;
}

// The messages all three changes share: no grade to work in, a name unfit for a file.
// False when the outcome is neither.
bool TfrmTestSet::reportShared(const AdminOutcome& outcome, const QString& caption, QLineEdit* box)
{
    // Returns true once a message has been shown, so the caller stops there.
    switch (outcome.result) {
    case AdminResult::NoGrade:
        ShowInfo(this, QStringLiteral("年级类型没有设置！"), QStringLiteral("请先通过系统设置，设置年级类型！"));
        return true;
    case AdminResult::UnsafeName:
        ShowInfo(this, caption, UnsafeNameText());
        // Focus and selection go to the box that held the bad name, so the user can retype it at
        // once.
        box->setFocus();
        box->selectAll();
        return true;
    default:
        return false;
    }
}

void TfrmTestSet::btnaddClick()
{
    // The listed names, not the folder, decide a duplicate. A file on disk that is missing from
    // the list is taken over and reported as done.
    const AdminOutcome outcome = AddPaper(chosenGrade(), ListedTexts(lb_shijuan), txt_test_add->text());
    switch (outcome.result) {
    case AdminResult::EmptyName:
        ShowInfo(this, kAddCaption, QStringLiteral("请输入要增加的试卷名称！"));
        txt_test_add->setFocus();
        return;
    case AdminResult::Duplicate:
        ShowInfo(this, kAddCaption, QStringLiteral("已经有【") + outcome.name + QStringLiteral("】这张试卷了！"));
        txt_test_add->setFocus();
        txt_test_add->selectAll();
        return;
    case AdminResult::TemplateNotCopied:
        ShowInfo(this, QStringLiteral("说明！"),
                 WithSupport(QStringLiteral("无法创建存放该试卷的目录！\r\r请检查软件是否安装完整！"), outcome.why));
        return;
    default:
        break;
    }
    // Any outcome that neither reportShared nor the switch handled, and that is not done, ends
    // silently.
    if (reportShared(outcome, kAddCaption, txt_test_add) || !outcome.done())
        return;
    // A file of that name that was there already is listed as it is.
    lb_shijuan->addItem(outcome.name);
    txt_test_add->clear();
    // PapersChanged is set only after the list and the message are updated.
    ShowInfo(this, QStringLiteral("增加试卷成功！"), QStringLiteral("已经成功添加【") + outcome.name + QStringLiteral("】！"));
    PapersChanged = true;
}

void TfrmTestSet::btnsaveClick()
{
    // RenamePaper asks this only after all of its name checks pass. Answering No gives Declined,
    // which ends silently at the done() check below.
    const auto ask = [this](const QString& oldName, const QString& newName) {
        return AskYesNo(this, QStringLiteral("您确定要修改当前所选的试卷吗？"),
                        QStringLiteral("本操作会将试卷【") + oldName + QStringLiteral("】，修改为【") + newName
                            + QStringLiteral("】！"));
    };
    const AdminOutcome outcome =
        RenamePaper(chosenGrade(), ListedTexts(lb_shijuan), SelectedText(lb_shijuan), txt_test_cur->text(), ask);
    switch (outcome.result) {
    case AdminResult::NoSelection:
        ShowInfo(this, kRenameCaption, QStringLiteral("当前没有选中要修改的试卷！"));
        return;
    case AdminResult::EmptyName:
        ShowInfo(this, kRenameCaption, QStringLiteral("请输入新的试卷名称！"));
        txt_test_cur->setFocus();
        return;
    case AdminResult::Duplicate:
        ShowInfo(this, kRenameCaption,
                 QStringLiteral("当前已经存在试卷【") + outcome.name + QStringLiteral("】！") + QStringLiteral("\r\r")
                     + QStringLiteral("试卷的名字不能重复，请查检！"));
        return;
    case AdminResult::PaperNotMoved:
        ShowInfo(this, kRenameCaption,
                 WithSupport(QStringLiteral("无法修改试卷！\r\r请检查原试卷是否存在！"), outcome.why));
        return;
    case AdminResult::TemplateNotCopied:
        ShowInfo(this, QStringLiteral("说明！"),
                 WithSupport(QStringLiteral("无法修改试卷！\r\r请检查软件是否安装完整！"), outcome.why));
        return;
    default:
        break;
    }
    // UnsafeName puts focus back into the rename box.
    if (reportShared(outcome, kRenameCaption, txt_test_cur) || !outcome.done())
        return;
    ShowInfo(this, QStringLiteral("修改试卷名称成功！"),
             QStringLiteral("已经成功将【") + outcome.oldName + QStringLiteral("】修改为【") + outcome.name
                 + QStringLiteral("】！"));
    PapersChanged = true;
    {
        // Renaming the entry must not copy anything back into the rename box.
        const QSignalBlocker block(lb_shijuan);
        // The selected item is the one that was renamed; only its text changes, so it keeps its
        // row in the list.
        selectedPaper()->setText(outcome.name);
    }
}

void TfrmTestSet::btndeleteClick()
{
    // A delete has no new name, so the second argument is ignored; DeletePaper passes an empty
    // one.
    const auto ask = [this](const QString& name, const QString&) {
        return AskYesNo(this, QStringLiteral("您确定要删除当前所选的试卷吗？"),
                        QStringLiteral("本操作会删除试卷【") + name + QStringLiteral("】！") + QStringLiteral("\r\r")
                            + QStringLiteral("请谨慎操作！"));
    };
    // Unlike add and rename, a delete does not use the listed names.
    const AdminOutcome outcome = DeletePaper(chosenGrade(), SelectedText(lb_shijuan), ask);
    switch (outcome.result) {
    case AdminResult::NoSelection:
        ShowInfo(this, kDeleteCaption, QStringLiteral("当前没有选中要删除的试卷！"));
        return;
    case AdminResult::PaperNotDeleted:
        ShowInfo(this, QStringLiteral("删除试卷失败！"),
                 WithReason(QStringLiteral("试卷【") + outcome.name + QStringLiteral("】删除失败！")
                                + QStringLiteral("\r\r") + QStringLiteral("请检查文件是否正在使用。"),
                            outcome.why));
        return;
    default:
        break;
    }
    // A name in an unsafe form also puts focus into the rename box, which held the selected name.
    if (reportShared(outcome, kDeleteCaption, txt_test_cur) || !outcome.done())
        return;
    // Also when the file had vanished: the paper leaves the list either way.
    ShowInfo(this, QStringLiteral("删除试卷成功！"), QStringLiteral("已经将试卷【") + outcome.name + QStringLiteral("】成功删除！"));
    PapersChanged = true;
    // The rename box is cleared because it held the name of the paper that was just removed.
    txt_test_cur->clear();
    {
        const QSignalBlocker block(lb_shijuan);
        // takeItem detaches the row and delete frees its item. Afterwards the current row is
        // cleared, so no neighbouring paper becomes the rename target.
        delete lb_shijuan->takeItem(lb_shijuan->row(selectedPaper()));
        lb_shijuan->setCurrentRow(-1);
        lb_shijuan->clearSelection();
    }
}

// The list is read again for the current grade; the selected paper is kept where it still exists,
// and the rename box keeps what the user had typed.
void TfrmTestSet::papersChangedElsewhere()
{
    PapersChanged = true;
    // Both are saved before the list is cleared, because clear() drops the selection.
    const QString kept = txt_test_cur->text();
    const std::optional<QString> selected = SelectedText(lb_shijuan);
    {
        // The blocker stops lb_shijuanClick from running while rows are replaced and reselected.
        const QSignalBlocker block(lb_shijuan);
        lb_shijuan->clear();
        const QString grade = cmbgrade->currentText();
        if (cmbgrade->currentIndex() >= 0 && StaysInFolder(grade))
            lb_shijuan->addItems(ListPapers(grade));
        // Only an exact name match is selected again; for example, a selected 第2套 that has gone
        // leaves no row current.
        const QList<QListWidgetItem*> same = selected ? lb_shijuan->findItems(*selected, Qt::MatchExactly)
                                                      : QList<QListWidgetItem*>();
        if (!same.isEmpty())
            lb_shijuan->setCurrentItem(same.first());
        else
            lb_shijuan->setCurrentRow(-1);
    }
    // Puts back the box text saved before the reload, rather than the text of the reselected item.
    txt_test_cur->setText(kept);
}

void TfrmTestSet::FormClose()
{
    // Emitted once per close, and only if a change was made since the last FormShow.
    if (PapersChanged)
        emit papersChanged();
}

void TfrmTestSet::done(int result)
{
    // Accept, reject and Escape all end here, so the change notice goes out before the base class
    // hides the dialog.
    FormClose();
    QDialog::done(result);
}

void TfrmTestSet::closeEvent(QCloseEvent* event)
{
    if (isVisible()) {
        QDialog::closeEvent(event);  // rejects, which runs FormClose through done()
        return;
    }
    // A close reaching a hidden window does not go through done(), so FormClose runs directly and
    // the event is accepted.
    FormClose();
    event->accept();
}
