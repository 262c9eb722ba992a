#pragma once
#include <QStringList>

class QWidget;

// The visible controls of `window` a screen reader could not announce: with no name, a
// name without a Chinese character, or (for what the pupil or teacher works with: buttons,
// boxes, lists, the time gauge) no description. One line each, naming the control.
QStringList UnannouncedControls(QWidget* window);
