#pragma once
#include "drill/testoptions.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class SpeechService;

// The start screen's options strip: a row of small options in the band between the start
// button and the help notice, each a caption with its control. It lays itself out centred
// in the band the start screen gives it and wraps into a second row when the band is too
// narrow, so options can be added without touching the start screen's layout.
//
// Adding an option:
//   1. a field in TestOptions (src/drill/testoptions.h);
//   2. in OptionsStrip's constructor, make the control (MakeStripCheck / MakeStripList give
//      the strip's look), name it, give it a Chinese accessible name, and call
//      addOption(QStringLiteral("听算"), control);
//   3. read it in options() and set it in setOptions().
// The coordinator hands the options to the test room with every test.
class OptionsStrip : public QWidget {
    Q_OBJECT
public:
    explicit OptionsStrip(QWidget* parent = nullptr);

    TestOptions options() const;
    // 听算 and the keypad as the pupil set them, 听算 even while greyed: what is kept in
    // the settings file.
    PupilOptions chosenAids() const;
    void setOptions(const TestOptions& options);

    // The names used so far for 姓名, with `last` chosen (when empty, nothing is typed in
    // and the box shows 未署名 greyed). What the pupil has typed meanwhile is replaced.
    void setPupilNames(const QStringList& names, const QString& last);

    // A caption and its control, after the ones there are. An empty caption: the control
    // (a check box) carries its own.
    void addOption(const QString& caption, QWidget* control);

    // Follows the speech service's state: while it is Unavailable the 听算 controls are
    // greyed, their tooltip saying why, and options() gives 听算 off.
    void watchSpeech(SpeechService& service);

    // Places the strip centred at the top of `band` (in the parent's coordinates), wrapping
    // options into more rows when they do not fit its width.
    void placeIn(const QRect& band);

    static constexpr int kRowHeight = 34;

signals:
    // The pupil changed 听算, its text delay, its pace or the keypad (not 姓名).
    void aidsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        QLabel* caption = nullptr;
        QWidget* control = nullptr;
    };
    void showSpeechState(const SpeechService& service);
    void enableDictationChoices();

    QList<Item> items_;
    QComboBox* cmbpupil = nullptr;
    QCheckBox* chktingsuan = nullptr;  // 听算
    QComboBox* cmbxianshi = nullptr;   // when the question text appears
    QComboBox* cmbyusu = nullptr;      // speech pace
    QCheckBox* chkjianpan = nullptr;   // the on-screen keypad
    bool speechUsable_ = true;
    QString speechTip_;
    QMetaObject::Connection speechWatch_;
};

// Controls in the strip's look (white text on the strip's dark glass).
QComboBox* MakeStripList(QWidget* parent, bool editable, int width);
QCheckBox* MakeStripCheck(QWidget* parent, const QString& text);
