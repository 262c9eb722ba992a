/*
 * Builds and colours the test room's main controls. buildControls creates the background picture,
 * the header buttons, the question label, the answer box, the fraction panel with its three boxes,
 * the next, summary and back buttons and the time bar, then applies the set-up skin. A skin index
 * picks both a background JPEG and a colour scheme. applyBackground records the index, loads the
 * picture and recolours the controls, while btnfaceClick moves to the next index only once that
 * index's picture has loaded. The file also holds the fraction helpers: the fraction font, markup
 * that draws × and ÷ at an even width, and recovering plain text from that markup, plus the
 * painted icons of the header buttons.
 */
#include "windows/utest_look.h"

#include "platform/fonts.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "windows/controlnames.h"
#include "windows/look.h"
#include "windows/utest.h"

#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Indexed by skin number 0 to kSkinCount − 1. Each row gives, in SkinScheme field order, the
// question colour, the answer-box background, the answer-box text and the time-bar colour. The
// array is sized by kSkinCount, so each skin index that btnfaceClick cycles through needs a row
// here as well as a picture at BackgroundPicturePath.
const SkinScheme kSchemes[kSkinCount] = {
    {QColor(0xFF, 0xFF, 0xFF), QColor(0xE7, 0xF5, 0xEC), QColor(0xFF, 0x00, 0x00), QColor(0x47, 0x9C, 0x8B)},
    {QColor(0x00, 0x00, 0x00), QColor(0x30, 0x81, 0x81), QColor(0xFF, 0xFF, 0x00), QColor(0x33, 0xB0, 0xA7)},
    {QColor(0xFF, 0xFF, 0x00), QColor(0x85, 0x6B, 0xC0), QColor(0xFF, 0xFF, 0xFF), QColor(0xBB, 0xBB, 0xFF)},
    {QColor(0x00, 0x00, 0x00), QColor(0x00, 0x80, 0xC0), QColor(0xFF, 0xFF, 0x00), QColor(0x5B, 0xC5, 0xDF)},
};

// Decodes the picture straight at the size it is shown: a full-screen JPEG scaled at load
// costs far less than a full-size one scaled at every paint.
QPixmap LoadPicture(const QString& path, const QSize& size)
{
    QImageReader reader(path);
    // An invalid or empty size skips scaling and decodes at the file's own size. Otherwise the
    // picture is stretched to exactly this size, so its aspect ratio is not kept.
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size);
    // A missing or unreadable file gives a null image and so a null pixmap. btnfaceClick tests for
    // that, while loadBackgroundPicture simply shows the empty pixmap.
    return QPixmap::fromImage(reader.read());
}

QToolButton* GlyphButton(QWidget* parent, const QString& text, const QString& hint, Glyph glyph)
{
    QToolButton* button = MakeToolButton(parent, text, GlyphIcon(glyph), ToolButtonLook::TestRoom, hint);
    // The 56-pixel height matches the 56×56 pixmap that GlyphIcon paints.
    button->setGeometry(0, 8, 60, 56);
    return button;
}

QPushButton* BigButton(QWidget* parent, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    // Reached by Tab (a fraction answer is finished without the mouse), never by a click,
    // which leaves the focus in the answer boxes.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(PixelFont(QStringLiteral("微软雅黑"), 33));
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #2B6C86; border: 2px solid rgba(255, 255, 255, 150);"
        " border-radius: 10px; }"
        "QPushButton:focus { border: 4px solid #FFD400; }"
        "QPushButton:hover { background: #35819F; }"
        "QPushButton:pressed { background: #1F5166; }"
        "QPushButton:disabled { color: #C8D3D8; background: #7F98A3; }"));
    // Shared by 下 一 题, 做题情况 and 返   回. The :disabled style in the sheet above is what a disabled
    // 下一题 shows.
    button->resize(299, 74);
    return button;
}

