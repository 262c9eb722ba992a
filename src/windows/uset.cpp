#include "windows/uset.h"

#include "platform/messagebox.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/look.h"
#include "windows/controlnames.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

Tfrmset::Tfrmset(const ProgramSettings& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
{
    setWindowTitle(QStringLiteral("登录管理界面"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(527, 296);
}

// The controls and the background are made at the first show, or when the window is
// asked for a function: it is created hidden at start-up and only the password switch
// brings it up.
void Tfrmset::buildControls()
{
    if (imgclosedef)
        return;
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

// Built before the window appears, the controls appear with it.
void Tfrmset::setVisible(bool visible)
{
    if (visible)
        buildControls();
    QWidget::setVisible(visible);
}

void Tfrmset::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrmset::FormShow()
{
    buildControls();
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

void Tfrmset::askFor(AdminWindow window)
{
    requested_ = window;
    buildControls();
    btnbegin->setText(AdminWindowName(window));
    show();
    raise();
    activateWindow();
}

void Tfrmset::btnbeginClick()
{
    if (TrimBlanks(txtword->text()) != settings_.loaded.AdminPassword) {
        ShowInfo(this, QStringLiteral("说明！"), QStringLiteral("密码输入不正确，请重新输入！"));
        txtword->selectAll();
        txtword->setFocus();
        return;
    }
    if (requested_) {
        // While the administration window is open the login window stays where it is,
        // but no longer above everything, or it would cover the window it opened.
        QWindow* handle = windowHandle();
        const Qt::WindowFlags flags = handle ? handle->flags() : Qt::WindowFlags();
        if (handle)
            handle->setFlags(flags & ~Qt::WindowStaysOnTopHint);
        emit accessGranted(*requested_);  // returns when that window has closed
        if (handle)
            handle->setFlags(flags);
    }
    close();
}

void Tfrmset::BitBtn2Click()
{
    emit passwordChangeRequested(pos());
    hide();
}
