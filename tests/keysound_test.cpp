#include "app/coordinator.h"
#include "drill/timelimits.h"
#include "platform/keysound.h"
#include "platform/mp3decoder.h"
#include "platform/soundoutput.h"
#include "store/datapaths.h"
#include "support/controls.h"
#include "support/scriptedmessagebox.h"
#include "support/testdata.h"
#include "windows/usplash.h"
#include "windows/utest.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray KeySoundFile()
{
    return FileBytes(QStringLiteral(ZENTARO_DATA_DIR "/systxt/tip.mp3"));
}

// Made with: sox -n -r 48000 -c 2 -b 16 t.wav synth 0.25 sine 440 sine 660 gain -n -6;
// lame -m s -b 128 t.wav two_channels_48k.mp3 (12000 frames once the encoder's padding
// is taken off).
QByteArray TwoChannelFile()
{
    return FileBytes(QStringLiteral(ZENTARO_SOURCE_DIR "/tests/data/two_channels_48k.mp3"));
}

// Where clicks start in a recording (16-bit mono): the level rises above a quarter of
// the loudest peak after at least `quietMs` below a sixteenth of it. Milliseconds.
QList<int> ClickStarts(const QByteArray& pcm, int rate, int quietMs = 25)
{
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    int loudest = 0;
    for (qsizetype i = 0; i < count; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    QList<int> starts;
    if (loudest < 1000)
        return starts;  // silence
    const qsizetype quietNeeded = qsizetype(rate) * quietMs / 1000;
    qsizetype quietRun = quietNeeded;
    bool inClick = false;
    for (qsizetype i = 0; i < count; ++i) {
        const int level = std::abs(int(samples[i]));
        if (level * 16 < loudest) {
            if (++quietRun >= quietNeeded)
                inClick = false;
        } else {
            quietRun = 0;
        }
        if (!inClick && level * 4 >= loudest) {
            inClick = true;
            starts << int(i * 1000 / rate);
        }
    }
    return starts;
}

// Shared libraries of the media pipeline mapped into this process.
QStringList MediaPipelineLibraries()
{
    QStringList found;
    for (const QByteArray& line : FileBytes(QStringLiteral("/proc/self/maps")).split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if ((path.contains(QStringLiteral("libgst")) || path.contains(QStringLiteral("/plugins/multimedia/"))
             || path.contains(QStringLiteral("libavcodec")))
            && !found.contains(path))
            found << path;
    }
    return found;
}

// Shared libraries mapped into this process whose path contains `part`.
QStringList MappedLibraries(const QString& part)
{
    QStringList found;
    for (const QByteArray& line : FileBytes(QStringLiteral("/proc/self/maps")).split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (path.contains(part) && !found.contains(path))
            found << path;
    }
    return found;
}

// A PulseAudio server of the test's own with one null sink, whose monitor records what
// is played. The sink renders without rewinds, so the monitor hears every sound whole.
class PrivateSoundServer {
public:
    static constexpr int kRate = 44100;

    // Empty when it runs; otherwise why not.
    QString start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        recorder_ = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (daemon.isEmpty() || recorder_.isEmpty())
            return QStringLiteral("pulseaudio and parec are not installed (Debian: pulseaudio, pulseaudio-utils)");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        socket_ = dir_.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.path());
        env.insert(QStringLiteral("HOME"), dir_.path());
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // -n: none of the machine's configuration; runs as root too (CI), without a session.
        server_.start(daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                               QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                               QStringLiteral("--log-target=stderr"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                               QStringLiteral("-L"),
                               QStringLiteral("module-null-sink sink_name=keys norewinds=1 rate=44100")});
        if (!server_.waitForStarted(5000))
            return QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        for (int i = 0; i < 100 && !QFileInfo::exists(socket_); ++i) {
            if (server_.state() != QProcess::Running)
                break;
            QTest::qWait(50);
        }
        if (!QFileInfo::exists(socket_))
            return QStringLiteral("pulseaudio gave no socket: ") + QString::fromLocal8Bit(server_.readAll());
        return {};
    }

    ~PrivateSoundServer()
    {
        stopRecording();
        server_.terminate();
        if (!server_.waitForFinished(3000))
            server_.kill();
    }

    QString address() const { return QStringLiteral("unix:") + socket_; }

    bool startRecording()
    {
        recording_ = dir_.filePath(QStringLiteral("monitor.raw"));
        recorder_process_.setStandardOutputFile(recording_);
        recorder_process_.start(recorder_, {QStringLiteral("--server=") + address(),
                                            QStringLiteral("--device=keys.monitor"),
                                            QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                            QStringLiteral("--rate=%1").arg(kRate),
                                            QStringLiteral("--latency-msec=10")});
        if (!recorder_process_.waitForStarted(5000))
            return false;
        // Recording has begun once the silence comes in.
        for (int i = 0; i < 100 && QFileInfo(recording_).size() == 0; ++i)
            QTest::qWait(50);
        return QFileInfo(recording_).size() > 0;
    }

    QByteArray stopRecording()
    {
        if (recorder_process_.state() == QProcess::NotRunning)
            return {};
        recorder_process_.terminate();
        if (!recorder_process_.waitForFinished(3000))
            recorder_process_.kill();
        return FileBytes(recording_);
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QProcess recorder_process_;
    QString recorder_;
    QString socket_;
    QString recording_;
};

} // namespace

class KeySoundTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void decodes_data();
    void decodes();
    void longSoundIsCutAtTheLimit();
    void decoderCheck_data();
    void decoderCheck();
    // Before everyKeyTypedInTheRoomIsHeardOnce, which opens the sound output for good.
    void soundOutputOpenedAtTheFirstKey();
    void everyKeyTypedInTheRoomIsHeardOnce();

private:
    std::optional<PrivateSoundServer> server_;
    QString serverMissing_;
};

void KeySoundTest::initTestCase()
{
    // Before anything opens a sound output: the process's outputs go to this server.
    server_.emplace();
    serverMissing_ = server_->start();
    if (serverMissing_.isEmpty())
        qputenv("PULSE_SERVER", server_->address().toLocal8Bit());
}

void KeySoundTest::decodes_data()
{
    QTest::addColumn<QByteArray>("mp3");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<qint64>("minFrames");
    QTest::addColumn<qint64>("maxFrames");

    const QByteArray key = KeySoundFile();
    const QByteArray two = TwoChannelFile();
    // The key sound is a 35 ms click and 10 ms of quiet: 1984 frames at 44.1 kHz, without
    // the encoder's delay and padding, which the file's header tells.
    QTest::addRow("key sound") << key << 44100 << 1 << qint64(1984) << qint64(1984);
    QTest::addRow("two channels, 48 kHz") << two << 48000 << 2 << qint64(12000) << qint64(12000);
    QTest::addRow("first half only") << key.left(key.size() / 2) << 44100 << 1 << qint64(1) << qint64(1983);
    // The second copy's header is only a frame in the middle, so its padding stays.
    QTest::addRow("the file twice") << key + key << 44100 << 1 << qint64(2 * 1984) << qint64(2 * 3440);
    QTest::addRow("empty") << QByteArray() << 0 << 0 << qint64(0) << qint64(0);
    QTest::addRow("text") << QByteArray("[AppSet]\r\nAppName=Zentaro\r\n").repeated(40) << 0 << 0 << qint64(0)
                          << qint64(0);
    QTest::addRow("zero bytes") << QByteArray(4096, '\0') << 0 << 0 << qint64(0) << qint64(0);
    QTest::addRow("frame headers only") << QByteArray("\xFF\xFB\x90\x64", 4).repeated(500) << 0 << 0 << qint64(0)
                                        << qint64(0);
    QTest::addRow("beyond the size limit") << key.repeated(int(Mp3Decoder::kMaxInputBytes / key.size()) + 1) << 0
                                           << 0 << qint64(0) << qint64(0);
}

void KeySoundTest::decodes()
{
    QFETCH(QByteArray, mp3);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(qint64, minFrames);
    QFETCH(qint64, maxFrames);

    const Mp3Decoder decoder;
    QVERIFY(decoder.usable());
    const DecodedSound sound = decoder.decode(mp3);
    QCOMPARE(sound.isEmpty(), maxFrames == 0);
    if (sound.isEmpty())
        return;
    QCOMPARE(sound.sampleRate, rate);
    QCOMPARE(sound.channels, channels);
    QCOMPARE(sound.samples.size() % (2 * channels), 0);
    QVERIFY2(sound.frames() >= minFrames && sound.frames() <= maxFrames, qPrintable(QString::number(sound.frames())));
    // Sound, not silence.
    const auto* samples = reinterpret_cast<const qint16*>(sound.samples.constData());
    int loudest = 0;
    for (qint64 i = 0; i < sound.samples.size() / 2; ++i)
        loudest = std::max(loudest, std::abs(int(samples[i])));
    QVERIFY2(loudest > 2000, qPrintable(QString::number(loudest)));
}

