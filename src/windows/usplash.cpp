#include "windows/usplash.h"

#include "app/windowset.h"
#include "store/datapaths.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>

Tfrmsplash::Tfrmsplash(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zentaro"));
    resize(1019, 647);
    cmbgrade = new QComboBox(this);
    cmbshijuan = new QComboBox(this);
    cmbtime = new QComboBox(this);
    App().settings = std::make_unique<SettingsStore>(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    App().loaded = LoadSettings(*App().settings);
}

void Tfrmsplash::cmbgradeChange() {}
void Tfrmsplash::RefillGrades() {}
void Tfrmsplash::RefreshLayout() {}

void Tfrmsplash::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}
