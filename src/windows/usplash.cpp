#include "windows/usplash.h"

#include "drill/splashlayout.h"
#include "drill/timelimits.h"
#include "platform/browser.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "store/pupiloptions.h"
#include "store/settings.h"
#include "windows/controlnames.h"
#include "windows/look.h"
#include "windows/optionsstrip.h"
#include "windows/splashart.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

const char* const kBackgroundFile = "Data\\bg\\begin.jpg";
const char* const kHelpPage = "Data\\help\\index.html";
constexpr int kGuideDelayMs = 100;
constexpr int kToolIconSize = 22;
constexpr int kBeginIconSize = 42;

const QColor kBackground(0x40, 0x40, 0x40);

// The settings file can be used when its folder exists and, if the file is there
// already, it can be read. A missing file is fine: reads give defaults and the first
// write creates it.
bool SettingsFileUsable(const QString& path)
{
    const QFileInfo file(path);
    if (!file.dir().exists())
        return false;
    if (file.exists())
        return file.isFile() && file.isReadable();
    return true;
}

QToolButton* MakeSplashToolButton(QWidget* parent, const QString& caption, const QString& hint,
                                  ToolGlyph glyph, QSize size)
{
    QToolButton* b = MakeToolButton(parent, caption, ToolIcon(glyph, kToolIconSize),
                                    ToolButtonLook::StartScreen, hint);
    b->resize(size);
    return b;
}

QLabel* MakeRowLabel(QWidget* parent, const QString& text, const QString& colour, QSize size)
{
    auto* l = new QLabel(text, parent);
    l->setFont(PixelFont(QStringLiteral("楷体"), 29, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colour));
    l->resize(size);
    return l;
}

QComboBox* MakeDropList(QWidget* parent)
{
    auto* c = new DropList(parent);
    c->setEditable(false);
    c->setFont(PixelFont(QStringLiteral("微软雅黑"), 20));
    c->setCursor(Qt::PointingHandCursor);
    // The open list keeps the same colours, with a clear highlight for the hovered row.
    c->setStyleSheet(QStringLiteral(
        "QComboBox { background-color: #0C4114; color: white; border: 1px solid #4F8F5A;"
        " border-radius: 3px; padding: 0px 6px 0px 10px; }"
        "QComboBox:hover { border-color: #9BD3A4; }"
        "QComboBox:focus { border: 3px solid #FFD400; padding-left: 8px; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
        " width: 26px; border-left: 1px solid #4F8F5A; }"
        "QComboBox QAbstractItemView { background-color: #0C4114; color: white;"
        " selection-background-color: #2B6C86; selection-color: white;"
        " border: 1px solid #4F8F5A; outline: 0px; }"));
    c->resize(SplashSize::kList);
    // Long paper names are cut off in the closed list; the hint shows them whole.
    QObject::connect(c, &QComboBox::currentTextChanged, c, &QWidget::setToolTip);
    return c;
}

} // namespace

