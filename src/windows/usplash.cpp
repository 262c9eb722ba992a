#include "windows/usplash.h"

#include "app/windowset.h"
#include "store/datapaths.h"

#include <QCloseEvent>
#include <QCoreApplication>

Tfrmsplash::Tfrmsplash(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zentaro"));
    resize(1019, 647);
    App().settings = std::make_unique<SettingsStore>(dataPath(QStringLiteral("Data\\self\\Set.ini")));
    App().loaded = LoadSettings(*App().settings);
}

void Tfrmsplash::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}
