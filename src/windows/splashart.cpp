/*
 * Supplies the start screen's drawn artwork: tool-button icons painted with QPainter into
 * transparent pixmaps, a stopwatch icon and a fallback background image. It also supplies two
 * widgets: TitleText, a shadowed title that shrinks to fit, and DropList, a combo box that elides
 * long entries and draws its own arrow. Every icon is drawn in units of its nominal size s, so
 * each draw function works at any size. It draws on a pixmap twice that many pixels wide with a
 * device pixel ratio of 2.
 */
#include "windows/splashart.h"

#include "windows/look.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QtMath>

namespace {

// Icons are drawn at twice their size so they stay sharp on scaled screens.
constexpr int kIconScale = 2;
// Room left at both ends of the start title, for its shadow.
constexpr int kTitleMargin = 12;
constexpr int kSmallestTitlePixels = 12;

// Round caps and joins for every stroke of the icons.
QPen linePen(qreal width, const QColor& colour = Qt::white)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawSettings(QPainter& p, qreal s)
{
    // A cog: eight teeth around a ring.
    const QPointF c(s / 2, s / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Each tooth is the same rectangle at the top of the cog in a frame rotated 45° more each
    // time; save and restore undo each rotation.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 45.0);
        p.drawRoundedRect(QRectF(-s * 0.08, -s * 0.46, s * 0.16, s * 0.2), s * 0.03, s * 0.03);
        p.restore();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(linePen(s * 0.12));
    p.drawEllipse(c, s * 0.26, s * 0.26);
    p.setPen(linePen(s * 0.07));
    p.drawEllipse(c, s * 0.08, s * 0.08);
}

void drawPapers(QPainter& p, qreal s)
{
    // Two stacked sheets with lines of questions.
    p.setPen(linePen(s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.28, s * 0.08, s * 0.56, s * 0.7), s * 0.05, s * 0.05);
    // The back sheet is only outlined; the front sheet is filled dark, so it hides the back sheet
    // where they overlap. Its three lines sit at 0.40, 0.56 and 0.72 of the height.
    p.setBrush(QColor(0x36, 0x36, 0x36));
    p.drawRoundedRect(QRectF(s * 0.14, s * 0.2, s * 0.56, s * 0.72), s * 0.05, s * 0.05);
    p.setPen(linePen(s * 0.06));
    for (int i = 0; i < 3; ++i) {
        const qreal y = s * (0.40 + i * 0.16);
        p.drawLine(QPointF(s * 0.26, y), QPointF(s * 0.58, y));
    }
}

void drawEditor(QPainter& p, qreal s)
{
    // A sheet with a pencil across it.
    p.setPen(linePen(s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.58, s * 0.78), s * 0.05, s * 0.05);
    p.setPen(linePen(s * 0.06));
    p.drawLine(QPointF(s * 0.22, s * 0.32), QPointF(s * 0.54, s * 0.32));
    p.drawLine(QPointF(s * 0.22, s * 0.5), QPointF(s * 0.42, s * 0.5));
    p.save();
    // The pencil is built pointing down from the origin, then moved to the lower right and turned
    // 45°. Its body runs 0.42 s above the origin and its tip reaches 0.2 s below.
    p.translate(s * 0.66, s * 0.62);
    p.rotate(45);
    const qreal w = s * 0.16;
    QPainterPath pencil;
    pencil.addRect(QRectF(-w / 2, -s * 0.42, w, s * 0.44));
    pencil.moveTo(-w / 2, s * 0.02);
    pencil.lineTo(0, s * 0.2);
    pencil.lineTo(w / 2, s * 0.02);
    pencil.closeSubpath();
    p.setPen(linePen(s * 0.04, QColor(0x36, 0x36, 0x36)));
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.drawPath(pencil);
    p.restore();
}

void drawMinimise(QPainter& p, qreal s)
{
    p.setPen(linePen(s * 0.1));
    p.drawLine(QPointF(s * 0.22, s * 0.7), QPointF(s * 0.78, s * 0.7));
}

void drawClose(QPainter& p, qreal s)
{
    p.setPen(linePen(s * 0.1));
    p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
    p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
}

void drawHistory(QPainter& p, qreal s)
{
    // Three bars on a base line and a rising line of progress over them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const qreal heights[] = {0.28, 0.44, 0.6};
    // The bars' feet all sit at 0.86 s, just above the base line at 0.9 s; each bar is taller than
    // the last.
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(s * (0.16 + i * 0.24), s * (0.86 - heights[i]), s * 0.16, s * heights[i]),
                          s * 0.03, s * 0.03);
    p.setPen(linePen(s * 0.06));
    p.drawLine(QPointF(s * 0.08, s * 0.9), QPointF(s * 0.92, s * 0.9));
    p.setPen(linePen(s * 0.07, QColor(0xFF, 0xD5, 0x4F)));
    QPainterPath rise;
    rise.moveTo(s * 0.1, s * 0.5);
    rise.lineTo(s * 0.36, s * 0.32);
    rise.lineTo(s * 0.58, s * 0.38);
    rise.lineTo(s * 0.88, s * 0.1);
    p.setBrush(Qt::NoBrush);
    p.drawPath(rise);
}

} // namespace

