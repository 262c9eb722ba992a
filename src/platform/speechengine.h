#pragma once
#include "platform/speech.h"

#include <functional>

class QTextToSpeech;
class QThread;
class SpeechWorker;

// Makes the engine; called on the speech thread, where the engine then lives. nullptr
// when there is none.
using SpeechEngineFactory = std::function<QTextToSpeech*()>;

// Speech engine, speechd's when it is there (it reaches espeak-ng through the
// speech-dispatcher daemon).
SpeechEngineFactory DefaultSpeechEngine();

// The speech service on a Qt TextToSpeech engine. The engine lives on a thread of its
// own, because creating it can start a daemon and list a thousand voices, and a daemon
// that hangs would hang any call into it. The user-interface thread only posts requests
// and gets answers as signals, each bounded by a time-out.
class EngineSpeechService final : public SpeechService {
    Q_OBJECT
public:
    struct Timeouts {
        int checkMs = 10000;    // engine and Mandarin voice found, or Unavailable
        int startMs = 3000;     // a reading that has not begun by then is over
        int longestMs = 30000;  // no reading lasts longer
        int shutdownMs = 1000;  // waited for the engine when the program ends
    };

    EngineSpeechService(SpeechEngineFactory factory, const Timeouts& timeouts, QObject* parent = nullptr);
    ~EngineSpeechService() override;

    State state() const override;
    QString reason() const override;
    void say(const QString& text) override;
    void stop() override;
    bool isSpeaking() const override;
    void setRate(double rate) override;

private:
    void setState(State state, const QString& reason);
    void onChecked(bool ready, const QString& reason);
    void onStarted(int id);
    void onEnded(int id);
    void endUtterance(int id);
    void finishLater(int id);

    Timeouts timeouts_;
    QThread* thread_;
    SpeechWorker* worker_;
    State state_ = State::Checking;
    QString reason_ = SpeechReason::kChecking;
    int utterance_ = 0;
    bool speaking_ = false;
    bool started_ = false;
};
