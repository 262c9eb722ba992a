#pragma once
#include <QString>

class SettingsStore;

// How fast questions are read out.
enum class SpeechPace { Slow, Normal, Fast };

// The pupil's options below the start button, kept in the settings file under keys of
// our own (section PupilSet). Everything off by default: a settings file without them
// gives the test room exactly as it always was.
struct PupilOptions {
    // 听算: the test room reads each question out.
    bool dictation = false;
    // When the question text appears in a dictation, in seconds after it has been read
    // out; kTextNever keeps it hidden (the review always shows it).
    int dictationTextSeconds = 0;
    SpeechPace pace = SpeechPace::Normal;
    // The on-screen keypad in the test room.
    bool keypad = false;

    static constexpr int kTextNever = 0;
    bool operator==(const PupilOptions&) const = default;
};

// The delays a dictation offers for the text, in the order of the start screen's list.
inline constexpr int kDictationTextChoices[] = {PupilOptions::kTextNever, 3, 5, 10};

inline const QString kPupilSection = QStringLiteral("PupilSet");
inline const QString kDictationKey = QStringLiteral("Dictation");          // "1" or "0"
inline const QString kDictationTextKey = QStringLiteral("DictationText");  // 0, 3, 5 or 10
inline const QString kDictationPaceKey = QStringLiteral("DictationPace");  // slow, normal, fast
inline const QString kKeypadKey = QStringLiteral("Keypad");                // "1" or "0"

// Values that are missing, misspelt or out of range read as their defaults.
PupilOptions ReadPupilOptions(const SettingsStore& store);
// Writes all four keys; false when the file could not be written (the options then
// hold only for this run of the program).
bool WritePupilOptions(SettingsStore& store, const PupilOptions& options);
