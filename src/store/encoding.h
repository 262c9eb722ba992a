#pragma once
#include <QString>

// Base64 of the text's UTF-8 bytes, CR LF after every complete run of 76 characters.
QString EncodeText(const QString& text);
// Skips everything outside the base64 alphabet; gives the input unchanged when the
// decoded bytes are not valid UTF-8.
QString DecodeText(const QString& text);
