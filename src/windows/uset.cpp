#include "windows/uset.h"

#include <QPushButton>

Tfrmset::Tfrmset(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("登录管理界面"));
    resize(527, 296);
    btnbegin = new QPushButton(this);
}