Tfrmsplash::Tfrmsplash(ProgramSettings& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
{
    buildControls();
    FormCreate();
}

void Tfrmsplash::buildControls()
{
    setWindowTitle(QStringLiteral("Zentaro"));
    resize(1019, 647);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(PixelFont(QStringLiteral("微软雅黑"), 20));

    imgbg = new QLabel(this);
    imgbg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txt_name = new TitleText(this);
    txt_name->resize(width(), SplashSize::kTitleHeight);

    using SplashSize::kSmallToolButton;
    using SplashSize::kToolButton;
    btnhistory = MakeSplashToolButton(this, QStringLiteral("成绩记录"),
                                      QStringLiteral("查看各位同学的测试成绩、进步曲线和错题"),
                                      ToolGlyph::History, kToolButton);
    btnsystem = MakeSplashToolButton(this, QStringLiteral("系统设置"),
                               QStringLiteral("在初次使用时，请先通过这里设置好相应的年级！"),
                               ToolGlyph::Settings, kToolButton);
    btnset = MakeSplashToolButton(this, QStringLiteral("试卷管理"), QStringLiteral("管理各年级对应的试卷"),
                            ToolGlyph::Papers, kToolButton);
    btntestmodify = MakeSplashToolButton(this, QStringLiteral("试卷输入"),
                                   QStringLiteral("对试卷中题目进行增加或删除！"), ToolGlyph::Editor,
                                   kToolButton);
    btnmimi = MakeSplashToolButton(this, QStringLiteral("最小化"), QStringLiteral("将界面最小化"),
                             ToolGlyph::Minimise, kSmallToolButton);
    btnexit = MakeSplashToolButton(this, QStringLiteral("关闭"), QStringLiteral("退出本软件"),
                             ToolGlyph::Close, kSmallToolButton);

    lblgrade = MakeRowLabel(this, QStringLiteral("年级选择："), QStringLiteral("yellow"),
                            SplashSize::kGradeLabel);
    cmbgrade = MakeDropList(this);
    lblshijuan = MakeRowLabel(this, QStringLiteral("试卷选择："), QStringLiteral("aqua"),
                              SplashSize::kPaperLabel);
    cmbshijuan = MakeDropList(this);
    lbltime = MakeRowLabel(this, QStringLiteral("测试时间："), QStringLiteral("#404040"),
                           SplashSize::kTimeLabel);
    {
        // The dark grey caption would vanish on a dark picture; a faint light halo keeps
        // it readable on any background.
        auto* halo = new QGraphicsDropShadowEffect(lbltime);
        halo->setColor(QColor(255, 255, 255, 170));
        halo->setOffset(0, 0);
        halo->setBlurRadius(10);
        lbltime->setGraphicsEffect(halo);
    }
    cmbtime = MakeDropList(this);
    cmbtime->addItems(TimeLimitItems());
    cmbtime->setCurrentIndex(0);

    btn_begin = new QPushButton(QStringLiteral(" 计时开始"), this);
    btn_begin->setIcon(StopwatchIcon(kBeginIconSize));
    btn_begin->setIconSize(QSize(kBeginIconSize, kBeginIconSize));
    btn_begin->setCursor(Qt::PointingHandCursor);
    btn_begin->setFont(PixelFont(QStringLiteral("楷体_GB2312"), 32, true));
    btn_begin->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #2B6C86; color: lime; border: 2px solid #4A93B0;"
        " border-radius: 8px; padding: 0px 12px; }"
        "QPushButton:hover { background-color: #327D9B; border-color: #8FD3EC; }"
        "QPushButton:pressed { background-color: #225A70; }"
        "QPushButton:focus { border: 3px solid #FFD400; }"));
    btn_begin->resize(SplashSize::kBeginButton);

    lblstate = new QLabel(QStringLiteral("使用帮助"), this);
    lblstate->setFont(PixelFont(QStringLiteral("楷体"), 19));
    lblstate->setAlignment(Qt::AlignCenter);
    lblstate->setCursor(Qt::PointingHandCursor);
    lblstate->setToolTip(QStringLiteral("打开使用帮助：如何设置年级、添加试卷、输入题目和开始测试"));
    lblstate->setStyleSheet(QStringLiteral(
        "QLabel { color: #E8F4EA; background: transparent; }"
        "QLabel:hover { color: #FFFF80; text-decoration: underline; }"));
    lblstate->resize(SplashSize::kNotice);
    lblstate->installEventFilter(this);

    pnloptions = new OptionsStrip(this);

    txt_temp = new QLineEdit(this);
    txt_temp->setGeometry(0, 0, 0, 20);
    txt_temp->setFrame(false);

    tim_reg = new QTimer(this);
    tim_reg->setInterval(kGuideDelayMs);
    tim_reg->setSingleShot(true);

    connect(tim_reg, &QTimer::timeout, this, &Tfrmsplash::tim_regTimer);
    // Only a pick by the user refills the papers; code that selects a grade calls
    // cmbgradeChange itself.
    connect(cmbgrade, &QComboBox::activated, this, [this] { cmbgradeChange(); });
    connect(btn_begin, &QPushButton::clicked, this, &Tfrmsplash::btn_beginClick);
    connect(btnhistory, &QToolButton::clicked, this, &Tfrmsplash::btnhistoryClick);
    connect(btnsystem, &QToolButton::clicked, this, &Tfrmsplash::btnsystemClick);
    connect(btnset, &QToolButton::clicked, this, &Tfrmsplash::btnsetClick);
    connect(btntestmodify, &QToolButton::clicked, this, &Tfrmsplash::btntestmodifyClick);
    connect(btnmimi, &QToolButton::clicked, this, &Tfrmsplash::btnmimiClick);
    connect(btnexit, &QToolButton::clicked, this, &Tfrmsplash::btnexitClick);
    // The pupil's aids are kept at once; a file that cannot be written keeps them for this run.
    connect(pnloptions, &OptionsStrip::aidsChanged, this,
            [this] { WritePupilOptions(settings_.store, pnloptions->chosenAids()); });

    imgbg->lower();
    NameControls({{imgbg, "imgbg"}, {txt_name, "txt_name"}, {btnhistory, "btnhistory"}, {btnsystem, "btnsystem"},
                  {btnset, "btnset"}, {btntestmodify, "btntestmodify"}, {btnmimi, "btnmimi"},
                  {btnexit, "btnexit"}, {lblgrade, "lblgrade"}, {cmbgrade, "cmbgrade"},
                  {lblshijuan, "lblshijuan"}, {cmbshijuan, "cmbshijuan"}, {lbltime, "lbltime"},
                  {cmbtime, "cmbtime"}, {btn_begin, "btn_begin"}, {lblstate, "lblstate"},
                  {pnloptions, "pnloptions"}, {txt_temp, "txt_temp"}, {tim_reg, "tim_reg"}});
}

