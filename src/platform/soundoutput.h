#pragma once
#include "platform/mp3decoder.h"

#include <QStringList>

// Plays decoded sound through Qt Multimedia's plain audio output. The output is a module
// of its own (zentaro-sound.so), opened at the first key sound: Qt Multimedia and the
// sound server's client libraries, some twenty shared libraries, are then not loaded
// while the program starts, and not at all by a program that never sounds a key.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts `sound` from its start, once for every call: a sound still playing is not
    // cut off. Never reports a failure (no sound server: nothing is heard).
    virtual void play(const DecodedSound& sound) = 0;
};

// The module's one entry point, extern "C": makes the output, owned by the caller.
using MakeSoundOutputFunction = SoundOutput* (*)();
inline constexpr const char* kMakeSoundOutputSymbol = "zentaro_make_sound_output";
inline constexpr const char* kSoundOutputModuleName = "zentaro-sound.so";

// Where the module is looked for, in turn: beside the program (the build folder), then
// ../lib/zentaro from it (installed, also when the package is unpacked elsewhere).
QStringList SoundOutputFolders();

// Opens the module from the first of `folders` that holds it and makes its output. Null
// when there is none or it cannot be opened: the program then goes on without sound.
SoundOutput* LoadSoundOutput(const QStringList& folders = SoundOutputFolders());
