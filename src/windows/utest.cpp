#include "windows/utest.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

Tfrmtest::Tfrmtest(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("仿真考场"));
    resize(1044, 625);
    pro_time = new QProgressBar(this);
    lblprograss = new QLabel(this);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    tim_All = new QTimer(this);
    tim_All->setInterval(1000);
}
