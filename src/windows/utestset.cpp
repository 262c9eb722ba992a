#include "windows/utestset.h"

TfrmTestSet::TfrmTestSet(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("试卷管理"));
    resize(884, 562);
}
