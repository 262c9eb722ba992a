#include "platform/keysound.h"

#include "platform/mp3decoder.h"
#include "platform/soundoutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

namespace {

class SilentKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return true; }
    void play(const QString&) override {}
};

// Decodes the key sound once and plays it from memory through the sound output module,
// which is opened when the test room shows (or at the first key): the check at start-up
// needs the decoder alone.
class PcmKeySound final : public KeySound {
public:
    bool canPlayKeySound() override { return decoder_.usable(); }

    void play(const QString& file) override
    {
        prepare(file);
        if (output_ && !sound_.isEmpty())
            output_->play(sound_);
    }

    void prepare(const QString& file) override
    {
        if (file != file_) {
            file_ = file;
            sound_ = decoder_.decode(readSoundFile(file));
        }
        if (!sound_.isEmpty() && !outputTried_) {
            outputTried_ = true;
            output_.reset(LoadSoundOutput());
        }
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

    Mp3Decoder decoder_;
    QString file_;
    DecodedSound sound_;
    bool outputTried_ = false;
    std::unique_ptr<SoundOutput> output_;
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

QStringList SoundOutputFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    QStringList folders{program, QDir::cleanPath(program + QStringLiteral("/../lib/zentaro"))};
#ifdef ZENTARO_BUILD_DIR
    // Tests and benchmarks run from folders below the build folder, which holds the module.
    folders << QStringLiteral(ZENTARO_BUILD_DIR);
#endif
    return folders;
}

SoundOutput* LoadSoundOutput(const QStringList& folders)
{
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kSoundOutputModuleName);
        if (!QFileInfo(path).isFile())
            continue;
        // Kept loaded for the life of the process: its outputs belong to the application.
        QLibrary module(path);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto make = reinterpret_cast<MakeSoundOutputFunction>(module.resolve(kMakeSoundOutputSymbol)))
            return make();
    }
    return nullptr;
}
