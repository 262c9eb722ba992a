#pragma once
#include <functional>

class QObject;
class QWidget;

// Runs `then` on the turn of the event loop after `window` was painted for the first time,
// that is once its picture has gone to the screen; not at all if `context` is gone by then.
// Work that the first screen does not need waits here, so that the screen appears sooner.
void AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> then);

// For timing the start-up from outside (tools/startup_time.sh): when the environment
// holds ZENTARO_STARTUP_STAMP, one line "painted <seconds since the epoch, microseconds>
// <peak resident memory so far, kB>" goes to standard error after the window's first
// paint. Without it nothing happens.
void StampFirstPaint(QWidget* window);

// With ZENTARO_STARTUP_STAMP set, one line "phase <name> <seconds since the epoch,
// microseconds>" on standard error, so the timing script can tell where start-up goes
// (main entered, application object made, start screen built, all windows made).
void StampStartupPhase(const char* name);
