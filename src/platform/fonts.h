#pragma once
#include <QList>
#include <QString>
#include <QTextLayout>

// Maps the font names the windows use ("宋体", "楷体", "微软雅黑", "Arial", ...) to the
// free fonts installed with the program, so every Chinese text renders.
void InstallFontSubstitutions();

// The 宋体 faces here draw × and ÷ half as wide as ＋ and ＝, which pulls a drawn
// fraction's columns apart ("──×──＝" against the numbers under it). × and ÷ are set in a
// face that draws them as wide as ＋ and ＝; the rest of the text keeps its own face.

// That face, or the empty text when none is installed.
QString EvenSignFamily();
// Whether `text` holds × or ÷.
bool HasUnevenSigns(const QString& text);
// `text` as rich text for a label: blanks and line breaks kept as they are, × and ÷ in the
// even face. With `lineSpacing` (pixels) every line keeps that height, as in the label's
// own face, however tall the even face's lines are.
QString EvenSignsHtml(const QString& text, int lineSpacing = 0);
// The places of × and ÷ in `text`, set in the even face at the size of `base`.
QList<QTextLayout::FormatRange> EvenSignFormats(const QString& text, const QFont& base);
