#pragma once
#include "platform/speech.h"

#include <QStringList>

// A speech service for tests: records what it is asked to say and reads nothing aloud.
// A reading lasts until the test ends it (finishReading, which emits finished() at once)
// or stop() cuts it off. Like the engine's service, stop() and a say() while not Ready
// emit finished() from the event loop. Installs itself while alive.
class RecordingSpeech final : public SpeechService {
    Q_OBJECT
public:
    RecordingSpeech();
    ~RecordingSpeech() override;

    State state() const override { return state_; }
    QString reason() const override { return reason_; }
    void say(const QString& text) override;
    void stop() override;
    bool isSpeaking() const override { return speaking_; }
    void setRate(double rate) override { rate_ = rate; }

    // Makes the service Unavailable (with `reason`) or Ready again.
    void setUnavailable(const QString& reason);
    void setReady();
    // The reading in progress comes to its end; finished() is emitted.
    void finishReading();

    const QStringList& said() const { return said_; }
    int stops() const { return stops_; }
    double rate() const { return rate_; }

private:
    void finishLater();

    State state_ = State::Ready;
    QString reason_;
    QStringList said_;
    bool speaking_ = false;
    int stops_ = 0;
    int reading_ = 0;
    double rate_ = 0.0;
};
