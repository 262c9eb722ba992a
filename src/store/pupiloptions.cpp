/*
 * Reads and writes the pupil options in the PupilSet section of a SettingsStore, turning each
 * stored text back into its field and falling back to the struct's defaults field by field.
 */
#include "store/pupiloptions.h"

#include "store/settings.h"

#include <algorithm>
#include <iterator>

namespace {

// The order matches SpeechPace: index 0 is Slow, so paceWord and paceOf convert by position.
const QString kPaceWords[] = {QStringLiteral("slow"), QStringLiteral("normal"),
                              QStringLiteral("fast")};

QString paceWord(SpeechPace pace)
{
    return kPaceWords[int(pace)];
}

SpeechPace paceOf(const QString& word, SpeechPace def)
{
    for (int i = 0; i < int(std::size(kPaceWords)); ++i) {
        // Blanks around the word and letter case are ignored, so " FAST" reads as Fast.
        if (word.trimmed().compare(kPaceWords[i], Qt::CaseInsensitive) == 0)
            return SpeechPace(i);
    }
    return def;
}

} // namespace

PupilOptions ReadPupilOptions(const SettingsStore& store)
{
    PupilOptions options;
    options.dictation = store.readFlag(kPupilSection, kDictationKey, options.dictation);
    bool ok = false;
    const int seconds = store.readText(kPupilSection, kDictationTextKey, QString()).trimmed().toInt(&ok);
    // Only a listed delay is taken; "7" leaves the default of 0.
    if (ok && std::find(std::begin(kDictationTextChoices), std::end(kDictationTextChoices), seconds)
                  != std::end(kDictationTextChoices))
        options.dictationTextSeconds = seconds;
    options.pace = paceOf(store.readText(kPupilSection, kDictationPaceKey, QString()), options.pace);
    options.keypad = store.readFlag(kPupilSection, kKeypadKey, options.keypad);
    return options;
}

bool WritePupilOptions(SettingsStore& store, const PupilOptions& options)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    bool ok = store.tryWriteText(kPupilSection, kDictationKey, flag(options.dictation));
    // Each write call comes before "&& ok", so every key is still tried after an earlier write
    // fails.
    ok = store.tryWriteText(kPupilSection, kDictationTextKey,
                            QString::number(options.dictationTextSeconds)) && ok;
    ok = store.tryWriteText(kPupilSection, kDictationPaceKey, paceWord(options.pace)) && ok;
    ok = store.tryWriteText(kPupilSection, kKeypadKey, flag(options.keypad)) && ok;
    return ok;
}
