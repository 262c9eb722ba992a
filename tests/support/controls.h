#pragma once
#include "windows/controlnames.h"

#include <QtGlobal>

#include <memory>

// A window's control, found by the name of its member in the window's code. The windows
// keep their controls to themselves; the tests find them the way a look at the shown
// window does. A control that is not there ends the test run at once: the walk that needs
// it cannot go on.
template <class Control = QWidget>
Control* Ctl(const QObject* window, const char* name)
{
    Control* control = FindControl<Control>(window, name);
    if (!control)
        qFatal("%s has no control \"%s\" of that kind", window ? window->metaObject()->className() : "(none)", name);
    return control;
}

template <class Control = QWidget, class Window>
Control* Ctl(const std::unique_ptr<Window>& window, const char* name)
{
    return Ctl<Control>(window.get(), name);
}
