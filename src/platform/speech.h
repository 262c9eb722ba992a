#pragma once
#include <QLocale>
#include <QObject>
#include <QString>

// Reading questions out (听算). Behind an interface so tests put a recording service in
// its place. No call ever waits for the speech engine: saying, stopping and asking for
// the status return at once, and what the engine does later arrives as signals.
class SpeechService : public QObject {
    Q_OBJECT
public:
    enum class State {
        Checking,     // still finding out whether there is an engine and a Mandarin voice
        Ready,
        Unavailable,  // reason() says why
    };

    using QObject::QObject;

    virtual State state() const = 0;
    // Why questions cannot be read out, in Chinese for the option's tooltip; empty when Ready.
    virtual QString reason() const = 0;
    bool isReady() const { return state() == State::Ready; }

    // Starts reading `text`, cutting off whatever was being read. When the service is not
    // ready nothing is said and finished() follows at once, from the event loop.
    virtual void say(const QString& text) = 0;
    // Cuts the reading off; finished() follows when something was being read.
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;
    // From −1 (slowest) through 0 (the voice's own pace) to 1 (fastest).
    virtual void setRate(double rate) = 0;

signals:
    void stateChanged();
    // The text last given to say() is over: read to the end, cut off, or failed.
    void finished();
};

// The service in use. Until the program installs the engine's, one that is Unavailable.
SpeechService& speech();
// Installs `service` (not owned); nullptr puts the unavailable one back.
void setSpeech(SpeechService* service);
// The service that reads through Qt TextToSpeech (created on first use, owned by the
// application object, which must exist). It starts checking the engine at once.
SpeechService& EngineSpeech();

// How well a voice suits reading Chinese maths aloud; 0 means not at all. Mandarin over
// other Chinese, and espeak-ng's Mandarin that reads Latin letters as pinyin over the one
// that spells them in English (which reads many characters as English words).
int MandarinVoiceScore(const QString& voiceName, const QLocale& voiceLocale);

// The Chinese reasons shown when questions cannot be read out.
namespace SpeechReason {
inline const QString kChecking = QStringLiteral("正在检查朗读功能，请稍候……");
inline const QString kOff = QStringLiteral("朗读功能没有启用。");
inline const QString kNoEngine =
    QStringLiteral("没有找到朗读引擎，无法朗读题目。请安装 speech-dispatcher 和 espeak-ng。");
inline const QString kEngineFailed =
    QStringLiteral("朗读服务没有启动，无法朗读题目。请检查 speech-dispatcher 是否可用。");
inline const QString kNoMandarin = QStringLiteral("没有找到普通话语音，无法朗读题目。请安装 espeak-ng。");
inline const QString kNoAnswer = QStringLiteral("朗读引擎没有响应，无法朗读题目。");
} // namespace SpeechReason
