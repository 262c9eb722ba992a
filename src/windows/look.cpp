/*
 * Factory functions that create and place widgets with fixed geometry, pixel-sized fonts and set
 * palette colours, plus painted button glyphs and the login background. GlyphPixmap draws each
 * glyph into a transparent square, with every coordinate given as a fraction of the side, so one
 * drawing serves any size. GlyphIcon wraps the pixmap, and the button makers put such icons on
 * buttons. MakeToolButton sets a button's look from a ToolButtonLook value, and
 * MakeAdminToolButton adds geometry and an optional group. Each widget is created with the
 * caller's parent, which owns and deletes it.
 */
#include "windows/look.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont f(family);
    // Pixel size rather than point size keeps the text height in step with the fixed pixel
    // geometry of the layouts.
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void SetLabelColour(QLabel* label, const QColor& colour)
{
    // palette() returns a copy, so the colour is changed on the copy and set back. WindowText is
    // the role a QLabel draws its text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour, Qt::Alignment align)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(align);
    SetLabelColour(label, colour);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const QRect& geometry, const QFont& font, bool framed,
                    bool centred)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    edit->setFont(font);
    edit->setFrame(framed);
    if (centred)
        edit->setAlignment(Qt::AlignCenter);
    // White base and black text are set explicitly, so the edits do not take their colours from
    // the system palette.
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    edit->setPalette(pal);
    return edit;
}

QListWidget* MakeList(QWidget* parent, const QRect& geometry, const QFont& font, int rowHeight)
{
    auto* list = new QListWidget(parent);
    list->setGeometry(geometry);
    list->setFont(font);
    // With uniform item sizes the view measures one row and uses it for all of them, which fits
    // the single row height the style sheet sets.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; }").arg(rowHeight));
    return list;
}

// Returns the texts in list order, or an empty list when the list has no rows.
QStringList ListedTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

std::optional<QString> SelectedText(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // In single-selection mode the first selected item is the only one. nullopt means nothing is
    // selected, which is not the same as a selected row with empty text.
    return selected.isEmpty() ? std::nullopt : std::optional<QString>(selected.first()->text());
}

