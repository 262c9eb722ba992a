/*
 * Keeps a timer callback's tick count level with real time; restart, also run by the constructor
 * and setClock, sets the zero that ticksDue counts from.
 */
#include "drill/pacer.h"

#include <QElapsedTimer>
#include <algorithm>

namespace {

class ElapsedClock final : public MonotonicClock {
public:
    ElapsedClock() { timer_.start(); }
    qint64 nowMs() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

} // namespace

const MonotonicClock& SteadyClock()
{
    static const ElapsedClock clock;
    return clock;
}

TickPacer::TickPacer(const MonotonicClock* clock, int tickMs)
    : clock_(clock)
    , tickMs_(tickMs)
{
    restart();
}

void TickPacer::setClock(const MonotonicClock* clock)
{
    clock_ = clock;
    restart();
}

void TickPacer::restart()
{
    startMs_ = clock_->nowMs();
    ticksApplied_ = 0;
}

int TickPacer::ticksDue()
{
    // With 100 ms ticks, 350 ms gone and 1 tick applied, this gives 2. An early callback still
    // gets 1, so the count can run ahead until the clock catches up.
    const qint64 passed = (clock_->nowMs() - startMs_) / tickMs_;
    const qint64 due = std::max<qint64>(1, passed - ticksApplied_);
    ticksApplied_ += due;
    return int(due);
}
