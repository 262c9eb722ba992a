#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

// Building blocks shared by the administration windows (system settings, paper
// management, login and password change), which all use exact positions and fonts.

// A design font: `pixels` is the character height.
QFont PixelFont(const QString& family, int pixels, bool bold = false);

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QLineEdit* MakeEdit(QWidget* parent, const QRect& geometry, const QFont& font, bool framed,
                    bool centred);
// A list box with rows of `rowHeight` pixels.
QListWidget* MakeList(QWidget* parent, const QRect& geometry, const QFont& font, int rowHeight);
// A sunken frame (Bevel1) or a horizontal sunken line.
QFrame* MakeBevel(QWidget* parent, const QRect& geometry);
QFrame* MakeLine(QWidget* parent, int left, int top, int width);
// The pale-blue panel with its dotted dark-green frame.
QFrame* MakePanel(QWidget* parent, const QRect& geometry);
void FillBackground(QWidget* widget, const QColor& colour);

// The pictures of the administration buttons, drawn rather than shipped.
enum class AdminGlyph { Add, Save, Delete, Title, Key, Lock, Back };
QIcon GlyphIcon(AdminGlyph glyph, int size = 28);
QPixmap GlyphPixmap(AdminGlyph glyph, int size);

// A flat tool button with a picture and a 17-pixel "宋体" caption; the buttons in `group`
// stay shown pressed until another of them is clicked.
QToolButton* MakeToolButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                            const QRect& geometry, QButtonGroup* group);
// A button with a picture and a black 16-pixel "宋体" caption.
QPushButton* MakeGlyphButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                             const QRect& geometry);
// The soft background of the login and password windows.
QPixmap LoginBackground(const QSize& size);