QIcon ToolIcon(ToolGlyph glyph, int size)
{
    // Painter coordinates run from 0 to size on a pixmap of twice that many pixels; size 22, for
    // example, gives a 44-pixel pixmap drawn in 22 units.
    QPixmap pm(size * kIconScale, size * kIconScale);
    pm.setDevicePixelRatio(kIconScale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    switch (glyph) {
    case ToolGlyph::Settings: drawSettings(p, s); break;
    case ToolGlyph::Papers: drawPapers(p, s); break;
    case ToolGlyph::Editor: drawEditor(p, s); break;
    case ToolGlyph::Minimise: drawMinimise(p, s); break;
    case ToolGlyph::Close: drawClose(p, s); break;
    case ToolGlyph::History: drawHistory(p, s); break;
    }
    // The painter is ended before the pixmap is handed to the icon.
    p.end();
    return QIcon(pm);
}

QIcon StopwatchIcon(int size)
{
    QPixmap pm(size * kIconScale, size * kIconScale);
    pm.setDevicePixelRatio(kIconScale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The face is centred a little below the middle, leaving room above for the crown.
    const QPointF c(s / 2, s * 0.56);
    const qreal r = s * 0.38;
    const QColor lime(0x00, 0xFF, 0x00);
    // Crown and side button.
    p.setPen(Qt::NoPen);
    p.setBrush(lime);
    p.drawRoundedRect(QRectF(s * 0.42, s * 0.02, s * 0.16, s * 0.1), s * 0.03, s * 0.03);
    p.drawRect(QRectF(s * 0.47, s * 0.1, s * 0.06, s * 0.08));
    p.save();
    p.translate(c);
    p.rotate(45);
    p.drawRoundedRect(QRectF(-s * 0.05, -r - s * 0.1, s * 0.1, s * 0.1), s * 0.02, s * 0.02);
    p.restore();
    // Face.
    p.setBrush(QColor(0x1B, 0x4A, 0x5E));
    p.setPen(linePen(s * 0.07, lime));
    p.drawEllipse(c, r, r);
    // Minute marks and the hand.
    p.setPen(linePen(s * 0.04, lime));
    // i steps 0, 3, 6, 9, so there are only four marks, at 12, 3, 6 and 9 o'clock, each from 72 %
    // to 88 % of the radius. Sine and minus cosine turn a clock angle into screen x and y, with y
    // pointing down.
    for (int i = 0; i < 12; i += 3) {
        const qreal a = qDegreesToRadians(i * 30.0);
        p.drawLine(c + QPointF(qSin(a), -qCos(a)) * r * 0.72, c + QPointF(qSin(a), -qCos(a)) * r * 0.88);
    }
    p.setPen(linePen(s * 0.06, Qt::white));
    p.drawLine(c, c + QPointF(r * 0.45, -r * 0.45));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, s * 0.05, s * 0.05);
    p.end();
    return QIcon(pm);
}

QImage FallbackBackground(QSize size)
{
    // An empty size becomes 1 by 1, so the image and painter always have pixels to work on.
    if (size.isEmpty())
        size = QSize(1, 1);
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();

    // Blackboard green fading into deep blue, lit from above the title.
    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0.0, QColor(0x14, 0x3D, 0x4F));
    base.setColorAt(0.55, QColor(0x12, 0x4A, 0x3A));
    base.setColorAt(1.0, QColor(0x0B, 0x2A, 0x22));
    p.fillRect(img.rect(), base);
    QRadialGradient glow(QPointF(w / 2, h * 0.3), qMax(w, h) * 0.55);
    glow.setColorAt(0.0, QColor(255, 255, 255, 46));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);

    // Faint chalk signs scattered near the edges, away from the controls in the middle.
    struct Sign {
        const char* text;
        qreal x, y, size, angle;
    };
    const Sign signs[] = {
        {"+", 0.06, 0.22, 0.09, -12}, {"×", 0.15, 0.62, 0.08, 10},  {"÷", 0.08, 0.86, 0.07, 0},
        {"=", 0.90, 0.30, 0.08, 8},   {"−", 0.84, 0.70, 0.09, -6},  {"%", 0.95, 0.88, 0.05, 14},
        {"½", 0.22, 0.36, 0.05, 6},   {"7", 0.78, 0.50, 0.06, -10}, {"3", 0.27, 0.90, 0.05, 12},
        {"9", 0.70, 0.92, 0.05, -8},
    };
    QFont font(QStringLiteral("Arial"));
    for (const Sign& s : signs) {
        // Each sign's pixel size follows the image height, never below 8.
        font.setPixelSize(qMax(8, int(h * s.size * 1.6)));
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(255, 255, 255, 26));
        p.save();
        p.translate(w * s.x, h * s.y);
        p.rotate(s.angle);
        // The text is centred in a square of twice the height around the translated point, so each
        // sign is centred on its point whatever its size or angle.
        p.drawText(QRectF(-h, -h, 2 * h, 2 * h), Qt::AlignCenter, QString::fromUtf8(s.text));
        p.restore();
    }
    // A chalk line under the tool buttons frames the top.
    p.setPen(QPen(QColor(255, 255, 255, 30), qMax(1.0, h / 400)));
    p.drawLine(QPointF(w * 0.04, h * 0.1), QPointF(w * 0.96, h * 0.1));
    p.end();
    return img;
}

