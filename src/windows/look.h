#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

// The look the windows share: design fonts, labels, boxes, lists, panels and the tool
// buttons with a picture. The windows have exact positions and fonts, so each building
// block takes its geometry and font from the caller.

// A design font: `pixels` is the character height.
QFont PixelFont(const QString& family, int pixels, bool bold = false);

void SetLabelColour(QLabel* label, const QColor& colour);

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry, const QFont& font,
                  const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
QLineEdit* MakeEdit(QWidget* parent, const QRect& geometry, const QFont& font, bool framed,
                    bool centred);
// A list box with rows of `rowHeight` pixels.
QListWidget* MakeList(QWidget* parent, const QRect& geometry, const QFont& font, int rowHeight);
// The texts of a list box's entries, in list order, and the selected one (none when nothing
// is selected).
QStringList ListedTexts(const QListWidget* list);
std::optional<QString> SelectedText(const QListWidget* list);
// A sunken frame (Bevel1) or a horizontal sunken line.
QFrame* MakeBevel(QWidget* parent, const QRect& geometry);
QFrame* MakeLine(QWidget* parent, int left, int top, int width);
// The pale-blue panel with its dotted dark-green frame.
QFrame* MakePanel(QWidget* parent, const QRect& geometry);
void FillBackground(QWidget* widget, const QColor& colour);

// The pictures of the administration buttons, drawn rather than shipped.
enum class AdminGlyph { Add, Save, Delete, Title, Key, Lock, Back, Generate };
QIcon GlyphIcon(AdminGlyph glyph, int size = 28);
QPixmap GlyphPixmap(AdminGlyph glyph, int size);

// The flat tool buttons with a picture: the start screen's dark ones at the top right
// (a white 12-pixel "宋体" caption under a 22-pixel picture), the test room's see-through
// ones over its background (19-pixel "楷体" under a 28-pixel picture), and the
// administration windows' (17-pixel "宋体" beside a 28-pixel picture, checkable: in a
// group, the button clicked last stays shown pressed). The first two never take the focus
// and show `hint` on hover.
enum class ToolButtonLook { StartScreen, TestRoom, Administration };
QToolButton* MakeToolButton(QWidget* parent, const QString& caption, const QIcon& icon,
                            ToolButtonLook look, const QString& hint = QString());
// An administration tool button at its place, in its group.
QToolButton* MakeAdminToolButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                                 const QRect& geometry, QButtonGroup* group);
// A button with a picture and a black 16-pixel "宋体" caption.
QPushButton* MakeGlyphButton(QWidget* parent, const QString& caption, AdminGlyph glyph,
                             const QRect& geometry);
// The soft background of the login and password windows.
QPixmap LoginBackground(const QSize& size);
