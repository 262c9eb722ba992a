#include "platform/speech.h"
#include "platform/speechengine.h"
#include "support/recordingspeech.h"
#include "text/spokenmaths.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextToSpeech>
#include <QtTest>

#include <memory>

// Under AddressSanitizer: whole stacks for every allocation, so a leak inside the
// speech-dispatcher client library is told apart from ours (tools/lsan.supp) even where
// it passes through C library code built without frame pointers.
#if defined(__SANITIZE_ADDRESS__)
#define ZENTARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTARO_ASAN 1
#endif
#endif
#ifdef ZENTARO_ASAN
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

namespace {

// However long the engine takes, a call from the user-interface thread comes back within
// a blink; this bound only tells a hang from a return.
constexpr qint64 kNoHangMs = 1000;

// espeak-ng's Mandarin that reads Latin letters as pinyin: the plain "cmn" voice hands
// many characters on as pinyin text and then spells that in English.
const QString kEspeakMandarin = QStringLiteral("cmn-latn-pinyin");

bool hasChinese(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

} // namespace

class SpeechTest : public QObject {
    Q_OBJECT
private slots:
    void mandarinVoiceScore_data();
    void mandarinVoiceScore();
    void bestVoiceOfEspeak();
    void offUntilInstalled();
    void recordingServiceRecords();
    void stuckEngineNeverBlocks();
    void noEngineIsUnavailable();
    void missingDaemonDoesNotBlock();
    void liveEngineReadsMandarin();
    void espeakRendersMandarinWav();
    void espeakReadsEveryWordAsMandarin();
};

void SpeechTest::mandarinVoiceScore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("usable");
    const QLocale c = QLocale::c();
    QTest::addRow("espeak_mandarin_pinyin") << "Chinese (Mandarin, latin as Pinyin)" << c << true;
    QTest::addRow("espeak_mandarin_english") << "Chinese (Mandarin, latin as English)" << c << true;
    QTest::addRow("espeak_cantonese") << "Chinese (Cantonese)" << c << false;
    QTest::addRow("espeak_jyutping") << "Chinese (Cantonese, latin as Jyutping)" << c << false;
    QTest::addRow("english") << "English (America)" << c << false;
    QTest::addRow("named_voice_in_china") << "Tian-Tian" << QLocale(QLocale::Chinese, QLocale::China) << true;
    QTest::addRow("named_voice_in_taiwan") << "Mei-Jia" << QLocale(QLocale::Chinese, QLocale::Taiwan) << true;
    QTest::addRow("named_voice_in_hong_kong") << "Sin-ji" << QLocale(QLocale::Chinese, QLocale::HongKong) << false;
    QTest::addRow("cantonese_locale") << "yue" << QLocale(QLocale::Cantonese, QLocale::HongKong) << false;
}

void SpeechTest::mandarinVoiceScore()
{
    QFETCH(QString, name);
    QFETCH(QLocale, locale);
    QFETCH(bool, usable);
    QCOMPARE(MandarinVoiceScore(name, locale) > 0, usable);
}

// Of the voices speech-dispatcher lists for espeak-ng (all with an unknown locale), the
// Mandarin one reading Latin as pinyin, in its plain variant; a voice of another engine
// that says it is Mandarin Chinese beats it.
void SpeechTest::bestVoiceOfEspeak()
{
    const QLocale c = QLocale::c();
    const auto best = [](const QList<std::pair<QString, QLocale>>& voices) {
        QString name;
        int score = 0;
        for (const auto& [voice, locale] : voices) {
            if (MandarinVoiceScore(voice, locale) > score) {
                score = MandarinVoiceScore(voice, locale);
                name = voice;
            }
        }
        return name;
    };
    const QList<std::pair<QString, QLocale>> espeak{
        {QStringLiteral("Chinese (Cantonese)"), c},
        {QStringLiteral("Chinese (Mandarin, latin as English)"), c},
        {QStringLiteral("Chinese (Mandarin, latin as English)+Adam"), c},
        {QStringLiteral("Chinese (Mandarin, latin as Pinyin)+Adam"), c},
        {QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), c},
        {QStringLiteral("English (Great Britain)"), c},
    };
    QCOMPARE(best(espeak), QStringLiteral("Chinese (Mandarin, latin as Pinyin)"));
    auto withOther = espeak;
    withOther.append({QStringLiteral("Tian-Tian"), QLocale(QLocale::Chinese, QLocale::China)});
    QCOMPARE(best(withOther), QStringLiteral("Tian-Tian"));
}

