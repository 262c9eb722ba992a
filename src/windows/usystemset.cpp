/*
 * The system-settings dialog edits the start title, the full-screen and password flags and the
 * list of grades. Its controls are built once, on the first show or when a handler needs them
 * first. Each program-started show reloads the title, the grade list and the password flag. Add,
 * rename and delete hand the work to AddGrade, RenameGrade and DeleteGrade and turn the
 * AdminOutcome they return into messages; the failures that add and rename share go through
 * reportShared. A successful grade change sets GradesChanged, and every way of closing ends in
 * FormClose, which then emits gradesChanged.
 */
#include "windows/usystemset.h"

#include "platform/messagebox.h"
#include "store/administration.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/controlnames.h"
#include "windows/look.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace {
// Each action has its own caption, so a message box shows which action it answers.
const QString kAddCaption = QStringLiteral("增加年级类型说明！");
const QString kRenameCaption = QStringLiteral("修改年级类型说明！");
const QString kDeleteCaption = QStringLiteral("删除年级类型说明！");
const QString kTitleCaption = QStringLiteral("修改启动标题说明！");
// The title is measured after trimming, so one character such as "x" is refused and "ab" is
// accepted.
constexpr int kMinTitleLength = 2;
} // namespace

// Only window properties are set here; the controls do not exist until buildOnce runs.
Tfrmsystemset::Tfrmsystemset(ProgramSettings& settings, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
{
    setWindowTitle(QStringLiteral("系统设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size fits the geometry in buildControls: an 884-wide band 564 high, with chkpass below
    // it at y 570.
    setFixedSize(884, 606);
    setModal(true);
}

// The controls are made at the first show, or when a handler needs them before: the
// window is created hidden at start-up and may never be opened.
void Tfrmsystemset::buildOnce()
{
    // built_ is set before building, so a second call, even one made during buildControls or
    // FormCreate, returns at once.
    if (built_)
        return;
    built_ = true;
    buildControls();
    FormCreate();
}

// Built before the window appears, the controls appear with it.
void Tfrmsystemset::setVisible(bool visible)
{
    // Hiding never builds; only a show does.
    if (visible)
        buildOnce();
    QDialog::setVisible(visible);
}

void Tfrmsystemset::buildControls()
{
    // The panel is inset in the darker band (4 pixels at the sides and top, 6 at the bottom), so
    // the band shows as its border.
    FillBackground(this, QColor(0xBA, 0xCF, 0xD8));
    auto* band = new QWidget(this);
    band->setGeometry(0, 0, 884, 564);
    FillBackground(band, QColor(0x40, 0x80, 0x80));
    pnlmain = MakePanel(this, QRect(4, 4, 876, 554));

    const QFont kaiti = PixelFont(QStringLiteral("楷体"), 23);
    const QFont yahei16 = PixelFont(QStringLiteral("微软雅黑"), 16);
    const QFont yahei16Bold = PixelFont(QStringLiteral("微软雅黑"), 16, true);
    const QFont yahei21 = PixelFont(QStringLiteral("微软雅黑"), 21);
    const QColor headRed(0xCE, 0x00, 0x00);
    // The group is exclusive, so at most one of its checkable tool buttons stays checked.
    toolGroup_ = new QButtonGroup(this);
    toolGroup_->setExclusive(true);

    Label1 = MakeLabel(pnlmain, QStringLiteral("启动标题："), QRect(63, 13, 153, 49), kaiti, Qt::black);
    pnlappname = new QFrame(pnlmain);
    pnlappname->setGeometry(192, 16, 302, 41);
    FillBackground(pnlappname, Qt::white);
    txt_AppName = MakeEdit(pnlmain, QRect(196, 26, 297, 28), PixelFont(QStringLiteral("宋体"), 20),
                           false, false);
    btnappmodify = MakeAdminToolButton(pnlmain, QStringLiteral(" 修改启动标题"), AdminGlyph::Title,
                                  QRect(526, 15, 167, 44), toolGroup_);
    chkfull = new QCheckBox(QStringLiteral("启动软件时全屏"), pnlmain);
    chkfull->setGeometry(719, 21, 154, 33);
    chkfull->setFont(yahei16);

    Label2 = MakeLabel(pnlmain, QStringLiteral("年级管理："), QRect(63, 79, 153, 49), kaiti, Qt::black);
    lb_grade = MakeList(pnlmain, QRect(192, 84, 302, 464), PixelFont(QStringLiteral("微软雅黑"), 24), 31);

    MakeBevel(pnlmain, QRect(526, 84, 220, 464));
    Label3 = MakeLabel(pnlmain, QStringLiteral("添加年级请在下方:"), QRect(557, 109, 167, 30),
                       yahei16Bold, headRed, Qt::AlignCenter);
    MakeLine(pnlmain, 526, 154, 220);
    txt_grade_add = MakeEdit(pnlmain, QRect(557, 180, 167, 32), yahei21, false, true);
    btnadd = MakeAdminToolButton(pnlmain, QStringLiteral(" 增加年级"), AdminGlyph::Add,
                            QRect(557, 229, 167, 44), toolGroup_);
    Label6 = MakeLabel(pnlmain, QStringLiteral("修改年级请在下方："), QRect(557, 320, 171, 29),
                       yahei16Bold, headRed, Qt::AlignCenter);
    MakeLine(pnlmain, 526, 362, 220);
    txt_grade_cur = MakeEdit(pnlmain, QRect(557, 388, 167, 36), yahei21, true, true);
    btnsave = MakeAdminToolButton(pnlmain, QStringLiteral(" 保存修改"), AdminGlyph::Save,
                             QRect(557, 441, 167, 44), toolGroup_);
    btndelete = MakeAdminToolButton(pnlmain, QStringLiteral(" 删除年级"), AdminGlyph::Delete,
                               QRect(557, 491, 167, 44), toolGroup_);

    // The checkbox is parented to the dialog rather than the panel, so it can sit below the band.
    chkpass = new QCheckBox(
        QStringLiteral("管理年级和题库时，使用密码！本功能启用后，打开设置和试卷管理时，会要求输入密码（默认密码为空）。"),
        this);
    chkpass->setGeometry(35, 570, 809, 33);
    chkpass->setFont(yahei16);
    QPalette white = chkpass->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    chkpass->setPalette(white);

    // The full-screen flag is written when this single-shot timer fires, kFullScreenDelayMs after
    // a click (see chkfullClick).
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kFullScreenDelayMs);

    // Sets a chain of four tab stops: add box, grade list, rename box, title box, full-screen box.
    setTabOrder(txt_grade_add, lb_grade);
    setTabOrder(lb_grade, txt_grade_cur);
    setTabOrder(txt_grade_cur, txt_AppName);
    setTabOrder(txt_AppName, chkfull);

    // Clicks and arrow keys both change the selection.
    connect(lb_grade, &QListWidget::itemSelectionChanged, this, [this] { lb_gradeClick(); });
    connect(btnadd, &QToolButton::clicked, this, [this] { btnaddClick(); });
    connect(btnsave, &QToolButton::clicked, this, [this] { btnsaveClick(); });
    connect(btndelete, &QToolButton::clicked, this, [this] { btndeleteClick(); });
    connect(btnappmodify, &QToolButton::clicked, this, [this] { btnappmodifyClick(); });
    connect(chkfull, &QCheckBox::clicked, this, [this] { chkfullClick(); });
    connect(chkpass, &QCheckBox::clicked, this, [this] { chkpassClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    NameControls({{Label1, "Label1"}, {txt_AppName, "txt_AppName"}, {btnappmodify, "btnappmodify"},
                  {chkfull, "chkfull"}, {Label2, "Label2"}, {lb_grade, "lb_grade"}, {Label3, "Label3"},
                  {txt_grade_add, "txt_grade_add"}, {btnadd, "btnadd"}, {Label6, "Label6"},
                  {txt_grade_cur, "txt_grade_cur"}, {btnsave, "btnsave"}, {btndelete, "btndelete"},
                  {chkpass, "chkpass"}, {Timer1, "Timer1"}, {pnlappname, "pnlappname"}});
}

void Tfrmsystemset::FormCreate()
{
    // This runs once, so chkfull keeps the loaded value and is not reset by later shows. Clicks
    // write only the store, not settings_.loaded.FullScreenStart.
    chkfull->setChecked(settings_.loaded.FullScreenStart);
}

void Tfrmsystemset::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example on restore, so they do not wipe
    // the text the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void Tfrmsystemset::FormShow()
{
    // FormShow can also be called directly, before any show has built the controls.
    buildOnce();
    if (const QScreen* s = screen()) {
        // Centring uses the frame size: a 1920×1080 screen with a 900×640 frame gives move(510,
        // 220).
        const QSize outer = frameGeometry().size();
        move((s->geometry().width() - outer.width()) / 2, (s->geometry().height() - outer.height()) / 2);
    }
    txt_grade_add->clear();
    txt_grade_cur->clear();
    txt_AppName->setText(settings_.loaded.StartTitle);
    // The list is rebuilt from the store and GradesChanged is reset, so the flag covers only this
    // opening.
    lb_grade->clear();
    GradesChanged = false;
    lb_grade->addItems(ListGrades(settings_.store));
    // The password flag is re-read on every show and counts as off when the key is absent.
    chkpass->setChecked(settings_.store.readFlag(QStringLiteral("BasicSet"), QStringLiteral("BPW"), false));
    txt_grade_add->setFocus();
}

QListWidgetItem* Tfrmsystemset::selectedGrade() const
{
    // Returns the first selected item, or null when nothing is selected.
    const QList<QListWidgetItem*> selected = lb_grade->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void Tfrmsystemset::lb_gradeClick()
{
    // An empty selection leaves the rename box as it was.
    if (QListWidgetItem* item = selectedGrade())
        txt_grade_cur->setText(item->text());
}

// The messages the add and the rename share: a name unfit for a folder, a folder that
// could not be made, the settings file that could not be written. False when the outcome
// is none of them.
bool Tfrmsystemset::reportShared(const AdminOutcome& outcome, const QString& caption, QLineEdit* box)
{
    switch (outcome.result) {
    case AdminResult::UnsafeName:
        ShowInfo(this, caption, UnsafeNameText());
        // The text is selected so the next keystrokes replace the refused name.
        selectForRetyping(box);
        return true;
    case AdminResult::FolderNotCreated:
        ShowInfo(this, caption,
                 WithSupport(QStringLiteral("无法创建存放该年级类型的目录！\r\r请检查软件是否安装完整！"), outcome.why));
        return true;
    case AdminResult::SettingsNotWritten:
        ReportUnhandledError(outcome.why);
        return true;
    default:
        return false;
    }
}

void Tfrmsystemset::selectForRetyping(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

void Tfrmsystemset::btnaddClick()
{
    // The listed names go along so that AddGrade can report Duplicate.
    const AdminOutcome outcome = AddGrade(settings_.store, ListedTexts(lb_grade), txt_grade_add->text());
    switch (outcome.result) {
    case AdminResult::EmptyName:
        ShowInfo(this, kAddCaption, QStringLiteral("请输入要增加的年级类型名称！"));
        txt_grade_add->setFocus();
        return;
    case AdminResult::Duplicate:
        ShowInfo(this, kAddCaption, QStringLiteral("已经有【") + outcome.name + QStringLiteral("】这个年级类型了！"));
        selectForRetyping(txt_grade_add);
        return;
    default:
        break;
    }
    // All keys holding grades (NoFreeKey) ends the add without a word.
    if (reportShared(outcome, kAddCaption, txt_grade_add) || !outcome.done())
        return;
    // Only a done outcome gets here. The list takes outcome.name, not the box text.
    lb_grade->addItem(outcome.name);
    txt_grade_add->clear();
    ShowInfo(this, QStringLiteral("增加年级类型成功！"),
             QStringLiteral("已经成功添加【") + outcome.name + QStringLiteral("】！"));
    // With this flag set, FormClose emits gradesChanged when the dialog closes.
    GradesChanged = true;
}

void Tfrmsystemset::btnsaveClick()
{
    // The question is handed to RenameGrade with the old and new names, so the confirmation
    // happens inside the rename.
    const auto ask = [this](const QString& oldName, const QString& newName) {
        return AskYesNo(this, QStringLiteral("您确定要修改当前所选的年级类型吗？"),
                        QStringLiteral("本操作会将【") + oldName + QStringLiteral("】里面的试卷，全部修改到【")
                            + newName + QStringLiteral("】中！"));
    };
    const AdminOutcome outcome = RenameGrade(settings_.store, ListedTexts(lb_grade), SelectedText(lb_grade), txt_grade_cur->text(), ask);
    switch (outcome.result) {
    case AdminResult::NoSelection:
        ShowInfo(this, kRenameCaption, QStringLiteral("当前没有选中要修改的年级类型！"));
        return;
    case AdminResult::EmptyName:
        ShowInfo(this, kRenameCaption, QStringLiteral("请输入新的年级类型名称！"));
        txt_grade_cur->setFocus();
        return;
    case AdminResult::Duplicate:
        ShowInfo(this, kRenameCaption,
                 QStringLiteral("当前已经存在年级类型【") + outcome.name + QStringLiteral("】！") + QStringLiteral("\r\r")
                     + QStringLiteral("年级类型的名字不能重复，请查检！"));
        return;
    case AdminResult::FolderNotRenamed:
        ShowInfo(this, kRenameCaption,
                 WithSupport(QStringLiteral("无法修改存放该年级类型的目录！\r\r请检查该目录是否正在使用或是否存在！"),
                             outcome.why));
        return;
    case AdminResult::KeyMissing:
        ShowInfo(this, kRenameCaption, WithSupport(QStringLiteral("修改年级类型出错！\r\r请检查软件是否安装完整！")));
        return;
    default:
        break;
    }
    // Outcomes that are neither listed above nor done, such as a declined question, end here
    // without a message.
    if (reportShared(outcome, kRenameCaption, txt_grade_cur) || !outcome.done())
        return;
    ShowInfo(this, QStringLiteral("修改年级类型成功！"),
             QStringLiteral("已经成功将【") + outcome.oldName + QStringLiteral("】修改为【") + outcome.name
                 + QStringLiteral("】！"));
    GradesChanged = true;
    // The list item is renamed in place, so the list matches the store without a reload.
    selectedGrade()->setText(outcome.name);
}

void Tfrmsystemset::btndeleteClick()
{
    // Delete needs only the grade name, so the second argument is ignored.
    const auto ask = [this](const QString& name, const QString&) {
        return AskYesNo(this, QStringLiteral("您确定要删除当前所选的年级数据吗？"),
                        QStringLiteral("本操作会将【") + name + QStringLiteral("】里面的试卷全部删除！")
                            + QStringLiteral("\r\r") + QStringLiteral("请谨慎操作！"));
    };
    const AdminOutcome outcome = DeleteGrade(settings_.store, SelectedText(lb_grade), ask);
    switch (outcome.result) {
    case AdminResult::NoSelection:
        ShowInfo(this, kDeleteCaption, QStringLiteral("当前没有选中要删除的年级！"));
        return;
    case AdminResult::FolderNotDeleted:
        ShowInfo(this, kDeleteCaption,
                 WithSupport(QStringLiteral("无法删除存放该年级类型的试卷目录！\r\r请检查是否有相关文件正在使用中！"),
                             outcome.why));
        return;
    case AdminResult::SettingsNotWritten:
        ReportUnhandledError(outcome.why);
        return;
    case AdminResult::Done:
        break;
    default:
        return;  // declined, or no key to delete: nothing to say
    }
    // The rename box is cleared only when outcome.entryExisted is set.
    if (outcome.entryExisted)
        txt_grade_cur->clear();
    ShowInfo(this, QStringLiteral("删除年级类型成功！"),
             QStringLiteral("已经成功将【") + outcome.name + QStringLiteral("】删除！"));
    GradesChanged = true;
    {
        // The list would select a neighbour, which must not reach the rename box.
        const QSignalBlocker block(lb_grade);
        // takeItem hands the item over to the caller, and delete frees it.
        delete lb_grade->takeItem(lb_grade->row(selectedGrade()));
        // With signals blocked, the cleared row and selection never reach lb_gradeClick.
        lb_grade->setCurrentRow(-1);
        lb_grade->clearSelection();
    }
}

void Tfrmsystemset::btnappmodifyClick()
{
    // The title is trimmed before it is checked and stored, so "  a " becomes "a", which is too
    // short at length 1.
    const QString title = TrimBlanks(txt_AppName->text());
    if (title.size() < kMinTitleLength) {
        ShowInfo(this, kTitleCaption,
                 QStringLiteral("软件的启动标题长度必需大于1个字噢！\r\r请重新设置启动标题的名字！"));
        txt_AppName->setFocus();
        txt_AppName->selectAll();
        return;
    }
    // Both the in-memory settings and the store get the title; the start screen reads StartTitle
    // when an administration window closes.
    settings_.loaded.StartTitle = title;
    settings_.store.writeText(QStringLiteral("AppSet"), QStringLiteral("AppName"), title);
    ShowInfo(this, kTitleCaption, QStringLiteral("已经成功修改了启动时的标题！\r\r退出本界面后即可生效！"));
}

void Tfrmsystemset::chkfullClick()
{
    // Clicks during the delay do not restart the timer. When it fires, the current state is read,
    // so quick toggles give one write of the final state.
    if (!Timer1->isActive())
        Timer1->start();
}

void Tfrmsystemset::Timer1Timer()
{
    Timer1->stop();
    settings_.store.tryWriteText(QStringLiteral("BasicSet"), QStringLiteral("bFullScreen"),
                              chkfull->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tfrmsystemset::chkpassClick()
{
    // Unlike the full-screen flag, this flag is written at once.
    settings_.store.tryWriteText(QStringLiteral("BasicSet"), QStringLiteral("BPW"),
                              chkpass->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Tfrmsystemset::FormClose()
{
    // Nothing is emitted unless an add, rename or delete succeeded since the last show.
    if (GradesChanged)
        emit gradesChanged();
}

// Accept, reject and Escape all pass through here, so FormClose runs for each of them.
void Tfrmsystemset::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void Tfrmsystemset::closeEvent(QCloseEvent* event)
{
    // While the dialog is shown, the base class rejects and done() calls FormClose, so calling it
    // here too would emit twice. A close while hidden still runs FormClose directly.
    if (isVisible()) {
        QDialog::closeEvent(event);  // rejects, which runs FormClose through done()
        return;
    }
    FormClose();
    event->accept();
}