void Tfrmsplash::FormCreate()
{
    // The store object always exists; when its file cannot be used nothing is loaded from
    // it and its writes fail (and are reported).
    const bool storeUsable = SettingsFileUsable(settings_.store.path());
    if (!storeUsable) {
        ShowInfo(this, QStringLiteral("程序配置出错！"),
                 QStringLiteral("没有载入配置文件！\r\r请重新安装软件！\r\r") + SupportLine());
    }

    // Only look for the picture: it is decoded (or taken from the cache) at the size it is
    // shown, and one that cannot be decoded then gives way to the built-in background.
    const QString bg = dataPath(QString::fromLatin1(kBackgroundFile));
    if (QFileInfo(bg).isFile())
        backgroundPath_ = bg;

    settings_.loaded = LoadedSettings{};
    if (storeUsable) {
        try {
            settings_.loaded = LoadSettings(settings_.store);
        } catch (const std::exception&) {
            // Values read before the failure are lost too; the defaults of an empty
            // LoadedSettings stand in for them.
        }
    }

    if (storeUsable) {
        TestOptions options = pnloptions->options();
        options.aids = ReadPupilOptions(settings_.store);
        pnloptions->setOptions(options);
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SizeToScreen(screen->geometry(), screen->availableGeometry());

    if (storeUsable)
        RefillGrades();

    if (settings_.loaded.FirstGuid == QStringLiteral("1")) {
        try {
            settings_.store.writeText(QStringLiteral("AppSet"), QStringLiteral("firstguid"),
                                      QStringLiteral("2"));
            tim_reg->start();
        } catch (const StoreError& e) {
            // The guide would come back at every start if the marker cannot be stored;
            // say so and skip it this time.
            ReportUnhandledError(QString::fromUtf8(e.what()));
        }
    }
}

void Tfrmsplash::SizeToScreen(const QRect& screen, const QRect& workArea)
{
    screenOrigin_ = screen.topLeft();
    windowed_ = !settings_.loaded.FullScreenStart;
    frameFitted_ = false;
    if (windowed_) {
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                       | Qt::MSWindowsFixedSizeDialogHint);
        outerSize_ = QSize(screen.width(), workArea.height());
    } else {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        outerSize_ = screen.size();
    }
    setFixedSize(outerSize_);
    move(screenOrigin_);
    fitFrameToWorkArea();
}

