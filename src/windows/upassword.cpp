#include "windows/upassword.h"

Tfrmpass::Tfrmpass(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("密码修改"));
    resize(527, 296);
}
