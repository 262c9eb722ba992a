#pragma once
#include "store/pupiloptions.h"
#include "text/spokenmaths.h"

#include <QString>
#include <QStringList>

// 听算: the test room reads each question out and shows its text only as the pupil's
// options say. Everything here is plain logic; the test room drives it from its own
// timer and its speech service.

// A question of a paper as it is read out. Questions of every type are read by
// SpeakArithmetic; a fraction-line question whose fractions are drawn over three lines is
// read in its one-line form (2又3/4＋1/4＝). A drawn text that is not in the question
// layout of fraction_question.h cannot be read and comes back incomplete, so its text is
// shown at once.
SpokenText SpeakQuestion(const QString& question);

// The start screen's lists for the dictation options, in order.
QStringList DictationTextItems();  // "不显示", "3秒后显示", …
int DictationTextIndex(int seconds);  // index into DictationTextItems(); 0 for an unknown value
int DictationTextSeconds(int index);  // the seconds of an item; kTextNever for an unknown index
QStringList SpeechPaceItems();      // "慢", "中", "快"
// The rate handed to the speech engine, from −1 (slowest) to 1 (fastest).
double SpeechRate(SpeechPace pace);

// The course of one question in a dictation, counted in ticks of kDictationTickMs.
// While the question is being read the countdown is held; once the reading is over (or
// has taken longer than any reading can), the countdown goes on unless the pupil has
// typed meanwhile (typing stops it for the rest of the question), and the text appears
// after the chosen delay. A question that cannot be read out shows its text at once.
//
// The test room: present() each question and, while speaking(), say speech() and keep
// the countdown stopped (as after repeat()); tell pupilTyped() on a key in an answer
// box; hand the speech service's finished() to speechFinished() and a 100 ms timer to
// tick(); then act on the Change they return.
inline constexpr int kDictationTickMs = 100;

class DictationTiming {
public:
    // What the test room does after a tick.
    struct Change {
        bool showText = false;         // show the question text now
        bool stopSpeech = false;       // the reading has run over its time: cut it off
        bool resumeCountdown = false;  // the reading is over: the countdown goes on
        bool operator==(const Change&) const = default;
    };

    explicit DictationTiming(int textSeconds = PupilOptions::kTextNever);
    void setTextSeconds(int seconds);

    // A question is presented. Afterwards speaking() says whether to read speech() out,
    // textShown() whether its text is shown from the start.
    void present(const SpokenText& spoken);
    // 再听一遍: reads the current question again.
    void repeat();
    // The speech service reports the reading over (spoken to the end, stopped, failed).
    Change speechFinished();
    // The reading could not even start: the pupil needs the text now.
    Change speechFailed();
    // A key in an answer box: the countdown stays stopped for the rest of the question.
    void pupilTyped();
    Change tick();
    // The test has ended or was left: nothing more to read or show.
    void end();

    bool speaking() const { return speaking_; }
    bool textShown() const { return textShown_; }
    // The countdown does not run while a question is being read.
    bool holdsCountdown() const { return speaking_; }
    bool active() const { return active_; }
    const QString& speech() const { return speech_; }

    // The longest a reading of `speech` may take before it counts as over, in ticks:
    // generous for a slow voice, yet a stuck engine never holds the clock for long.
    static int readingLimitTicks(const QString& speech);

private:
    void startReading();
    Change readingOver();

    int textSeconds_;
    QString speech_;
    bool active_ = false;
    bool speaking_ = false;
    bool textShown_ = true;
    bool typed_ = false;
    int readingTicksLeft_ = 0;
    bool textPending_ = false;  // waiting to show the text; the wait stands still during a repeat
    int textTicksLeft_ = 0;
};