TitleText::TitleText(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Clicks pass through the title to what lies beneath it. The 61-pixel bold font is the
    // starting size that fittedFont shrinks from.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(PixelFont(QStringLiteral("黑体"), 61, true));
}

void TitleText::setText(const QString& text)
{
    // One line only: a title typed with breaks still shows on a single row.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // An unchanged title causes no repaint.
    if (line == text_)
        return;
    text_ = line;
    update();
}

QFont TitleText::fittedFont() const
{
    // A long title is set smaller until it fits the width, shadow included.
    QFont fitted = font();
    // The font shrinks one pixel at a time until the text fits within the width less both margins,
    // or until it reaches 12 pixels. A text too long even at 12 is drawn at 12. pixelSize() is -1
    // for a font set in points, so only a pixel-sized font shrinks. This runs on every paint.
    const int room = width() - 2 * kTitleMargin;
    while (fitted.pixelSize() > kSmallestTitlePixels
           && QFontMetrics(fitted).horizontalAdvance(text_) > room)
        fitted.setPixelSize(fitted.pixelSize() - 1);
    return fitted;
}

void TitleText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(fittedFont());
    const QRect r = rect();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // A blurred-looking shadow from a few offset passes, then the text itself.
    const int offsets[][3] = {{5, 5, 40}, {4, 4, 70}, {3, 3, 110}};
    for (const auto& o : offsets) {
        p.setPen(QColor(0, 0, 0, o[2]));
        p.drawText(r.translated(o[0], o[1]), flags, text_);
    }
    p.setPen(Qt::white);
    p.drawText(r, flags, text_);
}

DropList::DropList(QWidget* parent)
    : QComboBox(parent)
{
}

void DropList::showPopup()
{
    // The popup is as wide as the widest item text plus 40, but at least the box's width and at
    // most the screen's available width. Setting both the minimum and the maximum width fixes the
    // view at that width.
    int widest = width();
    const QFontMetrics fm(font());
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(itemText(i)) + 40);
    // Never wider than the screen: longer names end in "…" there (the hint shows them whole).
    if (const QScreen* s = screen())
        widest = qMin(widest, s->availableGeometry().width());
    view()->setTextElideMode(Qt::ElideRight);
    view()->setMinimumWidth(widest);
    view()->setMaximumWidth(widest);
    QComboBox::showPopup();
}

void DropList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The frame and button are drawn first; the label is then drawn with its text elided to the
    // width of the edit field.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // A name longer than the box ends in "…" instead of being cut off.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr qreal kArrowBox = 26;
    // The chevron is centred in the rightmost 26 pixels and turns grey when the box is disabled.
    const QPointF c(width() - kArrowBox / 2, height() / 2.0 + 1);
    QPen pen(isEnabled() ? QColor(Qt::white) : QColor(150, 150, 150), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(QPolygonF{c + QPointF(-5, -3), c + QPointF(0, 2), c + QPointF(5, -3)});
}
