#pragma once

class QEvent;
class QObject;

// Enter or keypad Enter pressed on a push button or tool button that has the keyboard
// focus presses it, on every window (by itself the toolkit presses only a dialog's default
// buttons on Enter, and every other button only on Space). True when the key was used so;
// the application then delivers it no further.
bool PressFocusedButtonOnEnter(QObject* receiver, QEvent* event);
