// What the test room adds for the results history: the summary's 成绩记录 button, the
// review's 错题重练 and the cause of a wrong answer in the review's details and tooltips.
#include "windows/utest.h"

#include "drill/course.h"
#include "store/paper.h"
#include "windows/controlnames.h"
#include "windows/look.h"
#include "windows/utest_model.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The title bar's width matches the 997-pixel title panel that buildReview creates. The review
// close mark is 64 pixels wide.
constexpr int kTitleBarWidth = 997;
constexpr int kCloseWidth = 64;
// The height of the review's details widget, and the height of the cause line at its foot.
constexpr int kDetailsHeight = 534;
constexpr int kCauseHeight = 30;
} // namespace

void Tfrmtest::buildResultsControls()
{
    btnhistory = new QPushButton(QStringLiteral("成绩记录"), this);
    btnhistory->setFocusPolicy(Qt::TabFocus);
    btnhistory->setCursor(Qt::PointingHandCursor);
    btnhistory->setToolTip(QStringLiteral("看看以前的成绩和进步曲线"));
    btnhistory->setFont(PixelFont(QStringLiteral("微软雅黑"), 22));
    btnhistory->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(43, 108, 134, 200); border: 2px solid rgba(255, 255, 255, 150);"
        " border-radius: 8px; }"
        "QPushButton:focus { border: 3px solid #FFD400; }"
        "QPushButton:hover { background: #35819F; }"
        "QPushButton:pressed { background: #1F5166; }"));
    btnhistory->resize(200, 48);
    btnhistory->hide();
    connect(btnhistory, &QPushButton::clicked, this, &Tfrmtest::btnhistoryClick);

    // In the review's title bar, left of its close mark.
    QWidget* title = lblclose->parentWidget();
    btnredo = new QPushButton(QStringLiteral("错题重练"), title);
    // The button spans x 803 to 923 (997 − 64 − 130 = 803, plus 120), ending 10 pixels left of the
    // close mark at 933.
    btnredo->setGeometry(kTitleBarWidth - kCloseWidth - 130, 4, 120, 29);
    btnredo->setCursor(Qt::PointingHandCursor);
    btnredo->setFont(PixelFont(QStringLiteral("楷体"), 18, true));
    btnredo->setStyleSheet(QStringLiteral(
        "QPushButton { color: #204040; background: #F2F9F9; border: 1px solid #D6ECEC; border-radius: 4px; }"
        "QPushButton:hover { background: white; }"
        "QPushButton:disabled { color: #7FA9A9; background: #5E9A9A; border-color: #7FA9A9; }"));
    connect(btnredo, &QPushButton::clicked, this, &Tfrmtest::btnredoClick);

    // At the foot of the details, under the pupil's answer (which is set at the top of its
    // place and leaves the foot free).
    QWidget* details = lblmykey->parentWidget();
    lblcause = new QLabel(details);
    // The label runs from y 500 to 530 (534 − 30 − 4 = 500), at the full width the details widget
    // had when this was built.
    lblcause->setGeometry(0, kDetailsHeight - kCauseHeight - 4, details->width(), kCauseHeight);
    lblcause->setAlignment(Qt::AlignCenter);
    lblcause->setFont(PixelFont(QStringLiteral("微软雅黑"), 17));
    SetLabelColour(lblcause, QColor(0xB0, 0x40, 0x00));
    NameControls({{btnhistory, "btnhistory"}, {btnredo, "btnredo"}, {lblcause, "lblcause"}});
}

void Tfrmtest::placeResultsControls()
{
    // Centred across the layout width, 24 pixels below 返回.
    btnhistory->move((layoutWidth_ - btnhistory->width()) / 2, btnback->y() + btnback->height() + 24);
}

void Tfrmtest::showResultsControls(bool ended)
{
    btnhistory->setVisible(ended);
    // Before the test has ended, the list is empty, so 错题重练 stays disabled.
    const QList<QuestionItem> wrong = ended ? WrongQuestionItems(lastRecord_.questions) : QList<QuestionItem>();
    btnredo->setEnabled(!wrong.isEmpty());
    btnredo->setToolTip(wrong.isEmpty() ? QStringLiteral("这次没有做错的题")
                                        : QStringLiteral("把这次做错的 %1 道题再练一遍").arg(wrong.size()));
    if (!ended)
        return;
    // The tooltips of the review's rows.
    QList<MistakeCause> causes;
    // Each course row is matched to a judged question by comparing the question's number as text;
    // for example, row number "7" matches q.number 7. A row with no match gets MistakeCause::None.
    // The causes are appended in row order, so setCauses lines them up with the model's rows.
    for (const QuestionRow& row : course_.rows()) {
        MistakeCause cause = MistakeCause::None;
        for (const JudgedQuestion& q : lastRecord_.questions) {
            if (QString::number(q.number) == row.number) {
                cause = q.cause();
                break;
            }
        }
        causes << cause;
    }
    model_->setCauses(causes);
}

void Tfrmtest::showCauseOf(int row)
{
    // −1 clears the cause line. A row without a cause gets an empty tooltip and so an empty line.
    const QString line =
        row >= 0 ? model_->index(row, 0).data(Qt::ToolTipRole).toString() : QString();
    lblcause->setText(line);
    lblcause->setToolTip(line);
}

void Tfrmtest::btnhistoryClick()
{
    emit historyRequested(lastRecord_.pupil);
}

void Tfrmtest::btnredoClick()
{
    const QList<QuestionItem> wrong = WrongQuestionItems(lastRecord_.questions);
    // The wrong questions are worked out afresh from the record, and an empty list sends no
    // request.
    if (wrong.isEmpty())
        return;
    // The copy keeps the rest of the last record but drops its questions, paper hash and start
    // time, and marks it as practice. It goes out as the header of the new practice run.
    TestRecord header = lastRecord_;
    header.questions.clear();
    header.paperHash.clear();
    header.started = QDateTime();
    header.practice = true;
    emit practiceRequested(wrong, header);
}
