/*
 * Provides the process-wide reading service in two forms: a fallback that is always Unavailable,
 * and an engine service whose QTextToSpeech lives inside SpeechWorker on a thread of its own.
 * EngineSpeechService posts queued calls (check, say, stop, setRate) to the worker and gets
 * checked, started and ended back as signals. Each reading carries an id one higher than the last,
 * so a late signal about an earlier reading is ignored. Timers bound the check, the start of a
 * reading and its length. speech() hands out whatever setSpeech installed, or else the fallback.
 */
#include "platform/speech.h"
#include "platform/speechengine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVoice>

namespace {

class UnavailableSpeech final : public SpeechService {
public:
    State state() const override { return State::Unavailable; }
    QString reason() const override { return SpeechReason::kOff; }
    void say(const QString&) override
    {
        // Deferred to the event loop so that finished() never arrives before say() has returned to
        // its caller.
        QTimer::singleShot(0, this, [this] { emit finished(); });
    }
    void stop() override {}
    bool isSpeaking() const override { return false; }
    void setRate(double) override {}
};

// Set by setSpeech and not owned; null means speech() falls back to the Unavailable service.
SpeechService* installed = nullptr;

// Speech threads whose engine did not come back when their service went. Kept to the
// very end of the process, never destroyed.
QList<QThread*>& abandonedThreads()
{
    // Allocated and never deleted, so the list is not destroyed at exit while threads that may
    // still run are listed in it.
    static auto* threads = new QList<QThread*>;
    return *threads;
}

} // namespace

// Lives on the speech thread: everything that talks to the engine (which may connect to
// a daemon, start it, list a thousand voices or hang) happens here.
class SpeechWorker : public QObject {
    Q_OBJECT
public:
    // Built on the user-interface thread; the factory is only called later in check(), after
    // moveToThread, so the engine is created on the speech thread.
    explicit SpeechWorker(SpeechEngineFactory factory)
        : factory_(std::move(factory))
    {
    }

public slots:
    // Runs once, queued by the service's constructor. The stateChanged connection is made only
    // after every test has passed, so an engine that failed never reports started or ended.
    void check()
    {
        QTextToSpeech* engine = factory_ ? factory_() : nullptr;
        if (!engine) {
            emit checked(false, SpeechReason::kNoEngine);
            return;
        }
        // Kept as engine_ even when it failed: say() then sees the Error state and ends the
        // reading at once. Parented to the worker, it is deleted along with it.
        engine->setParent(this);
        engine_ = engine;
        if (engine->state() == QTextToSpeech::Error) {
            emit checked(false, SpeechReason::kEngineFailed);
            return;
        }
        if (!chooseMandarin()) {
            emit checked(false, SpeechReason::kNoMandarin);
            return;
        }
        // rate_ starts at 0, the voice's own pace, unless setRate has already run on this thread.
        engine->setRate(rate_);
        connect(engine, &QTextToSpeech::stateChanged, this, &SpeechWorker::engineStateChanged);
        emit checked(true, QString());
    }

    // id is the service's utterance number; current_ tags every started or ended signal this
    // reading causes.
    void say(int id, const QString& text)
    {
        if (!engine_ || engine_->state() == QTextToSpeech::Error) {
            emit ended(id);
            return;
        }
        // The end of the reading cut off here must not count as the end of the new one.
        sawSpeaking_ = false;
        if (engine_->state() == QTextToSpeech::Speaking)
            engine_->stop();
        current_ = id;
        engine_->say(text);
    }

    void stop()
    {
        if (engine_ && engine_->state() == QTextToSpeech::Speaking)
            engine_->stop();
    }

    void setRate(double rate)
    {
        rate_ = rate;
        if (engine_)
            engine_->setRate(rate);
    }

signals:
    void checked(bool ready, const QString& reason);
    void started(int id);
    void ended(int id);

private:
    // Ready counts as an end only after Speaking was seen for this reading, so a Ready before the
    // reading begins is ignored. Error always ends it.
    void engineStateChanged(QTextToSpeech::State state)
    {
        if (state == QTextToSpeech::Speaking) {
            sawSpeaking_ = true;
            emit started(current_);
        } else if (state == QTextToSpeech::Error || (sawSpeaking_ && state == QTextToSpeech::Ready)) {
            sawSpeaking_ = false;
            emit ended(current_);
        }
    }

