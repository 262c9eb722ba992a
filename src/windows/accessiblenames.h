#pragma once
#include <QString>

class QObject;

// What a screen reader says for a control of the windows: its Chinese name (when its
// own caption does not say it, or says it with the spaces of the old layout) and a
// sentence on what it does. Looked up by the window's class and the control's name.
struct AccessibleText {
    const char* name;         // empty: the control's own text is its name
    const char* description;
};

// The entry for `control` of a window of class `windowClass`, or null.
const AccessibleText* FindAccessibleText(const char* windowClass, const QString& control);

// Gives `control` its name and description from the table, unless the code has set them
// already. Run as controls are named (NameControls).
void DescribeForAccessibility(QObject* control);
