#pragma once
#include "drill/testoptions.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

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
    void setOptions(const TestOptions& options);

    // The names used so far for 姓名, with `last` chosen (when empty, nothing is typed in
    // and the box shows 未署名 greyed). What the pupil has typed meanwhile is replaced.
    void setPupilNames(const QStringList& names, const QString& last);

    // A caption and its control, after the ones there are.
    void addOption(const QString& caption, QWidget* control);

    // Places the strip centred at the top of `band` (in the parent's coordinates), wrapping
    // options into more rows when they do not fit its width.
    void placeIn(const QRect& band);

    static constexpr int kRowHeight = 34;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Item {
        QLabel* caption = nullptr;
        QWidget* control = nullptr;
    };
    QList<Item> items_;
    QComboBox* cmbpupil = nullptr;
};

// Controls in the strip's look (white text on the strip's dark glass).
QComboBox* MakeStripList(QWidget* parent, bool editable, int width);
QCheckBox* MakeStripCheck(QWidget* parent, const QString& text);