QFrame* MakeBevel(QWidget* parent, const QRect& geometry)
{
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    // The frame lies over other controls, so it lets mouse events through to them instead of
    // swallowing clicks.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QFrame* MakeLine(QWidget* parent, int left, int top, int width)
{
    auto* line = new QFrame(parent);
    // A height of two pixels gives room for the sunken line's dark and light edges.
    line->setGeometry(left, top, width, 2);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QFrame* MakePanel(QWidget* parent, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    // The object name and the #adminPanel selector keep the background and dotted border from
    // spreading to child QFrames such as bevels and lines.
    panel->setObjectName(QStringLiteral("adminPanel"));
    panel->setGeometry(geometry);
    panel->setStyleSheet(QStringLiteral(
        "QFrame#adminPanel { background: #76B1CB; border: 1px dotted #004000; }"));
    return panel;
}

void FillBackground(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    // Without auto-fill the Window colour in the palette is not painted for a child widget, and
    // the parent would show through.
    widget->setAutoFillBackground(true);
}

QPixmap GlyphPixmap(AdminGlyph glyph, int size)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined contents, so it is cleared to transparent before anything is
    // drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // The disc is inset 6% on each side. At size 28 it spans from about 1.7 to 26.3 pixels, and
    // circle() gives its outline a pen 6% of the side wide.
    const QRectF disc(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    auto circle = [&](const QColor& fill) {
        p.setPen(QPen(fill.darker(140), s * 0.06));
        p.setBrush(fill);
        p.drawEllipse(disc);
    };
    // At size 28 the white mark is about 3.6 pixels wide. Round caps and joins keep the short
    // strokes from looking clipped.
    QPen mark(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (glyph) {
    case AdminGlyph::Add:
        circle(QColor(0x2E, 0x9E, 0x4F));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.5, s * 0.27), QPointF(s * 0.5, s * 0.73));
        p.drawLine(QPointF(s * 0.27, s * 0.5), QPointF(s * 0.73, s * 0.5));
        break;
    case AdminGlyph::Save:
        circle(QColor(0x2F, 0x6F, 0xC0));
        p.setPen(mark);
        p.drawPolyline(QPolygonF({QPointF(s * 0.28, s * 0.52), QPointF(s * 0.44, s * 0.68),
                                  QPointF(s * 0.73, s * 0.34)}));
        break;
    case AdminGlyph::Delete:
        circle(QColor(0xC8, 0x32, 0x32));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
        break;
    case AdminGlyph::Title:
        circle(QColor(0xE0, 0x8A, 0x1E));
        p.setPen(mark);
        p.drawLine(QPointF(s * 0.3, s * 0.32), QPointF(s * 0.7, s * 0.32));
        p.drawLine(QPointF(s * 0.5, s * 0.32), QPointF(s * 0.5, s * 0.72));
        break;
    case AdminGlyph::Back:
        circle(QColor(0x6A, 0x6A, 0x9A));
        p.setPen(mark);
        p.drawPolyline(QPolygonF({QPointF(s * 0.55, s * 0.28), QPointF(s * 0.33, s * 0.5),
                                  QPointF(s * 0.55, s * 0.72)}));
        p.drawLine(QPointF(s * 0.35, s * 0.5), QPointF(s * 0.72, s * 0.5));
        break;
    case AdminGlyph::Generate:
        // A sheet with lines being written, under a small star.
        circle(QColor(0x7A, 0x4F, 0xB5));
        p.setPen(QPen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.3, s * 0.42), QPointF(s * 0.7, s * 0.42));
        p.drawLine(QPointF(s * 0.3, s * 0.56), QPointF(s * 0.7, s * 0.56));
        p.drawLine(QPointF(s * 0.3, s * 0.7), QPointF(s * 0.56, s * 0.7));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xD8, 0x40));
        p.drawEllipse(QRectF(s * 0.42, s * 0.14, s * 0.16, s * 0.16));
        break;
    // Key and Lock are drawn directly on the transparent square, with no coloured disc behind
    // them.
    case AdminGlyph::Key: {
        p.setPen(QPen(QColor(0x8A, 0x60, 0x10), s * 0.09));
        p.setBrush(QColor(0xF2, 0xC1, 0x3A));
        p.drawEllipse(QRectF(s * 0.1, s * 0.3, s * 0.38, s * 0.38));
        p.setPen(QPen(QColor(0x8A, 0x60, 0x10), s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.48, s * 0.49), QPointF(s * 0.9, s * 0.49));
        p.drawLine(QPointF(s * 0.78, s * 0.49), QPointF(s * 0.78, s * 0.66));
        p.drawLine(QPointF(s * 0.65, s * 0.49), QPointF(s * 0.65, s * 0.62));
        break;
    }
    case AdminGlyph::Lock: {
        p.setPen(QPen(QColor(0x55, 0x55, 0x66), s * 0.09));
        p.setBrush(Qt::NoBrush);
        // drawArc measures angles in sixteenths of a degree, so 0 to 180 × 16 draws the upper
        // half-ellipse, the shackle.
        p.drawArc(QRectF(s * 0.28, s * 0.1, s * 0.44, s * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(s * 0.28, s * 0.35), QPointF(s * 0.28, s * 0.45));
        p.drawLine(QPointF(s * 0.72, s * 0.35), QPointF(s * 0.72, s * 0.45));
        p.setPen(QPen(QColor(0x8A, 0x60, 0x10), s * 0.04));
        p.setBrush(QColor(0xF2, 0xC1, 0x3A));
        p.drawRoundedRect(QRectF(s * 0.18, s * 0.42, s * 0.64, s * 0.5), s * 0.08, s * 0.08);
        p.setBrush(QColor(0x55, 0x40, 0x10));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(s * 0.44, s * 0.56, s * 0.12, s * 0.12));
        p.drawRect(QRectF(s * 0.475, s * 0.64, s * 0.05, s * 0.16));
        break;
    }
    }
    return pm;
}

