#pragma once
#include <QString>

class QWidget;

// Renders a window as it stands to a PNG (offscreen grab), for looking at screens.
// The file goes to $ZENTARO_SHOTS/<name>.png when that variable is set; otherwise nothing
// is written. Gives the path written, or the empty text.
QString RenderToPng(QWidget* window, const QString& name);
