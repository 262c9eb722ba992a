/*
 * Writes a one-screen JSON description of the requested size into the temp folder and points the
 * offscreen platform at it through QT_QPA_PLATFORM. The size is part of the file name, so each
 * size gets its own file.
 */
#include "support/offscreen.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

void UseOffscreenScreen(int width, int height)
{
    const QString path = QDir::temp().filePath(QStringLiteral("zentaro-screen-%1x%2.json").arg(width).arg(height));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1,"
                                  " \"height\": %2, \"logicalDpiX\": 96, \"logicalDpiY\": 96}]}")
                       .arg(width)
                       .arg(height)
                       .toUtf8());
    }
    // The variable is set even when the file could not be written.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}
