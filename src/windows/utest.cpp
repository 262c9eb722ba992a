#include "windows/utest.h"

Tfrmtest::Tfrmtest(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("仿真考场"));
    resize(1044, 625);
}
