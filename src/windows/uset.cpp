#include "windows/uset.h"

#include "app/windowset.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "text/lines.h"
#include "windows/look.h"
#include "windows/controlnames.h"
#include "windows/ubasicset.h"
#include "windows/upassword.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utestset.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

Tfrmset::Tfrmset(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("登录管理界面"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(527, 296);

    imgclosedef = new QLabel(this);
    imgclosedef->setGeometry(rect());
    imgclosedef->setScaledContents(true);
    imgclosedef->setPixmap(LoginBackground(size()));

    Label1 = MakeLabel(this, QStringLiteral("请输入管理密码："), QRect(24, 78, 225, 49),
                       PixelFont(QStringLiteral("楷体"), 23), Qt::black);
    txtword = MakeEdit(this, QRect(216, 85, 225, 35), PixelFont(QStringLiteral("Arial"), 27), true, false);
    txtword->setEchoMode(QLineEdit::Password);
    txtword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
    Image1 = new QLabel(this);
    Image1->setGeometry(446, 71, 73, 65);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(GlyphPixmap(AdminGlyph::Lock, 56));
    MakeLine(this, 0, 178, width());

    BitBtn2 = MakeGlyphButton(this, QStringLiteral("修改密码"), AdminGlyph::Key, QRect(135, 227, 130, 44));
    btnbegin = MakeGlyphButton(this, QStringLiteral("系统管理"), AdminGlyph::Save, QRect(302, 227, 131, 44));
    NameControls({{imgclosedef, "imgclosedef"}, {Label1, "Label1"}, {txtword, "txtword"},
                  {Image1, "Image1"}, {BitBtn2, "BitBtn2"}, {btnbegin, "btnbegin"}});
    setTabOrder(txtword, btnbegin);
    setTabOrder(btnbegin, BitBtn2);

    connect(btnbegin, &QPushButton::clicked, this, [this] { btnbeginClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Enter in the password box acts as the default button.
    connect(txtword, &QLineEdit::returnPressed, this, [this] { btnbeginClick(); });
}

void Tfrmset::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrmset::FormShow()
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect work = s->availableGeometry();
            const QSize outer = frameGeometry().size();
            move(work.left() + (work.width() - outer.width()) / 2,
                 work.top() + (work.height() - outer.height()) / 2);
        }
    }
    txtword->setFocus();
}

void Tfrmset::btnbeginClick()
{
    if (TrimBlanks(txtword->text()) != App().loaded.AdminPassword) {
        ShowInfo(this, QStringLiteral("说明！"), QStringLiteral("密码输入不正确，请重新输入！"));
        txtword->selectAll();
        txtword->setFocus();
        return;
    }
    const WindowSet& w = Windows();
    const QString requested = btnbegin->text();
    QWidget* target = nullptr;
    if (requested == QStringLiteral("系统设置"))
        target = w.frmsystemset;
    else if (requested == QStringLiteral("试卷管理"))
        target = w.frmTestSet;
    else if (requested == QStringLiteral("试卷输入"))
        target = w.frmBasicSet;
    if (target) {
        // While the administration window is open the login window stays where it is,
        // but no longer above everything, or it would cover the window it opened.
        QWindow* handle = windowHandle();
        const Qt::WindowFlags flags = handle ? handle->flags() : Qt::WindowFlags();
        if (handle)
            handle->setFlags(flags & ~Qt::WindowStaysOnTopHint);
        ShowModal(target);
        if (handle)
            handle->setFlags(flags);
    }
    close();
    if (w.frmsplash)
        w.frmsplash->RefreshLayout();
}

void Tfrmset::BitBtn2Click()
{
    Tfrmpass* pass = Windows().frmpass;
    if (!pass)
        return;
    pass->move(pos());
    pass->show();
    hide();
}