void SpeechTest::offUntilInstalled()
{
    SpeechService& off = speech();
    QCOMPARE(off.state(), SpeechService::State::Unavailable);
    QVERIFY(hasChinese(off.reason()));
    QSignalSpy finished(&off, &SpeechService::finished);
    off.say(QStringLiteral("一加一等于几"));
    QCOMPARE(finished.count(), 0);  // never from inside say()
    QVERIFY(finished.wait(1000));
    QVERIFY(!off.isSpeaking());
}

void SpeechTest::recordingServiceRecords()
{
    {
        RecordingSpeech recording;
        QCOMPARE(&speech(), &recording);
        QSignalSpy finished(&recording, &SpeechService::finished);
        speech().setRate(-0.4);
        speech().say(QStringLiteral("一加一等于几"));
        QVERIFY(speech().isSpeaking());
        recording.finishReading();
        QCOMPARE(finished.count(), 1);
        speech().say(QStringLiteral("二加二等于几"));
        speech().stop();
        QVERIFY(!speech().isSpeaking());
        QVERIFY(finished.wait(1000));
        QCOMPARE(recording.said(), (QStringList{QStringLiteral("一加一等于几"), QStringLiteral("二加二等于几")}));
        QCOMPARE(recording.rate(), -0.4);

        recording.setUnavailable(SpeechReason::kNoMandarin);
        speech().say(QStringLiteral("三加三等于几"));
        QVERIFY(finished.wait(1000));
        QCOMPARE(recording.said().size(), 2);
    }
    QCOMPARE(speech().state(), SpeechService::State::Unavailable);
}

// An engine whose creation never comes back (a daemon that hangs on its socket): the
// service says so after its time-out, readings end at once, and the program can end.
void SpeechTest::stuckEngineNeverBlocks()
{
    auto gate = std::make_shared<QSemaphore>();
    EngineSpeechService::Timeouts timeouts;
    timeouts.checkMs = 300;
    timeouts.startMs = 100;
    timeouts.longestMs = 500;
    timeouts.shutdownMs = 100;

    QElapsedTimer clock;
    clock.start();
    auto service = std::make_unique<EngineSpeechService>(
        [gate]() -> QTextToSpeech* {
            gate->tryAcquire(1, 60000);
            return nullptr;
        },
        timeouts);
    QCOMPARE(service->state(), SpeechService::State::Checking);
    QCOMPARE(service->reason(), SpeechReason::kChecking);
    QSignalSpy finished(service.get(), &SpeechService::finished);
    service->setRate(0.5);
    service->say(QStringLiteral("二十五加十七等于几"));
    service->stop();
    QVERIFY2(clock.elapsed() < kNoHangMs, "a call waited for the engine");

    QTRY_COMPARE_WITH_TIMEOUT(service->state(), SpeechService::State::Unavailable, 5000);
    QCOMPARE(service->reason(), SpeechReason::kNoAnswer);
    QVERIFY(finished.count() >= 1 || finished.wait(1000));
    finished.clear();
    service->say(QStringLiteral("一加一等于几"));
    QVERIFY(!service->isSpeaking());
    QVERIFY(finished.wait(1000));

    clock.restart();
    service.reset();
    QVERIFY2(clock.elapsed() < kNoHangMs, "ending the program waited for the engine");
    gate->release();  // lets the left-behind thread run out
}

void SpeechTest::noEngineIsUnavailable()
{
    EngineSpeechService service([]() -> QTextToSpeech* { return nullptr; }, {});
    QTRY_COMPARE_WITH_TIMEOUT(service.state(), SpeechService::State::Unavailable, 5000);
    QCOMPARE(service.reason(), SpeechReason::kNoEngine);
}

// No speech-dispatcher to be reached (as under CI or a session without one): the real
// engine fails quickly and the option says why, without a call ever waiting.
void SpeechTest::missingDaemonDoesNotBlock()
{
    QTemporaryDir dir;
    qputenv("SPEECHD_ADDRESS", ("unix_socket:" + dir.filePath(QStringLiteral("none.sock"))).toLocal8Bit());
    QElapsedTimer clock;
    clock.start();
    EngineSpeechService service(DefaultSpeechEngine(), {});
    QSignalSpy finished(&service, &SpeechService::finished);
    service.say(QStringLiteral("二十五加十七等于几"));
    QVERIFY2(clock.elapsed() < kNoHangMs, "a call waited for the engine");

    QTRY_COMPARE_WITH_TIMEOUT(service.state(), SpeechService::State::Unavailable, 15000);
    const QStringList known{SpeechReason::kNoEngine, SpeechReason::kEngineFailed, SpeechReason::kNoMandarin,
                            SpeechReason::kNoAnswer};
    QVERIFY2(known.contains(service.reason()), qPrintable(service.reason()));
    if (QTextToSpeech::availableEngines() == QStringList{QStringLiteral("speechd")})
        QCOMPARE(service.reason(), SpeechReason::kEngineFailed);
    QVERIFY(finished.count() >= 1 || finished.wait(1000));
    qunsetenv("SPEECHD_ADDRESS");
}

