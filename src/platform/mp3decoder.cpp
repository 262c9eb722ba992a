#include "platform/mp3decoder.h"

#include <QLibrary>
#include <QScopeGuard>

#include <mpg123.h>

#include <array>

// From interface level 46 on the library needs no global set-up call, which this file
// relies on; Debian 12 ships level 47.
static_assert(MPG123_API_VERSION >= 46, "libmpg123 1.27 or newer is needed to build");

namespace {

// Decoded samples come out in pieces of this size.
constexpr size_t kOutputChunk = 16 * 1024;

} // namespace

struct Mp3Decoder::Api {
    QLibrary library;
    decltype(&::mpg123_new) newHandle = nullptr;
    decltype(&::mpg123_delete) deleteHandle = nullptr;
    decltype(&::mpg123_param2) param = nullptr;
    decltype(&::mpg123_feature2) feature = nullptr;
    decltype(&::mpg123_rates) rates = nullptr;
    decltype(&::mpg123_format_none) formatNone = nullptr;
    decltype(&::mpg123_format) format = nullptr;
    decltype(&::mpg123_getformat) getFormat = nullptr;
    decltype(&::mpg123_open_feed) openFeed = nullptr;
    decltype(&::mpg123_feed) feed = nullptr;
    decltype(&::mpg123_read) read = nullptr;
    bool usable = false;

    template <typename Function>
    bool resolve(Function* target, const char* name)
    {
        *target = reinterpret_cast<Function>(library.resolve(name));
        return *target != nullptr;
    }

    // Libraries from 1.32 on say their interface level; older ones are judged by the
    // functions they offer, all of which this program calls.
    bool levelIsEnough()
    {
        using LevelFunction = unsigned int (*)(unsigned int*);
        const auto level = reinterpret_cast<LevelFunction>(library.resolve("mpg123_libversion"));
        return !level || level(nullptr) >= MPG123_API_VERSION;
    }

    bool load()
    {
        if (!library.load())
            return false;
        const std::array found = {
            resolve(&newHandle, "mpg123_new"),       resolve(&deleteHandle, "mpg123_delete"),
            resolve(&param, "mpg123_param2"),        resolve(&feature, "mpg123_feature2"),
            resolve(&rates, "mpg123_rates"),         resolve(&formatNone, "mpg123_format_none"),
            resolve(&format, "mpg123_format"),       resolve(&getFormat, "mpg123_getformat"),
            resolve(&openFeed, "mpg123_open_feed"),  resolve(&feed, "mpg123_feed"),
            resolve(&read, "mpg123_read"),
        };
        for (bool ok : found) {
            if (!ok)
                return false;
        }
        return levelIsEnough() && feature(MPG123_FEATURE_DECODE_LAYER3) != 0
               && feature(MPG123_FEATURE_OUTPUT_16BIT) != 0;
    }
};

Mp3Decoder::Mp3Decoder(const QString& library, int version)
    : api_(std::make_unique<Api>())
{
    api_->library.setFileNameAndVersion(library, version);
    api_->usable = api_->load();
}

Mp3Decoder::~Mp3Decoder() = default;

bool Mp3Decoder::usable() const
{
    return api_->usable;
}

DecodedSound Mp3Decoder::decode(const QByteArray& mp3) const
{
    const Api& api = *api_;
    if (!api.usable || mp3.isEmpty() || mp3.size() > kMaxInputBytes)
        return {};
    int error = MPG123_OK;
    mpg123_handle* handle = api.newHandle(nullptr, &error);
    if (!handle)
        return {};
    const auto release = qScopeGuard([&] { api.deleteHandle(handle); });

    // Whatever the file's rate and channels, 16-bit signed samples: the sound output
    // converts the rate, and every output takes 16 bits.
    api.param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    api.formatNone(handle);
    const long* rateList = nullptr;
    size_t rateCount = 0;
    api.rates(&rateList, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        api.format(handle, rateList[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

    if (api.openFeed(handle) != MPG123_OK
        || api.feed(handle, reinterpret_cast<const unsigned char*>(mp3.constData()), size_t(mp3.size()))
               != MPG123_OK)
        return {};

    DecodedSound sound;
    qint64 limit = 0;
    for (;;) {
        const qsizetype at = sound.samples.size();
        sound.samples.resize(at + qsizetype(kOutputChunk));
        size_t done = 0;
        const int result = api.read(handle, sound.samples.data() + at, kOutputChunk, &done);
        sound.samples.resize(at + qsizetype(done));
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            api.getFormat(handle, &rate, &channels, &encoding);
            // One format per key sound: a file that changes it midway ends there.
            if (sound.sampleRate != 0 && (rate != sound.sampleRate || channels != sound.channels))
                break;
            if (rate <= 0 || channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16)
                return {};
            sound.sampleRate = int(rate);
            sound.channels = channels;
            limit = qint64(kMaxSeconds) * rate * channels * 2;
            continue;
        }
        if (result != MPG123_OK)
            break;  // the end of the bytes fed (or of the stream, or an error)
        if (sound.samples.size() >= limit) {
            sound.samples.truncate(qsizetype(limit));
            break;
        }
    }
    if (sound.sampleRate == 0)
        return {};
    // Whole frames only.
    sound.samples.truncate(sound.samples.size() - sound.samples.size() % (2 * sound.channels));
    sound.samples.squeeze();
    return sound;
}
