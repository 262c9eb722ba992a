/*
 * Gives each listed control its member name as its object name, then fills in its screen-reader
 * texts from the table.
 */
#include "windows/controlnames.h"

#include "windows/accessiblenames.h"

#include <QObject>

void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls)
{
    for (const auto& [control, name] : controls) {
        if (!control)
            continue;
        control->setObjectName(QString::fromLatin1(name));
        DescribeForAccessibility(control);
    }
}
