#include "windows/ubasicset.h"

TfrmBasicSet::TfrmBasicSet(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("试卷录入"));
    resize(1018, 718);
}