// In windowed form the whole window, frame included, must fit the work area; the frame's
// size is known only once the window system has framed the window.
void Tfrmsplash::fitFrameToWorkArea()
{
    if (!windowed_ || frameFitted_ || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    // Once only: afterwards the user may drag the window where they like.
    frameFitted_ = true;
    const QSize inner = outerSize_ - frame;
    if (inner != size() && inner.isValid())
        setFixedSize(inner);
    if (frameGeometry().topLeft() != screenOrigin_)
        move(screenOrigin_);
}

void Tfrmsplash::FormShow()
{
    fitFrameToWorkArea();
    applyLayout();
    RefreshLayout();
}

void Tfrmsplash::applyLayout()
{
    const int windowHeight = isWindow() && isVisible() ? frameGeometry().height() : height();
    const SplashLayout l = ComputeSplashLayout(width(), windowHeight, height());
    updateBackground();
    btnhistory->setGeometry(l.btnhistory);
    btnsystem->setGeometry(l.btnsystem);
    btnset->setGeometry(l.btnset);
    btntestmodify->setGeometry(l.btntestmodify);
    btnmimi->setGeometry(l.btnmimi);
    btnexit->setGeometry(l.btnexit);
    txt_name->setGeometry(l.txt_name);
    lblgrade->setGeometry(l.lblgrade);
    cmbgrade->setGeometry(l.cmbgrade);
    lblshijuan->setGeometry(l.lblshijuan);
    cmbshijuan->setGeometry(l.cmbshijuan);
    lbltime->setGeometry(l.lbltime);
    cmbtime->setGeometry(l.cmbtime);
    btn_begin->setGeometry(l.btn_begin);
    lblstate->setGeometry(l.lblstate);
    pnloptions->placeIn(l.optionsBand);
}

void Tfrmsplash::RefreshLayout()
{
    setWindowTitle(settings_.loaded.StartTitle);
    txt_name->setText(settings_.loaded.StartTitle);
    applyLayout();
    txt_temp->setFocus();
}

void Tfrmsplash::updateBackground()
{
    if (size() == backgroundSize_ && imgbg->pixmap().size() == size())
        return;
    backgroundSize_ = size();
    imgbg->setGeometry(rect());
    QImage img;
    uncachedBackground_.reset();
    if (!backgroundPath_.isEmpty()) {
        if (pictures_) {
            const PictureCache::Picture picture = pictures_->load(backgroundPath_, size());
            img = picture.image;
            if (!img.isNull() && !picture.fromCache)
                uncachedBackground_ = picture.source;
        } else {
            // Decode straight at the shown size instead of keeping a full-size picture.
            QImageReader reader(backgroundPath_);
            reader.setScaledSize(size());
            img = reader.read();
        }
        if (img.isNull())
            backgroundPath_.clear();
    }
    if (img.isNull())
        img = FallbackBackground(size());
    imgbg->setPixmap(QPixmap::fromImage(img));
}

void Tfrmsplash::keepBackgroundInCache()
{
    if (!pictures_ || !uncachedBackground_ || backgroundPath_.isEmpty())
        return;
    // The pixels shown, shared with the picture on the screen, not copied.
    const PictureCache::Picture shown{imgbg->pixmap().toImage(), false, *uncachedBackground_};
    uncachedBackground_.reset();
    QThreadPool::globalInstance()->start(
        [cache = *pictures_, path = backgroundPath_, shown] { cache.store(path, shown); });
}

TestOptions Tfrmsplash::startOptions() const
{
    return pnloptions->options();
}

void Tfrmsplash::watchSpeech(SpeechService& service)
{
    pnloptions->watchSpeech(service);
}

void Tfrmsplash::setPupilNames(const QStringList& names, const QString& last)
{
    pnloptions->setPupilNames(names, last);
}

void Tfrmsplash::RefillGrades()
{
    try {
        cmbgrade->clear();
        cmbshijuan->clear();
        cmbgrade->addItems(ListGrades(settings_.store));
        if (cmbgrade->count() > 0) {
            cmbgrade->setCurrentIndex(0);
            cmbgradeChange();
        }
    } catch (const std::exception&) {
        // A grade list that cannot be read leaves the lists as far as they got.
    }
}

void Tfrmsplash::RefillPapers()
{
    if (cmbgrade->count() > 0)
        cmbgradeChange();
}

void Tfrmsplash::cmbgradeChange()
{
    cmbshijuan->clear();
    if (cmbgrade->currentIndex() < 0)
        return;
    cmbshijuan->addItems(ListPapers(cmbgrade->currentText()));
    if (cmbshijuan->count() > 0)
        cmbshijuan->setCurrentIndex(0);
}

void Tfrmsplash::btn_beginClick()
{
    if (cmbshijuan->count() == 0 || cmbshijuan->currentIndex() < 0) {
        ShowInfo(this, QStringLiteral("测试说明！"),
                 QStringLiteral("当前没有试卷噢，请先添加相应年级的对应试卷！！\r\r") + SupportLine());
        return;
    }
    const QString path = PaperPath(cmbgrade->currentText(), cmbshijuan->currentText());
    if (!xmldoc.load(path)) {
        ShowError(nullptr, QStringLiteral("试卷文件丢失或损坏"),
                  QStringLiteral("没有找到您选择的试卷（或者是您的试卷结构已经损坏）！\r\r")
                      + SupportLine());
        return;
    }

    emit testRequested(xmldoc, cmbtime->currentIndex());
}

void Tfrmsplash::btnsystemClick()
{
    emit administrationRequested(AdminWindow::SystemSettings);
}

void Tfrmsplash::btnsetClick()
{
    emit administrationRequested(AdminWindow::PaperManagement);
}

void Tfrmsplash::btntestmodifyClick()
{
    emit administrationRequested(AdminWindow::PaperEditor);
}

void Tfrmsplash::btnhistoryClick()
{
    emit administrationRequested(AdminWindow::History);
}

void Tfrmsplash::btnmimiClick()
{
    showMinimized();
}

void Tfrmsplash::btnexitClick()
{
    close();
}

void Tfrmsplash::lblstateClick()
{
    OpenInBrowser(QUrl::fromLocalFile(dataPath(QString::fromLatin1(kHelpPage))));
}

void Tfrmsplash::tim_regTimer()
{
    // A box opened while the other windows are still being created runs its own event
    // loop, which can fire this timer before the start screen is up: wait for it.
    if (!isVisible()) {
        tim_reg->start();
        return;
    }
    // Stopped before the box opens: the box's own event loop must not fire it again.
    tim_reg->stop();
    ShowInfo(this, QStringLiteral("如何设置自己的题库？"),
             QStringLiteral("第1次使用软件，按下面三步，轻松出题！\r\r"
                            "1、先通过右上角的【系统设置】，增加您需要的年级。\r\r"
                            "2、然后通过【试卷管理】，添加相应年级的试卷。\r\r"
                            "3、最后再通过【试卷输入】，输入相应试卷中的题目即可！"));
}

void Tfrmsplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrmsplash::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void Tfrmsplash::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitFrameToWorkArea();
}

void Tfrmsplash::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}

bool Tfrmsplash::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblstate && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && lblstate->rect().contains(mouse->position().toPoint())) {
            lblstateClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
