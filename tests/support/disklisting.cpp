/*
 * Recursively lists every entry under root, hidden and system ones included. Links show their
 * target, directories a trailing slash, and files the SHA-1 hex of their content. Sorting makes
 * the result independent of iteration order.
 */
#include "support/disklisting.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QStringList ListTree(const QString& root)
{
    QStringList lines;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Cutting root's length keeps the separator, so root "/t" and path "/t/a" give "/a".
        QString line = path.mid(root.size());
        if (info.isSymLink()) {
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        } else if (info.isDir()) {
            line += QStringLiteral("/");
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            line += QStringLiteral(" ")
                + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        lines << line;
    }
    lines.sort();
    return lines;
}