// With a working speech-dispatcher: finds the Mandarin voice and reads without waiting.
// Starts (or reaches) the user's daemon, so it runs only when asked for.
void SpeechTest::liveEngineReadsMandarin()
{
    if (qEnvironmentVariableIsEmpty("ZENTARO_SPEECH_LIVE"))
        QSKIP("set ZENTARO_SPEECH_LIVE=1 to read through the real speech-dispatcher");
    EngineSpeechService::Timeouts timeouts;
    timeouts.longestMs = 10000;
    EngineSpeechService service(DefaultSpeechEngine(), timeouts);
    QTRY_VERIFY_WITH_TIMEOUT(service.state() != SpeechService::State::Checking, 15000);
    QCOMPARE(service.reason(), QString());
    QSignalSpy finished(&service, &SpeechService::finished);
    QElapsedTimer clock;
    clock.start();
    service.say(QStringLiteral("二十五加十七等于几"));
    QVERIFY(clock.elapsed() < kNoHangMs);
    QVERIFY(service.isSpeaking());
    QVERIFY(finished.wait(15000));
}

void SpeechTest::espeakRendersMandarinWav()
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
    if (espeak.isEmpty() || soxi.isEmpty())
        QSKIP("espeak-ng or sox is not installed (tools/install-deps.sh installs both)");
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("question.wav"));
    const QString sentence = SpeakArithmetic(QStringLiteral("25＋17＝")).speech;
    QProcess render;
    render.start(espeak, {QStringLiteral("-v"), kEspeakMandarin, QStringLiteral("-w"), wav, sentence});
    QVERIFY(render.waitForFinished(30000));
    QCOMPARE(render.exitCode(), 0);
    QVERIFY(QFileInfo(wav).size() > 44);  // more than a bare header

    QProcess measure;
    measure.start(soxi, {QStringLiteral("-D"), wav});
    QVERIFY(measure.waitForFinished(30000));
    QCOMPARE(measure.exitCode(), 0);
    bool ok = false;
    const double seconds = measure.readAllStandardOutput().trimmed().toDouble(&ok);
    QVERIFY(ok);
    // Nine syllables: well over a second, well under ten.
    QVERIFY2(seconds > 1.0 && seconds < 10.0, qPrintable(QString::number(seconds)));
}

// Every word the reader can produce is Mandarin to the voice: espeak-ng marks a switch
// to another language's rules with "(en)" and the like in its phoneme output.
void SpeechTest::espeakReadsEveryWordAsMandarin()
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (espeak.isEmpty())
        QSKIP("espeak-ng is not installed (tools/install-deps.sh installs it)");
    const QStringList questions{
        QStringLiteral("25＋17＝"), QStringLiteral("100－37＝"), QStringLiteral("8×（2＋3）＝"),
        QStringLiteral("[（2＋3）×4－5]÷3＝"), QStringLiteral("{（1＋2）×3－4}"), QStringLiteral("3.05"),
        QStringLiteral("10000＋2000＝"), QStringLiteral("2x＋3＝11"), QStringLiteral("x²＋y³＋z^4"),
        QStringLiteral("2又3/4"), QStringLiteral("17÷5＝（）……（）"), QStringLiteral("3＋2○6"),
        QStringLiteral("50%＋5‰"), QStringLiteral("2∶3"), QStringLiteral("√9＝"), QStringLiteral("－3＋（＋2）"),
        QStringLiteral("x≥3，y≤2，a≠b，π≈3.14"), QStringLiteral("2元5角＝（）角"),
        QStringLiteral("2cm＋3mm＋4dm＋5km＋6kg＋7ml＋8min"), QStringLiteral("30°"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("100000001"),
        QString(kUnreadableSpeech)};
    QStringList sentences;
    for (const QString& question : questions)
        sentences << SpeakArithmetic(question).speech;
    QProcess phonemes;
    phonemes.start(espeak, {QStringLiteral("-v"), kEspeakMandarin, QStringLiteral("-q"), QStringLiteral("-x"),
                            sentences.join(u'。')});
    QVERIFY(phonemes.waitForFinished(30000));
    QCOMPARE(phonemes.exitCode(), 0);
    const QString out = QString::fromUtf8(phonemes.readAllStandardOutput());
    QVERIFY(!out.trimmed().isEmpty());
    QVERIFY2(!out.contains(u'('), qPrintable(sentences.join(u'\n') + u'\n' + out));
}

QTEST_GUILESS_MAIN(SpeechTest)
#include "speech_test.moc"
