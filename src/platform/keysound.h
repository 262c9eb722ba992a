#pragma once
#include <QString>

// The key sound played while a pupil types. Behind an interface so tests (and machines
// without sound) run without the multimedia backend.
class KeySound {
public:
    virtual ~KeySound() = default;
    // Whether this machine can decode the key sound's kind of file (MP3). Loads no sound
    // output and no media back end.
    virtual bool canPlayKeySound() = 0;
    // Plays `file` from its start, once for every call: a key sound still playing is not
    // cut off. Never reports a failure and never holds up typing.
    virtual void play(const QString& file) = 0;
    // Gets ready to play `file` (decodes it, opens the sound output), so that the first key
    // costs no more than the others. The test room asks for it as it is shown.
    virtual void prepare(const QString& file) { (void)file; }
};

// The service in use. Until the program installs the multimedia one, a silent service
// that can "play" everything.
KeySound& keySound();
// Installs `service` (not owned); nullptr puts the silent one back.
void setKeySound(KeySound* service);
// The service that decodes the MP3 once and plays it through Qt Multimedia's plain audio
// output (created on first use, kept for the process).
KeySound& MediaKeySound();
