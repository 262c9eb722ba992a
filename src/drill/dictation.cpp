#include "drill/dictation.h"

#include "drill/fraction_question.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// A fraction-line question draws its fractions over three lines: numerator line, bar line
// of "─" with the signs and "＝", denominator line. Read aloud, it is its one-line form
// (2又3/4＋1/4＝), which SpeakArithmetic reads like any other question. A drawn text the
// question layout does not take apart (typed by hand in some other way) has no such form.
std::optional<QString> InlineFromDrawnFractions(const QString& question)
{
    const std::optional<FractionQuestion> drawn = ParseFractionQuestion(question);
    if (!drawn)
        return std::nullopt;
    return FractionQuestionOneLine(*drawn);
}

constexpr int kTicksPerSecond = 1000 / kDictationTickMs;
// A reading is allowed a fixed start-up and a slow pace per character said, up to a cap.
constexpr int kReadingBaseTicks = 20;
constexpr int kReadingTicksPerChar = 5;
constexpr int kReadingMaxTicks = 250;

} // namespace

SpokenText SpeakQuestion(const QString& question)
{
    if (!question.contains(kFractionBar))
        return SpeakArithmetic(question);
    if (const std::optional<QString> inlineForm = InlineFromDrawnFractions(question))
        return SpeakArithmetic(*inlineForm);
    return {kUnreadableSpeech, false};
}

QStringList DictationTextItems()
{
    QStringList items;
    for (int seconds : kDictationTextChoices) {
        items << (seconds == PupilOptions::kTextNever ? QStringLiteral("不显示")
                                                      : QStringLiteral("%1秒后显示").arg(seconds));
    }
    return items;
}

int DictationTextIndex(int seconds)
{
    const auto* at = std::find(std::begin(kDictationTextChoices), std::end(kDictationTextChoices), seconds);
    return at == std::end(kDictationTextChoices) ? 0 : int(at - std::begin(kDictationTextChoices));
}

int DictationTextSeconds(int index)
{
    if (index < 0 || index >= int(std::size(kDictationTextChoices)))
        return PupilOptions::kTextNever;
    return kDictationTextChoices[index];
}

QStringList SpeechPaceItems()
{
    return {QStringLiteral("慢"), QStringLiteral("中"), QStringLiteral("快")};
}

double SpeechRate(SpeechPace pace)
{
    switch (pace) {
    case SpeechPace::Slow: return -0.4;
    case SpeechPace::Fast: return 0.3;
    case SpeechPace::Normal: break;
    }
    return -0.1;  // a shade below the voice's own pace: pupils write while listening
}

DictationTiming::DictationTiming(int textSeconds)
    : textSeconds_(textSeconds)
{
}

void DictationTiming::setTextSeconds(int seconds)
{
    textSeconds_ = seconds;
}

int DictationTiming::readingLimitTicks(const QString& speech)
{
    return std::min<qsizetype>(kReadingMaxTicks, kReadingBaseTicks + kReadingTicksPerChar * speech.size());
}

void DictationTiming::present(const SpokenText& spoken)
{
    active_ = true;
    speech_ = spoken.speech;
    textShown_ = !spoken.complete;
    textPending_ = false;
    textTicksLeft_ = 0;
    typed_ = false;
    startReading();
}

void DictationTiming::repeat()
{
    if (active_)
        startReading();
}

void DictationTiming::startReading()
{
    speaking_ = true;
    readingTicksLeft_ = readingLimitTicks(speech_);
}

DictationTiming::Change DictationTiming::readingOver()
{
    speaking_ = false;
    Change change;
    change.resumeCountdown = !typed_;
    if (textShown_ || textPending_ || textSeconds_ == PupilOptions::kTextNever)
        return change;
    textPending_ = true;
    textTicksLeft_ = textSeconds_ * kTicksPerSecond;
    return change;
}

DictationTiming::Change DictationTiming::speechFinished()
{
    return speaking_ ? readingOver() : Change();
}

DictationTiming::Change DictationTiming::speechFailed()
{
    if (!speaking_)
        return {};
    Change change = readingOver();
    textPending_ = false;
    change.showText = !textShown_;
    textShown_ = true;
    return change;
}

void DictationTiming::pupilTyped()
{
    typed_ = true;
}

DictationTiming::Change DictationTiming::tick()
{
    Change change;
    if (!active_)
        return change;
    if (speaking_) {
        if (--readingTicksLeft_ <= 0) {
            change = readingOver();
            change.stopSpeech = true;
        }
        return change;
    }
    if (textPending_ && --textTicksLeft_ <= 0) {
        textPending_ = false;
        textShown_ = true;
        change.showText = true;
    }
    return change;
}

void DictationTiming::end()
{
    active_ = false;
    speaking_ = false;
    textPending_ = false;
}