    // Gathers the voices of the engine's current locale plus those of every Chinese locale,
    // switching locale to list each. It keeps the first voice with the strictly highest
    // MandarinVoiceScore, so a score of 0 is never chosen and ties keep the earlier voice. The
    // engine is left on the last Chinese locale listed unless the winner's own locale is available
    // and differs.
    bool chooseMandarin()
    {
        QList<QVoice> voices = engine_->availableVoices();
        const QList<QLocale> locales = engine_->availableLocales();
        for (const QLocale& locale : locales) {
            if (locale.language() != QLocale::Chinese)
                continue;
            engine_->setLocale(locale);
            voices += engine_->availableVoices();
        }
        const QVoice* best = nullptr;
        int bestScore = 0;
        for (const QVoice& voice : voices) {
            const int score = MandarinVoiceScore(voice.name(), voice.locale());
            if (score > bestScore) {
                // Points into voices, which is not modified again before best is used below.
                best = &voice;
                bestScore = score;
            }
        }
        if (!best)
            return false;
        if (best->locale() != engine_->locale() && locales.contains(best->locale()))
            engine_->setLocale(best->locale());
        engine_->setVoice(*best);
        return true;
    }

    SpeechEngineFactory factory_;
    QPointer<QTextToSpeech> engine_;
    double rate_ = 0.0;
    int current_ = 0;
    bool sawSpeaking_ = false;
};

// The worker has no parent, so it can be moved to the thread. It is deleted through deleteLater
// once the thread finishes. The check and the time-out start together: if 10000 ms pass first, the
// state becomes Unavailable with kNoAnswer.
EngineSpeechService::EngineSpeechService(SpeechEngineFactory factory, const Timeouts& timeouts,
                                         QObject* parent)
    : SpeechService(parent)
    , timeouts_(timeouts)
    , thread_(new QThread)
    , worker_(new SpeechWorker(std::move(factory)))
{
    thread_->setObjectName(QStringLiteral("speech"));
    worker_->moveToThread(thread_);
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &SpeechWorker::checked, this, &EngineSpeechService::onChecked);
    connect(worker_, &SpeechWorker::started, this, &EngineSpeechService::onStarted);
    connect(worker_, &SpeechWorker::ended, this, &EngineSpeechService::onEnded);
    thread_->start();
    QMetaObject::invokeMethod(worker_, &SpeechWorker::check, Qt::QueuedConnection);
    QTimer::singleShot(timeouts_.checkMs, this, [this] {
        if (state_ == State::Checking)
            setState(State::Unavailable, SpeechReason::kNoAnswer);
    });
}

// Disconnecting first keeps queued answers from reaching this object while it is being destroyed.
// stop is queued before quit, so the worker runs it before its thread's loop ends.
EngineSpeechService::~EngineSpeechService()
{
    disconnect(worker_, nullptr, this, nullptr);
    QMetaObject::invokeMethod(worker_, &SpeechWorker::stop, Qt::QueuedConnection);
    thread_->quit();
    if (thread_->wait(timeouts_.shutdownMs)) {
        delete thread_;
        return;
    }
    // The engine is stuck in a call that does not come back (a daemon that hangs). The
    // program must not hang with it: the thread is left to run out or to end with the
    // process (deleting a running thread would abort it); its worker goes with it.
    abandonedThreads().append(thread_);
}

SpeechService::State EngineSpeechService::state() const
{
    return state_;
}

QString EngineSpeechService::reason() const
{
    return reason_;
}

// Emits stateChanged only when the state or the reason actually changes.
void EngineSpeechService::setState(State state, const QString& reason)
{
    if (state_ == state && reason_ == reason)
        return;
    state_ = state;
    reason_ = reason;
    emit stateChanged();
}

void EngineSpeechService::onChecked(bool ready, const QString& reason)
{
    // A check that answers after its time-out still counts: the option becomes usable.
    setState(ready ? State::Ready : State::Unavailable, ready ? QString() : reason);
}

