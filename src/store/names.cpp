/*
 * Turns names into folder and file names. IsSafeName is the strict test for a newly typed name,
 * and StaysInFolder is the looser test for names already stored. PathInFolder is the single place
 * that joins a folder and a name into a path: it returns empty text whenever the result could
 * reach outside the folder.
 */
#include "store/names.h"

#include "store/datapaths.h"

#include <QFileInfo>

namespace {
bool isForbiddenChar(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control
        || forbidden.contains(c);
}

// An empty name also counts as dots and blanks only, but StaysInFolder rejects empty names before
// it gets here.
bool onlyDotsAndBlanks(const QString& name)
{
    for (QChar c : name) {
        if (c != QLatin1Char('.') && c != QLatin1Char(' '))
            return false;
    }
    return true;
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
    // The suffix counts towards the limit. For example, 80 three-byte Chinese characters plus
    // ".tpz" come to 240 + 4 = 244 bytes.
    return bytes.size() <= kMaxFileNameBytes;
}

bool StaysInFolder(const QString& name)
{
    return !name.isEmpty() && !onlyDotsAndBlanks(name) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString PathInFolder(const QString& folder, const QString& name, const QString& suffix, LinkUse use)
{
    if (folder.isEmpty() || !StaysInFolder(name) || !StaysInFolder(name + suffix))
        return {};
    const QString path = folder + QLatin1Char('/') + name + suffix;
    // An AsEntry path is returned without looking at the disk, because nothing will be reached
    // through a link.
    if (use == LinkUse::AsEntry)
        return path;
    // The entry itself cannot climb out; only a link can carry it elsewhere.
    const QFileInfo entry(path);
    if ((entry.isSymLink() || entry.isJunction()) && !RealPathIsBelow(path, folder))
        return {};
    return path;
}

QString UnsafeNameText()
{
    return QStringLiteral("名称中不能含有 / \\ : * ? \" < > | 等字符，也不能以“.”开头！\r\r"
                          "名称也不能太长（最多约80个汉字）。");
}
