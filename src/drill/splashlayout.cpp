#include "drill/splashlayout.h"

#include <algorithm>

using namespace SplashSize;

SplashLayout ComputeSplashLayout(int width, int windowHeight, int clientHeight)
{
    SplashLayout l;

    // Tool buttons are packed from the right edge leftwards.
    int left = width - kSmallToolButton.width() - kToolButtonRightMargin;
    l.btnexit = QRect(QPoint(left, kToolButtonTop), kSmallToolButton);
    left = left - kSmallToolButton.width() - kToolButtonGap;
    l.btnmimi = QRect(QPoint(left, kToolButtonTop), kSmallToolButton);
    left = left - kToolButton.width() - kToolButtonGap;
    l.btntestmodify = QRect(QPoint(left, kToolButtonTop), kToolButton);
    left = left - kToolButton.width() - kToolButtonGap;
    l.btnset = QRect(QPoint(left, kToolButtonTop), kToolButton);
    left = left - kToolButton.width() - kToolButtonGap;
    l.btnsystem = QRect(QPoint(left, kToolButtonTop), kToolButton);
    left = left - kToolButton.width() - kToolButtonGap;
    l.btnhistory = QRect(QPoint(left, kToolButtonTop), kToolButton);

    const int titleTop = (windowHeight - kTitleHeight) / 2 - kTitleRaise;
    l.txt_name = QRect(0, titleTop, width, kTitleHeight);

    // Lists start at the middle; each label ends where its list begins.
    const int listLeft = width / 2;
    const int gradeTop = l.txt_name.bottom() + 1 + kRowGap;
    l.lblgrade = QRect(QPoint(listLeft - kGradeLabel.width(), gradeTop), kGradeLabel);
    l.cmbgrade = QRect(QPoint(listLeft, gradeTop), kList);
    const int paperTop = gradeTop + kGradeLabel.height() + kRowGap;
    l.lblshijuan = QRect(QPoint(listLeft - kPaperLabel.width(), paperTop), kPaperLabel);
    l.cmbshijuan = QRect(QPoint(listLeft, paperTop), kList);
    const int timeTop = paperTop + kPaperLabel.height() + kRowGap;
    l.lbltime = QRect(QPoint(listLeft - kTimeLabel.width(), timeTop), kTimeLabel);
    l.cmbtime = QRect(QPoint(listLeft, timeTop), kList);

    l.btn_begin = QRect(QPoint((width - kBeginButton.width()) / 2,
                               timeTop + kList.height() + kButtonGap),
                        kBeginButton);
    l.lblstate = QRect(QPoint(width - kNotice.width(),
                              clientHeight - kNotice.height() - kNoticeBottomMargin),
                       kNotice);

    const int bandTop = l.btn_begin.bottom() + 1 + kOptionsGap;
    int bandRight = width - kOptionsMargin;
    const int besideNotice = l.lblstate.left() - kOptionsMargin;
    // Beside the notice only when that leaves a usable strip; a window too small for both
    // keeps the full width.
    if (bandTop + kOptionsRow > l.lblstate.top() - 4 && 2 * besideNotice - width >= kOptionsMinWidth)
        bandRight = std::min(bandRight, besideNotice);
    const int bandLeft = width - bandRight;
    const int bandBottom = std::max(bandTop + kOptionsRow, l.lblstate.top() - 4);
    l.optionsBand = QRect(QPoint(bandLeft, bandTop), QPoint(bandRight - 1, bandBottom - 1));
    // A screen too low for the band under the start button: the strip goes to the top
    // left, beside the tool buttons.
    if (bandTop + kOptionsRow > clientHeight)
        l.optionsBand = QRect(kOptionsMargin, kToolButtonTop, l.btnhistory.left() - 2 * kOptionsMargin, kOptionsRow);
    return l;
}