// Every call takes a new id, even one that says nothing. A not-ready service or empty text still
// gets a finished(), sent from the event loop.
void EngineSpeechService::say(const QString& text)
{
    const int id = ++utterance_;
    if (state_ != State::Ready || text.isEmpty()) {
        speaking_ = false;
        finishLater(id);
        return;
    }
    speaking_ = true;
    started_ = false;
    QMetaObject::invokeMethod(worker_, "say", Qt::QueuedConnection, Q_ARG(int, id), Q_ARG(QString, text));
    // However the engine behaves, the reading is over in bounded time.
    QTimer::singleShot(timeouts_.startMs, this, [this, id] {
        if (id == utterance_ && speaking_ && !started_)
            endUtterance(id);
    });
    QTimer::singleShot(timeouts_.longestMs, this, [this, id] {
        if (id == utterance_ && speaking_)
            endUtterance(id);
    });
}

// Does nothing when nothing is being read, so no extra finished() follows.
void EngineSpeechService::stop()
{
    if (!speaking_)
        return;
    speaking_ = false;
    QMetaObject::invokeMethod(worker_, &SpeechWorker::stop, Qt::QueuedConnection);
    finishLater(utterance_);
}

bool EngineSpeechService::isSpeaking() const
{
    return speaking_;
}

void EngineSpeechService::setRate(double rate)
{
    // Clamped to the engine's range: 1.5 becomes 1.0, and −3 becomes −1.0.
    rate = qBound(-1.0, rate, 1.0);
    QMetaObject::invokeMethod(worker_, "setRate", Qt::QueuedConnection, Q_ARG(double, rate));
}

void EngineSpeechService::onStarted(int id)
{
    if (id == utterance_)
        started_ = true;
}

void EngineSpeechService::onEnded(int id)
{
    if (id == utterance_ && speaking_)
        endUtterance(id);
}

// Also stops the engine, so a reading ended by a time-out does not go on being heard.
void EngineSpeechService::endUtterance(int id)
{
    speaking_ = false;
    if (id == utterance_) {
        QMetaObject::invokeMethod(worker_, &SpeechWorker::stop, Qt::QueuedConnection);
        emit finished();
    }
}

// finished() from the event loop, and only while no newer reading has begun.
void EngineSpeechService::finishLater(int id)
{
    QTimer::singleShot(0, this, [this, id] {
        if (id == utterance_)
            emit finished();
    });
}

// Called on the speech thread by check(). With no engine it gives nullptr, and the service reports
// kNoEngine.
SpeechEngineFactory DefaultSpeechEngine()
{
    return [] () -> QTextToSpeech* {
        const QStringList engines = QTextToSpeech::availableEngines();
        if (engines.isEmpty())
            return nullptr;
        const QString engine = engines.contains(QStringLiteral("speechd")) ? QStringLiteral("speechd")
                                                                           : engines.first();
        return new QTextToSpeech(engine);
    };
}

// For example, locale zh_CN scores 30; with "pinyin" in the name it scores 35, and 34 if the name
// also has '+'. A zh_HK locale named "mandarin" scores 20. Any name containing "cantonese" scores
// 0.
int MandarinVoiceScore(const QString& voiceName, const QLocale& voiceLocale)
{
    const QString name = voiceName.toLower();
    if (name.contains(u"cantonese") || name.contains(u"jyutping"))
        return 0;
    int score = 0;
    if (voiceLocale.language() == QLocale::Chinese && voiceLocale.territory() != QLocale::HongKong
        && voiceLocale.territory() != QLocale::Macao)
        score = 30;
    if (name.contains(u"mandarin"))
        score = std::max(score, 20);
    if (name.contains(u"chinese"))
        score = std::max(score, 10);
    // Only voices already counted as Chinese get the pinyin bonus or the '+' penalty, so those can
    // never lift a score above 0.
    if (score == 0)
        return 0;
    if (name.contains(u"pinyin"))
        score += 5;
    if (name.contains(u'+'))
        score -= 1;  // espeak-ng's variants of a voice: the plain one first
    return score;
}

// The QPointer empties if the application object deletes the service, and the next call then
// creates a new one with the default timeouts.
SpeechService& EngineSpeech()
{
    static QPointer<EngineSpeechService> service;
    if (!service)
        service = new EngineSpeechService(DefaultSpeechEngine(), {}, QCoreApplication::instance());
    return *service;
}

SpeechService& speech()
{
    static UnavailableSpeech unavailable;
    return installed ? *installed : unavailable;
}

void setSpeech(SpeechService* service)
{
    installed = service;
}

#include "speech.moc"