QIcon GlyphIcon(AdminGlyph glyph, int size)
{
    return QIcon(GlyphPixmap(glyph, size));
}

QToolButton* MakeToolButton(QWidget* parent, const QString& caption, const QIcon& icon,
                            ToolButtonLook look, const QString& hint)
{
    // The start screen uses 22-pixel icons, the test room and administration 28.
    const int iconSize = look == ToolButtonLook::StartScreen ? 22 : 28;
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(icon);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setAutoRaise(true);
    switch (look) {
    case ToolButtonLook::StartScreen:
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(PixelFont(QStringLiteral("宋体"), 12));
        button->setStyleSheet(QStringLiteral(
            "QToolButton { background-color: #363636; color: white; border: none;"
            " border-radius: 3px; padding: 2px 0px 1px 0px; }"
            "QToolButton:hover { background-color: #4E4E4E; }"
            "QToolButton:pressed { background-color: #262626; }"));
        break;
    case ToolButtonLook::TestRoom:
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFont(PixelFont(QStringLiteral("楷体"), 19));
        button->setStyleSheet(QStringLiteral(
            "QToolButton { color: white; background: rgba(0, 0, 0, 60); border: none; border-radius: 6px; }"
            "QToolButton:hover { background: rgba(0, 0, 0, 110); }"
            "QToolButton:pressed { background: rgba(0, 0, 0, 150); }"));
        break;
    case ToolButtonLook::Administration:
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Only administration buttons are checkable, so a button group can keep one of them shown
        // pressed.
        button->setCheckable(true);
        button->setFont(PixelFont(QStringLiteral("宋体"), 17));
        break;
    }
    // Administration buttons get no tooltip or pointing cursor and keep their default focus
    // policy, so the hint is not used for them.
    if (look != ToolButtonLook::Administration) {
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
    }
    return button;
}

QToolButton* MakeAdminToolButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                                 const QRect& geometry, QButtonGroup* group)
{
    // GlyphIcon's default size of 28 matches the 28-pixel icon size of the administration look, so
    // the icon is not scaled.
    QToolButton* button = MakeToolButton(parent, caption, GlyphIcon(glyph), ToolButtonLook::Administration);
    button->setGeometry(geometry);
    if (group)
        group->addButton(button);
    return button;
}

QPushButton* MakeGlyphButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                             const QRect& geometry)
{
    // The glyph is painted at 24 pixels to match setIconSize, so no scaling happens.
    auto* button = new QPushButton(GlyphIcon(glyph, 24), caption, parent);
    button->setIconSize(QSize(24, 24));
    button->setFont(PixelFont(QStringLiteral("宋体"), 16));
    button->setGeometry(geometry);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(pal);
    return button;
}

QPixmap LoginBackground(const QSize& size)
{
    QPixmap pm(size);
    // The gradient fills the whole pixmap, so none of its initial contents shows.
    QPainter p(&pm);
    // The gradient runs from top to bottom, pale at y = 0 and deeper blue at the bottom edge.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0.0, QColor(0xE6, 0xF1, 0xF8));
    g.setColorAt(1.0, QColor(0xB9, 0xD3, 0xE4));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // An alpha of 70 out of 255 lets the gradient show through the highlight.
    p.setBrush(QColor(255, 255, 255, 70));
    // For example, a 400 × 300 background gets an ellipse centred at (340, 30) with radii 120 and
    // 135, so most of it is cut off by the top-right corner.
    p.drawEllipse(QPointF(size.width() * 0.85, size.height() * 0.1), size.width() * 0.3,
                  size.height() * 0.45);
    return pm;
}
