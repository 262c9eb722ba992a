#include "store/atomicwrite.h"

#include <QFileInfo>
#include <QSaveFile>

QString WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isDir())
        return QStringLiteral("该位置是一个文件夹");
    QSaveFile file(path);
    // Never fall back to writing the old file in place: that is what loses data.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    // commit() flushes and syncs the temporary file before renaming it.
    if (!file.commit())
        return file.errorString();
    return {};
}
