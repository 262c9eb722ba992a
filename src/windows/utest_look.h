#pragma once
#include <QColor>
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

void SetLabelColour(QLabel* label, const QColor& colour);
// The white line pictures of the test room's top-right buttons.
enum class Glyph { Back, Skin, Exit };
QIcon GlyphIcon(Glyph glyph);
