/*
 * Saves a grab of the window as <name>.png under $ZENTARO_SHOTS, making the folder first. Gives
 * the empty text when the variable is unset, there is no window, or saving fails.
 */
#include "support/render.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString RenderToPng(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZENTARO_SHOTS");
    if (dir.isEmpty() || !window)
        return {};
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    return window->grab().save(path) ? path : QString();
}
