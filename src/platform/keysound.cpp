#include "platform/keysound.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QUrl>
#include <QCoreApplication>
#include <QPointer>

namespace {

class SilentKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override {}
};

class QtMediaKeySound final : public KeySound {
public:
    bool canPlayKeySound() override
    {
        // Ask for the codec, not the file format: the GStreamer back end plays MP3 files
        // through its parser while leaving MP3 out of its list of file formats.
        QMediaFormat format;
        return format.supportedAudioCodecs(QMediaFormat::Decode).contains(QMediaFormat::AudioCodec::MP3);
    }

    void play(const QString& file) override
    {
        if (!QFileInfo(file).isFile())
            return;
        // The player is made on the first key, not at start-up: a machine without sound
        // pays nothing until somebody types.
        // Both belong to the application object, so they go before it does.
        if (!player_) {
            player_ = new QMediaPlayer(QCoreApplication::instance());
            player_->setAudioOutput(new QAudioOutput(player_));
        }
        const QUrl url = QUrl::fromLocalFile(file);
        player_->stop();
        if (player_->source() != url)
            player_->setSource(url);
        else
            player_->setPosition(0);
        player_->play();
    }

private:
    QPointer<QMediaPlayer> player_;
};

KeySound* installed = nullptr;

} // namespace

KeySound& MediaKeySound()
{
    static QtMediaKeySound service;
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
