/*
 * Runs a piece of work once a window has received its first paint event, and writes startup
 * timestamps to standard error when ZENTARO_STARTUP_STAMP is set. A watcher object filters the
 * window's events. At the first paint it queues the work on the context object's thread with a
 * zero timer, so the work runs after the paint has been handled.
 */
#include "app/firstpaint.h"

#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class FirstPaintWatcher final : public QObject {
public:
    // Parented to the window, so a window that is never painted takes the watcher with it.
    FirstPaintWatcher(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(window)
        , context_(context)
        , then_(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // A context already destroyed drops the work; the filter returns false so the paint
            // itself goes on.
            if (context_)
                QTimer::singleShot(0, context_.data(), std::move(then_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> context_;
    std::function<void()> then_;
};

// The process's resident-set high-water mark in kB (Linux), 0 where unknown.
long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Wall-clock time, which the timing script can read as well (bash's EPOCHREALTIME), and
// the peak memory so far: work queued behind the first paint must not count.
void PrintStamp()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "painted %lld.%06ld %ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
                 PeakResidentKb());
    std::fflush(stderr);
}

} // namespace

void StampStartupPhase(const char* name)
{
    if (qEnvironmentVariableIsEmpty("ZENTARO_STARTUP_STAMP"))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "phase %s %lld.%06ld\n", name, static_cast<long long>(now.tv_sec), now.tv_nsec / 1000);
    std::fflush(stderr);
}

void AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> then)
{
    if (window && context)
        new FirstPaintWatcher(window, context, std::move(then));
}

void StampFirstPaint(QWidget* window)
{
    if (window && !qEnvironmentVariableIsEmpty("ZENTARO_STARTUP_STAMP"))
        AfterFirstPaint(window, window, PrintStamp);
}