void KeySoundTest::longSoundIsCutAtTheLimit()
{
    // About 25 seconds of the 48 kHz file, back to back.
    const QByteArray two = TwoChannelFile();
    const DecodedSound sound = Mp3Decoder().decode(two.repeated(100));
    QCOMPARE(sound.sampleRate, 48000);
    QCOMPARE(sound.frames(), qint64(Mp3Decoder::kMaxSeconds) * 48000);
}

void KeySoundTest::decoderCheck_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("usable");
    QTest::addRow("the decoder library") << QStringLiteral("mpg123") << 0 << true;
    QTest::addRow("not installed") << QStringLiteral("mpg123-not-installed") << 0 << false;
    // A library that is there but is not the decoder: the functions are missing.
    QTest::addRow("some other library") << QStringLiteral("z") << 1 << false;
}

void KeySoundTest::decoderCheck()
{
    QFETCH(QString, library);
    QFETCH(int, version);
    QFETCH(bool, usable);
    const Mp3Decoder decoder(library, version);
    QCOMPARE(decoder.usable(), usable);
    QCOMPARE(decoder.decode(KeySoundFile()).isEmpty(), !usable);
}

// The start-up check needs the decoder only; Qt Multimedia and the sound server's client
// libraries come with the output module, which the first key opens. A missing module
// leaves the program without sound.
void KeySoundTest::soundOutputOpenedAtTheFirstKey()
{
    if (!Mp3Decoder().usable())
        QSKIP("no MP3 decoder library (Debian: libmpg123-0)");
    QVERIFY(MediaKeySound().canPlayKeySound());
    QCOMPARE(MappedLibraries(QStringLiteral("libQt6Multimedia")), QStringList());
    QCOMPARE(MappedLibraries(QStringLiteral("zentaro-sound")), QStringList());

    const QTemporaryDir empty;
    QCOMPARE(LoadSoundOutput({empty.path()}), nullptr);
    const std::unique_ptr<SoundOutput> output(LoadSoundOutput());
    QVERIFY(output);
    QCOMPARE(MappedLibraries(QStringLiteral("zentaro-sound")).size(), 1);
    QVERIFY(!MappedLibraries(QStringLiteral("libQt6Multimedia")).isEmpty());
    QCOMPARE(MediaPipelineLibraries(), QStringList());
}

// The whole road: keys typed into the test room's answer box at uneven pace, each one
// found in the recording of what the sound server played.
void KeySoundTest::everyKeyTypedInTheRoomIsHeardOnce()
{
    if (!serverMissing_.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no sound server to listen to: ") + serverMissing_));
    QVERIFY(MediaKeySound().canPlayKeySound());

    TempProgramFolder folder;
    ScriptedMessageBoxes boxes;
    setKeySound(&MediaKeySound());
    auto windows = std::make_unique<WindowCoordinator>();
    Tfrmsplash* splash = windows->startScreen();
    splash->show();
    Ctl<QComboBox>(splash, "cmbtime")->setCurrentIndex(kNoTimeLimitIndex);
    QVERIFY(Ctl<QComboBox>(splash, "cmbshijuan")->count() > 0);
    splash->btn_beginClick();
    Tfrmtest* room = windows->testRoom();
    QTRY_VERIFY(Ctl<QLineEdit>(room, "txtkey")->isVisible());

    QVERIFY(server_->startRecording());
    QTest::qWait(300);
    const int gapsMs[] = {100, 350, 1000, 150, 600, 100, 800, 250, 450};
    QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_1);
    for (const int gap : gapsMs) {
        QTest::qWait(gap);
        QTest::keyClick(Ctl<QLineEdit>(room, "txtkey"), Qt::Key_1);
    }
    QTest::qWait(700);
    const QByteArray recording = server_->stopRecording();
    windows.reset();
    setKeySound(nullptr);

    const QList<int> starts = ClickStarts(recording, PrivateSoundServer::kRate);
    QStringList shown;
    for (const int ms : starts)
        shown << QString::number(ms);
    QVERIFY2(starts.size() == 10, qPrintable(QStringLiteral("clicks heard at (ms): ") + shown.join(u' ')));
    // And the media pipeline never came into it.
    QCOMPARE(MediaPipelineLibraries(), QStringList());
}

QTEST_MAIN(KeySoundTest)
#include "keysound_test.moc"
