#pragma once
#include <QtGlobal>

// A monotonic time source in milliseconds. The test room reads real time from it; tests
// put a hand-driven one in its place.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual qint64 nowMs() const = 0;
};

// Real time (steady, never set back).
const MonotonicClock& SteadyClock();

// Time that moves only when told to.
class ManualClock final : public MonotonicClock {
public:
    qint64 nowMs() const override { return now_; }
    void advance(qint64 ms) { now_ += ms; }

private:
    qint64 now_ = 0;
};

// Keeps a tick count in step with time. A timer callback is one tick; when callbacks
// arrive late (a busy event loop, a message box) the ticks the clock says have passed
// are made up at the next callback, so a count of ticks never falls behind real time.
class TickPacer {
public:
    TickPacer(const MonotonicClock* clock, int tickMs);
    void setClock(const MonotonicClock* clock);
    // Starts counting from now.
    void restart();
    // Called once per timer callback: the number of ticks to apply now, at least 1.
    int ticksDue();

private:
    const MonotonicClock* clock_;
    int tickMs_;
    qint64 startMs_ = 0;
    qint64 ticksApplied_ = 0;
};
