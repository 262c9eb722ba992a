// The sound output module (platform/soundoutput.h): built as zentaro-sound.so, the one
// part of the program that links Qt Multimedia.
#include "platform/soundoutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPointer>

#include <memory>
#include <vector>

namespace {

// Every sound starts on an output of its own, so keys typed in quick succession each
// sound, overlapping where they must, instead of cutting each other off. Qt's audio
// output talks to the sound server itself: no media pipeline, no codec plug-ins.
class PcmSoundOutput final : public SoundOutput {
public:
    void play(const DecodedSound& sound) override
    {
        if (sound.isEmpty() || sound.sampleRate <= 0 || sound.channels <= 0)
            return;
        if (sound.sampleRate != sampleRate_ || sound.channels != channels_) {
            sampleRate_ = sound.sampleRate;
            channels_ = sound.channels;
            voices_.clear();  // outputs are made for one sample format
        }
        const std::size_t index = freeVoice(sound);
        if (index >= voices_.size())
            return;
        Voice* voice = voices_[index].get();
        if (!voice->sink) {  // the application object is gone
            voices_.clear();
            return;
        }
        voice->buffer->close();
        voice->buffer->setData(sound.samples);  // shared, not copied
        voice->buffer->open(QIODevice::ReadOnly);
        // A buffer that holds the whole sound and some: with a smaller one Qt's PulseAudio
        // output can stop feeding the server before its start threshold is reached, and
        // that key stays silent.
        voice->sink->setBufferSize(int(sound.samples.size()) + bytesFor(kBufferSlackMs));
        voice->sink->start(voice->buffer);
        voice->started.start();
        if (voice->sink->state() == QAudio::StoppedState)  // no sound server, or it went away
            voices_.erase(voices_.begin() + std::ptrdiff_t(index));
    }

private:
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
        return int(qint64(sampleRate_) * channels_ * 2 * milliseconds / 1000);
    }

    // The index of an output whose last sound has ended, else of a new one while a few
    // still sound; when as many keys sound at once as there may be outputs, the oldest
    // starts over. One past the end when there is no sound output at all.
    std::size_t freeVoice(const DecodedSound& sound)
    {
        const qint64 busyMs = sound.frames() * 1000 / sound.sampleRate + kServerLatencyMs;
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
        format.setSampleRate(sampleRate_);
        format.setChannelCount(channels_);
        format.setSampleFormat(QAudioFormat::Int16);
        voices_.push_back(std::make_unique<Voice>(device, format));
        return voices_.size() - 1;
    }

    static constexpr std::size_t kMaxVoices = 4;
    static constexpr int kServerLatencyMs = 50;  // between starting an output and its sound
    static constexpr int kBufferSlackMs = 100;

    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<std::unique_ptr<Voice>> voices_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) SoundOutput* zentaro_make_sound_output()
{
    return new PcmSoundOutput;
}
