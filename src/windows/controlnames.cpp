#include "windows/controlnames.h"

#include <QObject>

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [control, name] : controls) {
        if (control)
            control->setObjectName(QString::fromLatin1(name));
    }
}
