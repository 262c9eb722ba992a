#pragma once
#include <QString>
#include <QStringList>

// The two text helpers every reader of typed and stored text shares.

// Removes every character of code 32 or less from both ends. Other blanks, such as the
// full-width space, stay: they are part of the text.
QString TrimBlanks(const QString& text);

// Splits a text into lines: CR LF, a lone CR or a lone LF ends a line; a final line
// break adds no empty line, and the empty text has no lines.
QStringList SplitLines(const QString& text);
