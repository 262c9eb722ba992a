#include "windows/utestset.h"

#include "app/windowset.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "store/gradefolders.h"
#include "store/names.h"
#include "store/paper.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/look.h"
#include "windows/controlnames.h"
#include "windows/usplash.h"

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
const QString kPaperSuffix = QStringLiteral(".tpz");
const QString kAddCaption = QStringLiteral("增加试卷说明！");
const QString kRenameCaption = QStringLiteral("修改试卷说明！");
const QString kDeleteCaption = QStringLiteral("删除试卷说明！");

// The reason the system gave, if any, comes before the support line.
QString withSupport(const QString& text, const QString& why = QString())
{
    return text + (why.isEmpty() ? QString() : QStringLiteral("\r\r原因：") + why) + QStringLiteral("\r\r")
        + SupportLine();
}

QString templatePath()
{
    return dataPath(QStringLiteral("Data\\self\\basicSJ.tpz"));
}
} // namespace

TfrmTestSet::TfrmTestSet(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("试卷管理"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(884, 562);
    setModal(true);
    buildControls();
}

void TfrmTestSet::buildControls()
{
    FillBackground(this, QColor(0x40, 0x80, 0x80));
    pnlmain = MakePanel(this, QRect(4, 4, 876, 554));

    const QFont kaiti = PixelFont(QStringLiteral("楷体"), 23);
    const QFont yahei16Bold = PixelFont(QStringLiteral("微软雅黑"), 16, true);
    const QFont yahei21 = PixelFont(QStringLiteral("微软雅黑"), 21);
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

    NameControls({{Label1, "Label1"}, {cmbgrade, "cmbgrade"}, {Label4, "Label4"}, {Label2, "Label2"},
                  {lb_shijuan, "lb_shijuan"}, {Label3, "Label3"}, {txt_test_add, "txt_test_add"},
                  {btnadd, "btnadd"}, {Label6, "Label6"}, {txt_test_cur, "txt_test_cur"},
                  {btnsave, "btnsave"}, {btndelete, "btndelete"}});
    setTabOrder(txt_test_add, lb_shijuan);
    setTabOrder(lb_shijuan, txt_test_cur);
    setTabOrder(txt_test_cur, cmbgrade);

    connect(cmbgrade, &QComboBox::activated, this, [this] { cmbgradeChange(); });
    // Clicks and arrow keys both change the selection.
    connect(lb_shijuan, &QListWidget::itemSelectionChanged, this, [this] { lb_shijuanClick(); });
    connect(btnadd, &QToolButton::clicked, this, [this] { btnaddClick(); });
    connect(btnsave, &QToolButton::clicked, this, [this] { btnsaveClick(); });
    connect(btndelete, &QToolButton::clicked, this, [this] { btndeleteClick(); });
}

void TfrmTestSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmTestSet::FormShow()
{
    if (const QScreen* s = screen()) {
        const QSize outer = frameGeometry().size();
        move((s->geometry().width() - outer.width()) / 2, (s->geometry().height() - outer.height()) / 2);
    }
    txt_test_add->clear();
    txt_test_cur->clear();
    cmbgrade->clear();
    if (App().settings)
        cmbgrade->addItems(ListGrades(*App().settings));
    if (cmbgrade->count() > 0)
        cmbgrade->setCurrentIndex(0);
    cmbgradeChange();
    PapersChanged = false;
}

void TfrmTestSet::cmbgradeChange()
{
    lb_shijuan->clear();
    txt_test_add->clear();
    txt_test_cur->clear();
    const QString grade = cmbgrade->currentText();
    if (cmbgrade->currentIndex() < 0 || !StaysInFolder(grade))
        return;
    lb_shijuan->addItems(ListPapers(grade));
    lb_shijuan->setCurrentRow(-1);
    lb_shijuan->clearSelection();
}

QListWidgetItem* TfrmTestSet::selectedPaper() const
{
    const QList<QListWidgetItem*> selected = lb_shijuan->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void TfrmTestSet::lb_shijuanClick()
{
    if (QListWidgetItem* item = selectedPaper())
        txt_test_cur->setText(item->text());
}

bool TfrmTestSet::refuseWithoutGrade()
{
    if (cmbgrade->currentIndex() >= 0)
        return false;
    ShowInfo(this, QStringLiteral("年级类型没有设置！"), QStringLiteral("请先通过系统设置，设置年级类型！"));
    return true;
}

void TfrmTestSet::btnaddClick()
{
    if (refuseWithoutGrade())
        return;
    const QString name = TrimBlanks(txt_test_add->text());
    if (name.isEmpty()) {
        ShowInfo(this, kAddCaption, QStringLiteral("请输入要增加的试卷名称！"));
        txt_test_add->setFocus();
        return;
    }
    for (int i = 0; i < lb_shijuan->count(); ++i) {
        if (lb_shijuan->item(i)->text() == name) {
            ShowInfo(this, kAddCaption, QStringLiteral("已经有【") + name + QStringLiteral("】这张试卷了！"));
            txt_test_add->setFocus();
            txt_test_add->selectAll();
            return;
        }
    }
    const QString grade = cmbgrade->currentText();
    if (!IsSafeName(name, kPaperSuffix) || !StaysInFolder(grade)) {
        ShowInfo(this, kAddCaption, UnsafeNameText());
        txt_test_add->setFocus();
        txt_test_add->selectAll();
        return;
    }
    // An existing file of that name is adopted as it is; the copy never overwrites.
    QString why;
    if (CopyFileNoReplace(templatePath(), PaperPath(grade, name), &why) == CopyResult::Failed) {
        ShowInfo(this, QStringLiteral("说明！"),
                 withSupport(QStringLiteral("无法创建存放该试卷的目录！\r\r请检查软件是否安装完整！"), why));
        return;
    }
    lb_shijuan->addItem(name);
    txt_test_add->clear();
    ShowInfo(this, QStringLiteral("增加试卷成功！"), QStringLiteral("已经成功添加【") + name + QStringLiteral("】！"));
    PapersChanged = true;
}

void TfrmTestSet::btnsaveClick()
{
    if (refuseWithoutGrade())
        return;
    QListWidgetItem* selected = selectedPaper();
    if (!selected) {
        ShowInfo(this, kRenameCaption, QStringLiteral("当前没有选中要修改的试卷！"));
        return;
    }
    const QString newName = TrimBlanks(txt_test_cur->text());
    if (newName.isEmpty()) {
        ShowInfo(this, kRenameCaption, QStringLiteral("请输入新的试卷名称！"));
        txt_test_cur->setFocus();
        return;
    }
    for (int i = 0; i < lb_shijuan->count(); ++i) {
        const QString entry = lb_shijuan->item(i)->text();
        if (entry == newName) {
            ShowInfo(this, kRenameCaption,
                     QStringLiteral("当前已经存在试卷【") + entry + QStringLiteral("】！") + QStringLiteral("\r\r")
                         + QStringLiteral("试卷的名字不能重复，请查检！"));
            return;
        }
    }
    const QString grade = cmbgrade->currentText();
    if (!IsSafeName(newName, kPaperSuffix) || !StaysInFolder(grade)) {
        ShowInfo(this, kRenameCaption, UnsafeNameText());
        txt_test_cur->setFocus();
        txt_test_cur->selectAll();
        return;
    }
    const QString oldName = selected->text();
    if (!AskYesNo(this, QStringLiteral("您确定要修改当前所选的试卷吗？"),
                  QStringLiteral("本操作会将试卷【") + oldName + QStringLiteral("】，修改为【") + newName
                      + QStringLiteral("】！")))
        return;

    const QString oldPath = StaysInFolder(oldName) ? PaperPath(grade, oldName) : QString();
    QString why;
    if (!oldPath.isEmpty() && EntryExists(oldPath)) {
        const QString newPath = RenameTarget(oldPath, PaperPath(grade, newName), newName + kPaperSuffix);
        if (!MoveFileNoReplace(oldPath, newPath, &why)) {
            ShowInfo(this, kRenameCaption,
                     withSupport(QStringLiteral("无法修改试卷！\r\r请检查原试卷是否存在！"), why));
            return;
        }
    } else if (CopyFileNoReplace(templatePath(), PaperPath(grade, newName), &why) == CopyResult::Failed) {
        ShowInfo(this, QStringLiteral("说明！"),
                 withSupport(QStringLiteral("无法修改试卷！\r\r请检查软件是否安装完整！"), why));
        return;
    }
    ShowInfo(this, QStringLiteral("修改试卷名称成功！"),
             QStringLiteral("已经成功将【") + oldName + QStringLiteral("】修改为【") + newName + QStringLiteral("】！"));
    PapersChanged = true;
    {
        // Renaming the entry must not copy anything back into the rename box.
        const QSignalBlocker block(lb_shijuan);
        selected->setText(newName);
    }
}

void TfrmTestSet::btndeleteClick()
{
    if (refuseWithoutGrade())
        return;
    QListWidgetItem* selected = selectedPaper();
    if (!selected) {
        ShowInfo(this, kDeleteCaption, QStringLiteral("当前没有选中要删除的试卷！"));
        return;
    }
    const QString name = selected->text();
    if (!AskYesNo(this, QStringLiteral("您确定要删除当前所选的试卷吗？"),
                  QStringLiteral("本操作会删除试卷【") + name + QStringLiteral("】！") + QStringLiteral("\r\r")
                      + QStringLiteral("请谨慎操作！")))
        return;
    const QString grade = cmbgrade->currentText();
    const QString path =
        StaysInFolder(name) && StaysInFolder(grade) ? PaperPath(grade, name) : QString();
    QString why;
    if (!path.isEmpty() && EntryExists(path) && !DeletePaperFile(path, &why)) {
        ShowInfo(this, QStringLiteral("删除试卷失败！"),
                 QStringLiteral("试卷【") + name + QStringLiteral("】删除失败！") + QStringLiteral("\r\r")
                     + QStringLiteral("请检查文件是否正在使用。")
                     + (why.isEmpty() ? QString() : QStringLiteral("\r\r原因：") + why));
        return;
    }
    ShowInfo(this, QStringLiteral("删除试卷成功！"), QStringLiteral("已经将试卷【") + name + QStringLiteral("】成功删除！"));
    PapersChanged = true;
    txt_test_cur->clear();
    {
        const QSignalBlocker block(lb_shijuan);
        delete lb_shijuan->takeItem(lb_shijuan->row(selected));
        lb_shijuan->setCurrentRow(-1);
        lb_shijuan->clearSelection();
    }
}

void TfrmTestSet::FormClose()
{
    if (!PapersChanged)
        return;
    Tfrmsplash* splash = Windows().frmsplash;
    if (splash && splash->cmbgrade && splash->cmbgrade->count() > 0)
        splash->cmbgradeChange();
}

void TfrmTestSet::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfrmTestSet::closeEvent(QCloseEvent* event)
{
    if (isVisible()) {
        QDialog::closeEvent(event);  // rejects, which runs FormClose through done()
        return;
    }
    FormClose();
    event->accept();
}
