#pragma once
#include <QString>

// The key sound played while a pupil types. Behind an interface so tests (and machines
// without sound) run without the multimedia backend.
class KeySound {
public:
    virtual ~KeySound() = default;
    // Whether this machine's audio facility can play the key sound's kind of file (MP3).
    virtual bool canPlayKeySound() = 0;
    // Stops the previous key sound and plays `file` from its start. Never reports a
    // failure and never holds up typing.
    virtual void play(const QString& file) = 0;
};

// The service in use. Until the program installs the multimedia one, a silent service
// that can "play" everything.
KeySound& keySound();
// Installs `service` (not owned); nullptr puts the silent one back.
void setKeySound(KeySound* service);
// The service that plays through Qt Multimedia (created on first use, kept for the process).
KeySound& MediaKeySound();
