/*
 * Runs a window modally. An installed runner takes over completely; otherwise a QDialog runs its
 * own exec loop, and any other widget is made application-modal and waited on until it hides.
 */
#include "platform/modal.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace {
ModalRunner& runner()
{
    static ModalRunner r;
    return r;
}
} // namespace

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

void ShowModal(QWidget* window)
{
    if (!window)
        return;
    if (runner()) {
        runner()(window);
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return;
    }
    // A plain widget: make it application-modal and wait until it is hidden.
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QEventLoop loop;
    // The guard turns null if the window is deleted while waiting, which ends the loop safely.
    while (guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (guard)
        guard->setWindowModality(Qt::NonModal);
}
