#include "store/names.h"

namespace {
bool isForbiddenChar(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control
        || forbidden.contains(c);
}
} // namespace

bool IsSafeName(const QString& name, const QString& suffix)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))  // covers "." and ".." too
        return false;
    for (QChar c : name) {
        if (isForbiddenChar(c))
            return false;
    }
    const QByteArray bytes = (name + suffix).toUtf8();
    if (QString::fromUtf8(bytes) != name + suffix)  // a lone surrogate would be mangled
        return false;
    return bytes.size() <= kMaxFileNameBytes;
}

bool StaysInFolder(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

QString UnsafeNameText()
{
    return QStringLiteral("名称中不能含有 / \\ : * ? \" < > | 等字符，也不能以“.”开头！\r\r"
                          "名称也不能太长（最多约80个汉字）。");
}