QLineEdit* FractionBox(QWidget* parent, Qt::Alignment alignment, const QRect& geometry)
{
    auto* box = new QLineEdit(parent);
    box->setFrame(false);
    box->setAlignment(alignment);
    box->setFont(PixelFont(QStringLiteral("Arial Narrow"), 53, true));
    box->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #FF0000; border: none; }"));
    // The geometry is relative to the fraction panel, not to the window.
    box->setGeometry(geometry);
    return box;
}

} // namespace

const SkinScheme& SchemeOf(int index)
{
    // Out-of-range indexes are clamped, so −1 gives scheme 0 and 7 gives scheme 3. The picture
    // path is not clamped this way.
    return kSchemes[qBound(0, index, kSkinCount - 1)];
}

QString BackgroundPicturePath(int index)
{
    // For index 2 this asks dataPath for "DATA\bg\2.jpg", with the backslashes exactly as written
    // here.
    return dataPath(QStringLiteral("DATA\\bg\\%1.jpg").arg(index));
}

QFont FractionFont(const QFont& base)
{
    QFont font = base;
    // The families are tried in order, so the first one installed wins. Size and weight come
    // unchanged from base.
    font.setFamilies({QStringLiteral("AR PL UMing CN"), QStringLiteral("宋体")});
    return font;
}

void SetEvenSignText(QLabel* label, const QString& text)
{
    // Rich text is used only when the text has signs to even out and an even-sign face is
    // installed. Otherwise the label stays plain and ShownText returns its text untouched.
    const bool even = HasUnevenSigns(text) && !EvenSignFamily().isEmpty();
    label->setTextFormat(even ? Qt::RichText : Qt::PlainText);
    label->setText(even ? EvenSignsHtml(text, QFontMetrics(label->font()).lineSpacing()) : text);
}

QString ShownText(const QLabel* label)
{
    // A plain label's text comes back with whatever line ends it was given.
    if (label->textFormat() != Qt::RichText)
        return label->text();
    QTextDocument document;
    // Parsing the HTML through QTextDocument drops the markup that SetEvenSignText added.
    document.setHtml(label->text());
    QString text = document.toPlainText();
    // toPlainText can emit Qt's Unicode line and paragraph separators. Both are folded to '\n'
    // first, so that the next step turns every line end into "\r\n".
    text.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QIcon GlyphIcon(Glyph glyph)
{
    // Each glyph is drawn in a white 4.5-pixel pen with round caps and joins on a transparent
    // 56×56 canvas.
    QPixmap pixmap(56, 56);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
    case Glyph::Back: {
        QPainterPath path;
        path.moveTo(18, 14);
        path.lineTo(8, 24);
        path.lineTo(18, 34);
        p.drawPath(path);
        QPainterPath turn;
        turn.moveTo(9, 24);
        turn.lineTo(34, 24);
        // The arc's rectangle spans x 22–46 and y 24–46. Starting at 90° (its top centre, 34,24,
        // where the shaft ends) and sweeping −180° clockwise, it ends at its bottom centre
        // (34,46). From there the line returns left to 22,46.
        turn.arcTo(QRectF(22, 24, 24, 22), 90, -180);
        turn.lineTo(22, 46);
        p.drawPath(turn);
        break;
    }
    case Glyph::Skin: {
        // A painter's palette with three dabs of colour.
        QPainterPath palette;
        palette.addEllipse(QRectF(6, 10, 44, 36));
        p.drawPath(palette);
        // The pen is turned off and the brush on, so the dabs below are filled rather than
        // outlined.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(15, 17, 8, 8));
        p.drawEllipse(QRectF(27, 15, 8, 8));
        p.drawEllipse(QRectF(37, 23, 8, 8));
        p.drawEllipse(QRectF(17, 30, 11, 9));
        break;
    }
    case Glyph::Exit: {
        // QPainter takes angles in sixteenths of a degree. The arc starts at 120° and the negative
        // span runs 240° clockwise, so 120° of the circle is left undrawn.
        p.drawArc(QRectF(10, 12, 36, 36), 120 * 16, -240 * 16);
        p.drawLine(QPointF(28, 6), QPointF(28, 28));
        break;
    }
    }
    return QIcon(pixmap);
}

