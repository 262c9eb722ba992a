// The test room's aids the pupil can switch on in the start screen's options strip:
// 听算 (each question read out, its text shown only as chosen) and the on-screen keypad.
// With both off none of this shows and the room runs as it always has.
#include "windows/utest.h"

#include "platform/speech.h"
#include "windows/controlnames.h"
#include "windows/keypad.h"
#include "windows/look.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int kAidMargin = 24;  // the keypad and 再听一遍 keep this far from their neighbours

} // namespace

void Tfrmtest::buildAids()
{
    btnrepeat = new QPushButton(QStringLiteral("再听一遍"), this);
    btnrepeat->setFlat(true);
    // Like 下一题: a click leaves the focus in the answer boxes.
    btnrepeat->setFocusPolicy(Qt::TabFocus);
    btnrepeat->setCursor(Qt::PointingHandCursor);
    btnrepeat->setFont(PixelFont(QStringLiteral("微软雅黑"), 30));
    btnrepeat->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: #3E7F4A; border: 2px solid rgba(255, 255, 255, 150);"
        " border-radius: 10px; }"
        "QPushButton:focus { border: 4px solid #FFD400; }"
        "QPushButton:hover { background: #4A9458; }"
        "QPushButton:pressed { background: #2F6238; }"));
    btnrepeat->resize(200, 74);
    btnrepeat->setToolTip(QStringLiteral("把这道题再读一遍（F5）"));
    btnrepeat->setAccessibleName(QStringLiteral("再听一遍"));
    btnrepeat->setAccessibleDescription(QStringLiteral("把这道题再读一遍，快捷键F5"));
    btnrepeat->hide();
    connect(btnrepeat, &QPushButton::clicked, this, &Tfrmtest::btnrepeatClick);

    tim_speech = new QTimer(this);
    tim_speech->setInterval(kDictationTickMs);
    connect(tim_speech, &QTimer::timeout, this, &Tfrmtest::tim_speechTimer);

    keypad = new Keypad(this);
    keypad->hide();
    connect(keypad, &Keypad::keyTapped, this, [this] {
        // A key on the keypad counts as a key on the keyboard: the countdown stops, the
        // key sound plays.
        txtkeyKeyDown();
        PlayKeySound();
    });
    connect(keypad, &Keypad::confirmed, this, &Tfrmtest::btn_nextClick);
    connect(keypad, &Keypad::nextBoxRequested, this, &Tfrmtest::keypadNextBox);

    NameControls({{btnrepeat, "btnrepeat"}, {tim_speech, "tim_speech"}, {keypad, "pnlkeypad"}});
}

void Tfrmtest::setTestOptions(const TestOptions& options)
{
    aids_ = options.aids;
    dictation_.setTextSeconds(aids_.dictationTextSeconds);
}

// Run as the room shows: 再听一遍 beside 下一题, the keypad at the bottom left, below the
// question and clear of the answer boxes in the middle.
void Tfrmtest::placeAids()
{
    endDictation();
    lbl_show->show();
    btnrepeat->move(btn_next->x() - btnrepeat->width() - kAidMargin, btn_next->y());
    btnrepeat->setVisible(aids_.dictation);
    const int questionBottom = lbl_show->y() + lbl_show->height();
    const int keypadTop = std::max(questionBottom + kAidMargin / 3,
                                   layoutHeight_ - pro_time->height() - keypad->height() - kAidMargin);
    keypad->move(kAidMargin + 16, keypadTop);
    keypad->setVisible(aids_.keypad);
    if (aids_.dictation) {
        speechDone_ = connect(&speech(), &SpeechService::finished, this,
                              [this] { applyDictation(dictation_.speechFinished()); });
    }
}

void Tfrmtest::readQuestion()
{
    // The countdown waits while the question is being read.
    course_.pauseForKey();
    syncClocks();
    tim_speech->start();
    if (!speech().isReady()) {
        applyDictation(dictation_.speechFailed());
        return;
    }
    speech().setRate(SpeechRate(aids_.pace));
    speech().say(dictation_.speech());
}

void Tfrmtest::btnrepeatClick()
{
    if (!dictation_.active() || !course_.canAnswer())
        return;
    dictation_.repeat();
    readQuestion();
}

void Tfrmtest::tim_speechTimer()
{
    applyDictation(dictation_.tick());
}

void Tfrmtest::applyDictation(DictationTiming::Change change)
{
    if (change.stopSpeech)
        speech().stop();
    if (change.showText)
        lbl_show->show();
    if (change.resumeCountdown && course_.canAnswer()) {
        course_.presentClock();
        syncClocks();
    }
}

// The test is over or left: nothing more is read, and the summary shows in lbl_show.
void Tfrmtest::endDictation()
{
    disconnect(speechDone_);
    if (dictation_.active() && dictation_.speaking())
        speech().stop();
    dictation_.end();
    tim_speech->stop();
    lbl_show->show();
}

// →: the whole number, numerator and denominator in turn, as they are read.
void Tfrmtest::keypadNextBox()
{
    QList<QLineEdit*> boxes;
    for (QLineEdit* box : {edit3, edit1, edit2}) {
        if (!pnlfenshu->isHidden() && !box->isHidden())
            boxes.append(box);
    }
    if (boxes.isEmpty())
        return;
    const int at = int(boxes.indexOf(qobject_cast<QLineEdit*>(focusWidget())));
    boxes.at((at + 1) % boxes.size())->setFocus();
}
