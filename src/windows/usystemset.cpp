#include "windows/usystemset.h"

Tfrmsystemset::Tfrmsystemset(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("系统设置"));
    resize(884, 606);
}
