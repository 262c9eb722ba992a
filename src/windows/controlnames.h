#pragma once
#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

// Gives each control the name of its member as its object name, so a look at a shown
// window (the window tests, accessibility tools) finds the controls by the names the
// code uses.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);

// The control of `window` that bears `name` (a window's controls are its own: nothing
// outside reaches them but by name, the way the window tests and accessibility tools look
// at a shown window). Null when there is no control of that name and kind.
template <class Control = QObject>
Control* FindControl(const QObject* window, const char* name)
{
    return window ? window->findChild<Control*>(QString::fromLatin1(name)) : nullptr;
}
