#include "windows/uset.h"

Tfrmset::Tfrmset(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("登录管理界面"));
    resize(527, 296);
}
