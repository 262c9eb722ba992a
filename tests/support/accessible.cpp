/*
 * Scans a window's visible widgets and reports each one a screen reader could not announce in
 * Chinese. Candidates are controls the user operates, as judged by WorkedWith, plus labels that
 * show a pixmap. Name and description are read through QAccessible. A picture needs only a Chinese
 * name, while a worked control also needs a Chinese description.
 */
#include "support/accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QWidget>

namespace {

// Only the basic CJK block counts, so a name made solely of characters outside it fails.
bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// A control in its own right, not a part of another (a list's header, a drop-down's box).
bool WorkedWith(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QHeaderView*>(w))
        return false;
    // Children of a combo box, spin box or item view are parts of that control, not controls of
    // their own. So are grandchildren of an item view, which covers widgets in its viewport.
    if (parent && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QAbstractItemView*>(parent)
                   || qobject_cast<const QAbstractItemView*>(parent->parentWidget())))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QProgressBar*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

QStringList UnannouncedControls(QWidget* window)
{
    QStringList problems;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden or zero-size widgets cannot be reached, so they are skipped.
        if (!w->isVisible() || w->size().isEmpty())
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        const bool picture = label && !label->pixmap().isNull();
        const bool worked = WorkedWith(w);
        if (!worked && !picture)
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface ? iface->text(QAccessible::Name) : QString();
        const QString description = iface ? iface->text(QAccessible::Description) : QString();
        // The report names the widget by objectName, or by its class name when that is empty.
        const QString who = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // A missing name is reported alone; the description is checked only once the name passes.
        if (!HasChinese(name))
            problems << QStringLiteral("%1: accessible name “%2”").arg(who, name);
        else if (worked && !HasChinese(description))
            problems << QStringLiteral("%1: no accessible description").arg(who);
    }
    return problems;
}
