#include "platform/keyboard.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

bool PressFocusedButtonOnEnter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return false;  // Alt+Enter and the like keep their own meaning
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    if (!button->isEnabled() || !button->isVisible())
        return false;
    // A key held down presses the button once.
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
