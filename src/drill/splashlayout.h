#pragma once
#include <QRect>

// Where the start screen's controls go for a window of a given size. The sizes are the
// controls' design sizes; only positions depend on the window.
struct SplashLayout {
    // Tool buttons along the top right, left to right.
    QRect btnhistory, btnsystem, btnset, btntestmodify, btnmimi, btnexit;
    QRect txt_name;  // the big title
    QRect lblgrade, cmbgrade;
    QRect lblshijuan, cmbshijuan;
    QRect lbltime, cmbtime;
    QRect btn_begin;
    QRect lblstate;  // help notice, bottom right
    // The options strip's band under the start button: the strip sits centred at its top.
    // Where the window is too low for the band to clear the help notice, the band keeps
    // left of the notice (and as far from the left edge, so the strip stays centred).
    QRect optionsBand;
};

namespace SplashSize {
inline constexpr QSize kToolButton{56, 44};
inline constexpr QSize kSmallToolButton{48, 44};  // 最小化, 关闭
inline constexpr int kToolButtonTop = 8;
inline constexpr int kToolButtonRightMargin = 15;
inline constexpr int kToolButtonGap = 20;
inline constexpr int kTitleHeight = 89;
inline constexpr QSize kGradeLabel{273, 38};
inline constexpr QSize kPaperLabel{185, 38};
inline constexpr QSize kTimeLabel{161, 38};
inline constexpr QSize kList{239, 35};
inline constexpr QSize kBeginButton{265, 74};
inline constexpr QSize kNotice{478, 25};
inline constexpr int kNoticeBottomMargin = 10;
// The title sits this far above the window's middle; rows and the button follow it.
inline constexpr int kTitleRaise = 120;
inline constexpr int kRowGap = 40;
inline constexpr int kButtonGap = 60;
inline constexpr int kOptionsGap = 8;      // start button to the options strip
inline constexpr int kOptionsRow = 34;     // one row of the strip
inline constexpr int kOptionsMargin = 20;  // from the window's sides and the help notice
inline constexpr int kOptionsMinWidth = 300;
} // namespace SplashSize

// `windowHeight` is the height of the whole window (frame included), which centres the
// title; `clientHeight` is the inside, which the notice sits on.
SplashLayout ComputeSplashLayout(int width, int windowHeight, int clientHeight);
