#include "store/encoding.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {
constexpr int kLineLength = 76;  // base64 characters per stored line
constexpr int kLineBytes = 57;   // the bytes one line encodes

// Value of a base64 digit, or -1 for anything outside the alphabet.
int digitValue(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// A lone surrogate has no UTF-8 form; encoding it would silently change the text.
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}
} // namespace

QString EncodeText(const QString& text)
{
    if (text.isEmpty() || hasLoneSurrogate(text))
        return text;
    // A line holds the encoding of 57 bytes; each such complete line ends in CR LF, the
    // last one included, while a shorter (padded) rest stays without a break.
    const QByteArray bytes = text.toUtf8();
    const QByteArray encoded = bytes.toBase64();
    const qsizetype fullLines = bytes.size() / kLineBytes;
    QString result;
    result.reserve(encoded.size() + fullLines * 2);
    for (qsizetype line = 0; line < fullLines; ++line) {
        result += QLatin1StringView(encoded.constData() + line * kLineLength, kLineLength);
        result += QLatin1StringView("\r\n");
    }
    result += QLatin1StringView(encoded.constData() + fullLines * kLineLength,
                                encoded.size() - fullLines * kLineLength);
    return result;
}

QString DecodeText(const QString& text)
{
    if (text.isEmpty())
        return text;
    QByteArray bytes;
    bytes.reserve(text.size() * 3 / 4 + 3);
    quint32 group = 0;
    int digits = 0;
    bool anyDigit = false;
    for (const QChar ch : text) {
        const int v = digitValue(ch.unicode());
        if (v < 0)
            continue;
        anyDigit = true;
        group = (group << 6) | quint32(v);
        if (++digits == 4) {
            bytes.append(char(group >> 16));
            bytes.append(char(group >> 8));
            bytes.append(char(group));
            group = 0;
            digits = 0;
        }
    }
    if (digits == 2) {
        bytes.append(char(group >> 4));
    } else if (digits == 3) {
        bytes.append(char(group >> 10));
        bytes.append(char(group >> 2));
    }
    // A stored value without a single base64 digit ("＝", "中文") is plain text, not an
    // empty encoding: giving it back keeps it from vanishing.
    if (!anyDigit)
        return text;

    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        return text;
    return decoded;
}
