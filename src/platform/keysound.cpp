#include "platform/keysound.h"

#include "platform/mp3decoder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPointer>

#include <memory>
#include <vector>

namespace {

class SilentKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override {}
};

// Plays the key sound from memory through Qt's plain audio output, which talks to the
// sound server itself: no media pipeline, no codec plug-ins. The file is decoded once;
// every key then starts the samples on an output of its own, so keys typed in quick
// succession each sound, overlapping where they must, instead of cutting each other off.
class PcmKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return decoder_.usable(); }

    void play(const QString& file) override
    {
        if (file != file_) {
            file_ = file;
            sound_ = decoder_.decode(readSoundFile(file));
            voices_.clear();  // outputs are made for one sample format
        }
        if (sound_.isEmpty())
            return;
        const std::size_t index = freeVoice();
        if (index >= voices_.size())
            return;
        Voice* voice = voices_[index].get();
        if (!voice->sink) {  // the application object is gone
            voices_.clear();
            return;
        }
        voice->buffer->close();
        voice->buffer->setData(sound_.samples);  // shared, not copied
        voice->buffer->open(QIODevice::ReadOnly);
        // A buffer that holds the whole sound and some: with a smaller one Qt's PulseAudio
        // output can stop feeding the server before its start threshold is reached, and
        // that key stays silent.
        voice->sink->setBufferSize(int(sound_.samples.size()) + bytesFor(kBufferSlackMs));
        voice->sink->start(voice->buffer);
        voice->started.start();
        if (voice->sink->state() == QAudio::StoppedState)  // no sound server, or it went away
            voices_.erase(voices_.begin() + std::ptrdiff_t(index));
    }

private:
    // A key sound is short; a file beyond the decoder's limit is not read at all.
    static QByteArray readSoundFile(const QString& file)
    {
        const QFileInfo info(file);
        QFile in(file);
        if (!info.isFile() || info.size() > Mp3Decoder::kMaxInputBytes || !in.open(QIODevice::ReadOnly))
            return {};
        return in.read(info.size());
    }

    struct Voice {
        QPointer<QAudioSink> sink;  // belongs to the application object, so it goes first
        QBuffer* buffer = nullptr;  // belongs to the sink
        QElapsedTimer started;

        Voice(const QAudioDevice& device, const QAudioFormat& format)
            : sink(new QAudioSink(device, format, QCoreApplication::instance()))
            , buffer(new QBuffer(sink.data()))
        {
        }
        ~Voice()
        {
            if (sink)
                sink->deleteLater();
        }
    };

    int bytesFor(int milliseconds) const
    {
        return int(qint64(sound_.sampleRate) * sound_.channels * 2 * milliseconds / 1000);
    }

    // The index of an output whose last sound has ended, else of a new one while a few
    // still sound; when as many keys sound at once as there may be outputs, the oldest
    // starts over. One past the end when there is no sound output at all.
    std::size_t freeVoice()
    {
        const qint64 busyMs = sound_.frames() * 1000 / sound_.sampleRate + kServerLatencyMs;
        std::size_t oldest = voices_.size();
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            const qint64 age = voices_[i]->started.elapsed();
            if (age >= busyMs)
                return i;
            if (oldest == voices_.size() || age > voices_[oldest]->started.elapsed())
                oldest = i;
        }
        if (voices_.size() >= kMaxVoices)
            return oldest;
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return voices_.size();
        QAudioFormat format;
        format.setSampleRate(sound_.sampleRate);
        format.setChannelCount(sound_.channels);
        format.setSampleFormat(QAudioFormat::Int16);
        voices_.push_back(std::make_unique<Voice>(device, format));
        return voices_.size() - 1;
    }

    static constexpr std::size_t kMaxVoices = 4;
    static constexpr int kServerLatencyMs = 50;  // between starting an output and its sound
    static constexpr int kBufferSlackMs = 100;

    Mp3Decoder decoder_;
    QString file_;
    DecodedSound sound_;
    std::vector<std::unique_ptr<Voice>> voices_;
};

KeySound* installed = nullptr;

} // namespace

KeySound& MediaKeySound()
{
    static PcmKeySound service;
    return service;
}

KeySound& keySound()
{
    static SilentKeySound silent;
    return installed ? *installed : silent;
}

void setKeySound(KeySound* service)
{
    installed = service;
}
