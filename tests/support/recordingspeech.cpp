/*
 * Implements the test speech service. say() records text and starts a reading only while Ready.
 * finishReading() and stop() end the reading. finishLater() delivers finished() through the event
 * loop and drops it if a later say() has begun by then.
 */
#include "support/recordingspeech.h"

#include <QTimer>

RecordingSpeech::RecordingSpeech()
{
    setSpeech(this);
}

RecordingSpeech::~RecordingSpeech()
{
    if (&speech() == this)
        setSpeech(nullptr);
}

void RecordingSpeech::say(const QString& text)
{
    // Counted even when the say() is refused, so any finishLater() still pending from an earlier
    // reading sees a newer count and emits nothing.
    ++reading_;
    if (state_ != State::Ready) {
        finishLater();
        return;
    }
    said_.append(text);
    speaking_ = true;
}

void RecordingSpeech::stop()
{
    ++stops_;
    if (speaking_) {
        speaking_ = false;
        finishLater();
    }
}

void RecordingSpeech::setUnavailable(const QString& reason)
{
    state_ = State::Unavailable;
    reason_ = reason;
    speaking_ = false;
    emit stateChanged();
}

void RecordingSpeech::setReady()
{
    state_ = State::Ready;
    reason_.clear();
    emit stateChanged();
}

void RecordingSpeech::finishReading()
{
    if (!speaking_)
        return;
    speaking_ = false;
    emit finished();
}

// As the engine's service does: from the event loop, and only while no newer reading began.
void RecordingSpeech::finishLater()
{
    const int reading = reading_;
    QTimer::singleShot(0, this, [this, reading] {
        if (reading == reading_)
            emit finished();
    });
}
