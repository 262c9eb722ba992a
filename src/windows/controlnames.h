#pragma once
#include <initializer_list>
#include <utility>

class QObject;

// Gives each control the name of its member as its object name, so a look at a shown
// window (the window tests, accessibility tools) finds the controls by the names the
// code uses.
void NameControls(std::initializer_list<std::pair<QObject*, const char*>> controls);
