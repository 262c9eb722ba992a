#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

// A sound decoded into memory: signed 16-bit samples in the machine's byte order,
// channels interleaved.
struct DecodedSound {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples;

    bool isEmpty() const { return samples.isEmpty(); }
    qint64 frames() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
};

// The MP3 decoder library (libmpg123), opened by name when the object is made and not
// linked into the program: a machine without it, or with one too old, still runs the
// program, only without the key sound.
class Mp3Decoder {
public:
    // `library` and `version` name the shared library (by default libmpg123.so.0).
    explicit Mp3Decoder(const QString& library = QStringLiteral("mpg123"), int version = 0);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // The library was found, offers every function of the interface level the program is
    // written for, and has its MPEG layer 3 decoder built in.
    bool usable() const;

    // Decodes a whole MP3 file held in memory. Empty when the library is not usable or
    // the bytes hold no MPEG audio. Files beyond `kMaxInputBytes` are refused and
    // decoding stops after `kMaxSeconds` of sound: a key sound is a fraction of a second.
    DecodedSound decode(const QByteArray& mp3) const;

    static constexpr qint64 kMaxInputBytes = 4 * 1024 * 1024;
    static constexpr int kMaxSeconds = 10;

private:
    struct Api;
    std::unique_ptr<Api> api_;
};