void Tfrmtest::buildControls()
{
    // Without a picture, the window shows this cream fill.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xFB, 0xF8, 0xF0));
    setPalette(palette);
    setFont(PixelFont(QStringLiteral("宋体"), 21));

    imgbg = new QLabel(this);
    // Covers the whole form as sized at build time. loadBackgroundPicture lowers it beneath every
    // sibling control.
    imgbg->setGeometry(rect());

    lblstate = new QLabel(this);
    lblstate->setGeometry(8, 8, 185, 33);
    lblstate->setAlignment(Qt::AlignCenter);
    lblstate->setFont(PixelFont(QStringLiteral("楷体"), 29));
    SetLabelColour(lblstate, QColor(0x7D, 0xC5, 0xCC));

    btnquit = GlyphButton(this, QStringLiteral("返回"), QStringLiteral("返回选题界面"), Glyph::Back);
    btnface = GlyphButton(this, QStringLiteral("换肤"), QStringLiteral("换个界面背景看下"), Glyph::Skin);
    btnexit = GlyphButton(this, QStringLiteral("退出"), QStringLiteral("退出本软件"), Glyph::Exit);
    connect(btnquit, &QToolButton::clicked, this, &Tfrmtest::btnquitClick);
    connect(btnface, &QToolButton::clicked, this, &Tfrmtest::btnfaceClick);
    connect(btnexit, &QToolButton::clicked, this, &Tfrmtest::btnexitClick);

    lbl_show = new QLabel(this);
    lbl_show->setWordWrap(true);
    lbl_show->setAlignment(Qt::AlignCenter);
    lbl_show->setFont(PixelFont(QStringLiteral("宋体"), 21, true));
    // placeAids reads this label's y and height to keep the keypad below the question.
    lbl_show->setGeometry(0, 0, width(), 260);

    txtkey = new QLineEdit(this);
    txtkey->setAlignment(Qt::AlignCenter);
    txtkey->setFont(PixelFont(QStringLiteral("Arial"), 64, true));
    txtkey->setGeometry(0, 0, 297, 83);
    txtkey->hide();

    pnlfenshu = new QFrame(this);
    pnlfenshu->setObjectName(QStringLiteral("pnlfenshu"));
    pnlfenshu->setStyleSheet(QStringLiteral(
        "QFrame#pnlfenshu { background: #3DB0F3; border: 2px dotted #FFFFFF; }"));
    pnlfenshu->resize(208, 128);
    // The whole-number box sits on the left. The numerator box (y 3–59) and the denominator box (y
    // 67–124) are stacked on the right, with the 4-pixel bar shpfac at y 61–65 between them.
    edit3 = FractionBox(pnlfenshu, Qt::AlignRight | Qt::AlignVCenter, QRect(4, 32, 85, 62));
    edit1 = FractionBox(pnlfenshu, Qt::AlignCenter, QRect(92, 3, 112, 56));
    edit2 = FractionBox(pnlfenshu, Qt::AlignCenter, QRect(92, 67, 111, 57));
    shpfac = new QFrame(pnlfenshu);
    shpfac->setStyleSheet(QStringLiteral("background: black; border: none;"));
    shpfac->setGeometry(90, 61, 115, 4);
    // The whole-number box starts hidden. keypadNextBox skips hidden boxes when it moves the
    // focus.
    edit3->hide();
    // Tab moves from the whole number to the denominator, then to the numerator. keypadNextBox
    // steps through edit3, edit1, edit2 instead.
    setTabOrder(edit3, edit2);
    setTabOrder(edit2, edit1);
    pnlfenshu->hide();

    btn_next = BigButton(this, QStringLiteral("下 一 题"));
    btnshow = BigButton(this, QStringLiteral("做题情况"));
    btnback = BigButton(this, QStringLiteral("返   回"));
    btnshow->hide();
    btnback->hide();
    connect(btn_next, &QPushButton::clicked, this, &Tfrmtest::btn_nextClick);
    connect(btnshow, &QPushButton::clicked, this, &Tfrmtest::btnshowClick);
    connect(btnback, &QPushButton::clicked, this, &Tfrmtest::btnbackClick);

    pro_time = new QProgressBar(this);
    pro_time->setTextVisible(false);
    // The bar counts from 0 to 600 and starts empty.
    pro_time->setRange(0, 600);
    pro_time->setValue(0);
    pro_time->resize(width(), 37);
    lblprograss = new QLabel(this);
    lblprograss->setAlignment(Qt::AlignCenter);
    lblprograss->setFont(PixelFont(QStringLiteral("宋体"), 21));
    SetLabelColour(lblprograss, Qt::black);

    // The form watches all four answer boxes, so its eventFilter receives their events before the
    // boxes do.
    for (QLineEdit* box : {txtkey, edit1, edit2, edit3})
        box->installEventFilter(this);
    // At build time the window is not yet visible, so only the set-up scheme's colours take effect
    // here. The picture is loaded later.
    applyBackground(kSetUpSkin);
    NameControls({{imgbg, "imgbg"}, {lblstate, "lblstate"}, {btnquit, "btnquit"},
                  {btnface, "btnface"}, {btnexit, "btnexit"}, {lbl_show, "lbl_show"},
                  {txtkey, "txtkey"}, {edit1, "edit1"}, {edit2, "edit2"}, {edit3, "edit3"},
                  {shpfac, "shpfac"}, {btn_next, "btn_next"}, {btnshow, "btnshow"},
                  {btnback, "btnback"}, {pro_time, "pro_time"}, {lblprograss, "lblprograss"}});
}

