/*
 * Lets the administrator replace the stored password. The controls are built once, just before the
 * window first becomes visible; each show started by the program clears the three boxes and
 * focuses the old-password box. On confirmation the two new entries must match and the old entry
 * must equal the loaded password before anything is written. StoredPasswordValue gives the
 * one-line value written under BasicSet/MyPW, and every close emits closedAt with the window's
 * position.
 */
#include "windows/upassword.h"

#include "platform/messagebox.h"
#include "store/encoding.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/look.h"
#include "windows/controlnames.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

QString StoredPasswordValue(const QString& password)
{
    // An empty password gives an empty value without calling EncodeText.
    if (password.isEmpty())
        return {};
    QString value = EncodeText(password);
    // The settings file holds one line per value; DecodeText skips nothing it needs.
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    return value;
}

Tfrmpass::Tfrmpass(ProgramSettings& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
{
    setWindowTitle(QStringLiteral("密码修改"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // This is the same fixed size as the login window, so this window can sit exactly in that
    // window's place.
    setFixedSize(527, 296);
}

// The controls and the background are made at the first show: the window is created
// hidden at start-up and is seldom opened.
void Tfrmpass::buildControls()
{
    // The background label is made first, so a non-null pointer means every control already exists
    // and later calls return at once.
    if (imgclosedef)
        return;
    imgclosedef = new QLabel(this);
    // It covers the whole fixed-size window and, being the first child, lies beneath the labels
    // and boxes made after it.
    imgclosedef->setGeometry(rect());
    imgclosedef->setScaledContents(true);
    imgclosedef->setPixmap(LoginBackground(size()));

    const QFont kaiti = PixelFont(QStringLiteral("楷体"), 23);
    const QFont arial = PixelFont(QStringLiteral("Arial"), 27);
    auto makePasswordBox = [&](const QRect& geometry) {
        QLineEdit* edit = MakeEdit(this, geometry, arial, true, false);
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
        // Enter in any box presses "返  回", the default button.
        connect(edit, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
        return edit;
    };
    lblold = MakeLabel(this, QStringLiteral("请输入原密码："), QRect(24, 30, 225, 49), kaiti, Qt::black);
    txtword = makePasswordBox(QRect(183, 37, 273, 35));
    Label2 = MakeLabel(this, QStringLiteral("请输入新密码："), QRect(24, 94, 225, 49), kaiti, Qt::black);
    txtnew1 = makePasswordBox(QRect(183, 101, 273, 35));
    Label3 = MakeLabel(this, QStringLiteral("请确认新密码："), QRect(24, 156, 225, 49), kaiti, Qt::black);
    txtnew2 = makePasswordBox(QRect(183, 163, 273, 35));
    MakeLine(this, 0, 217, width());
    btnnotfull = MakeGlyphButton(this, QStringLiteral("确定修改"), AdminGlyph::Save, QRect(90, 232, 140, 47));
    BitBtn1 = MakeGlyphButton(this, QStringLiteral("返  回"), AdminGlyph::Back, QRect(293, 236, 140, 47));
    NameControls({{imgclosedef, "imgclosedef"}, {lblold, "lblold"}, {txtword, "txtword"},
                  {Label2, "Label2"}, {txtnew1, "txtnew1"}, {Label3, "Label3"}, {txtnew2, "txtnew2"},
                  {btnnotfull, "btnnotfull"}, {BitBtn1, "BitBtn1"}});
    // Tab moves from top to bottom through the three boxes, then to 确定修改 and 返回.
    setTabOrder(txtword, txtnew1);
    setTabOrder(txtnew1, txtnew2);
    setTabOrder(txtnew2, btnnotfull);
    setTabOrder(btnnotfull, BitBtn1);

    connect(btnnotfull, &QPushButton::clicked, this, [this] { btnnotfullClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

// Built before the window appears, the controls appear with it.
void Tfrmpass::setVisible(bool visible)
{
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
}

void Tfrmpass::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shows sent by the window system, such as restoring from minimised, skip FormShow, so text
    // already typed stays.
    if (!event->spontaneous())
        FormShow();
}

void Tfrmpass::FormShow()
{
    // FormShow may be called directly, without setVisible, so it builds the controls itself.
    buildControls();
    txtword->clear();
    txtnew1->clear();
    txtnew2->clear();
    txtword->setFocus();
}

void Tfrmpass::btnnotfullClick()
{
    const QString newPassword = TrimBlanks(txtnew1->text());
    // The two new entries are compared before the old password is checked, so a mismatch is
    // reported first even when the old password is also wrong.
    if (newPassword != TrimBlanks(txtnew2->text())) {
        ShowInfo(this, QStringLiteral("说明！"), QStringLiteral("您的新密码，两次输入不一致！"));
        txtnew1->setFocus();
        return;
    }
    if (TrimBlanks(txtword->text()) != settings_.loaded.AdminPassword) {
        ShowInfo(this, QStringLiteral("说明！"), QStringLiteral("原密码输入不正确，请重新输入！"));
        txtword->selectAll();
        txtword->setFocus();
        return;
    }
    // A failed write throws before the password in memory changes.
    settings_.store.writeText(QStringLiteral("BasicSet"), QStringLiteral("MyPW"), StoredPasswordValue(newPassword));
    // The in-memory password changes only after writeText returns, so later checks against
    // loaded.AdminPassword match what the file holds.
    settings_.loaded.AdminPassword = newPassword;
    ShowInfo(this, QStringLiteral("提示！"), QStringLiteral("密码修改成功！\r\r点击确定后，自动关闭本窗口！"));
    // close() runs closeEvent, which emits closedAt.
    close();
}

void Tfrmpass::BitBtn1Click()
{
    close();
}

void Tfrmpass::FormClose()
{
    emit closedAt(pos());
}

void Tfrmpass::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The signal follows the base handler on every close, whether from a button or the title bar's
    // close box.
    FormClose();
}
