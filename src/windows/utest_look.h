#pragma once
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QLabel;
class QWidget;

// The colours that go with each background picture.
struct SkinScheme {
    QColor question;  // the question text and the summary
    QColor keyBack;   // the answer box
    QColor keyText;
    QColor bar;       // the time bar
};

inline constexpr int kSkinCount = 4;
inline constexpr int kSetUpSkin = 3;

const SkinScheme& SchemeOf(int index);
// "DATA\bg\<index>.jpg" below the program folder.
QString BackgroundPicturePath(int index);

// 宋体 for drawn fractions. The paper editor lines a fraction up in half-width columns
// (a space and a digit half as wide as a bar character), with lines set close together;
// a SimSun-like face keeps both, so it comes first where it is installed.
QFont FractionFont(const QFont& base);
// Shows `text` in a label in the fraction font: × and ÷ (when the text holds any) in a face
// that draws them as wide as ＋ and ＝, so a drawn fraction keeps its columns.
void SetEvenSignText(QLabel* label, const QString& text);
// The text a label shows, without the markup SetEvenSignText may have added.
QString ShownText(const QLabel* label);

// The white line pictures of the test room's top-right buttons.
enum class Glyph { Back, Skin, Exit };
QIcon GlyphIcon(Glyph glyph);