void Tfrmtest::applyBackground(int index)
{
    // Stored first, because loadBackgroundPicture reads backgroundIndex_ to build the path.
    backgroundIndex_ = index;
    loadBackgroundPicture();
    applyScheme(index);
}

void Tfrmtest::applyScheme(int index)
{
    const SkinScheme& scheme = SchemeOf(index);
    SetLabelColour(lbl_show, scheme.question);
    // QColor::name() gives "#rrggbb" strings for the style sheet.
    txtkey->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2;"
                                         " border: 2px solid rgba(255, 255, 255, 170);"
                                         " border-radius: 8px; }")
                              .arg(scheme.keyBack.name(), scheme.keyText.name()));
    pro_time->setStyleSheet(QStringLiteral("QProgressBar { background: #E7E7E7; border: none; }"
                                           "QProgressBar::chunk { background: %1; }")
                                .arg(scheme.bar.name()));
}

// A missing picture leaves the plain window colour: the test itself never depends on it.
void Tfrmtest::loadBackgroundPicture()
{
    // Decoded at the size shown, once the window is shown (FormShow applies a picture).
    if (!isVisible())
        return;
    // The picture is decoded at the current window size. lower() puts imgbg beneath the other
    // child controls.
    imgbg->setPixmap(LoadPicture(BackgroundPicturePath(backgroundIndex_), size()));
    imgbg->lower();
}

void Tfrmtest::btnfaceClick()
{
    // Wraps around, so from skin 3 the next is skin 0.
    const int next = (backgroundIndex_ + 1) % kSkinCount;
    const QString path = BackgroundPicturePath(next);
    const QPixmap picture = LoadPicture(path, size());
    // On failure the index, picture and colours all stay as they were, and only the error is
    // reported.
    if (picture.isNull()) {
        ReportUnhandledError(QStringLiteral("无法载入背景图片“%1”。").arg(path));
        return;
    }
    // The index advances only after its picture has loaded, so the picture and the colour scheme
    // always change together.
    backgroundIndex_ = next;
    imgbg->setPixmap(picture);
    applyScheme(next);
}
