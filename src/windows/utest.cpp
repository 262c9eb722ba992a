#include "windows/utest.h"

#include "drill/showntext.h"
#include "drill/timelimits.h"
#include "platform/keysound.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "store/settings.h"
#include "text/lines.h"
#include "windows/controlnames.h"
#include "windows/keypad.h"
#include "windows/look.h"
#include "windows/utest_look.h"
#include "windows/utest_model.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kCountdownTickMs = 100;
constexpr int kElapsedTickMs = 1000;
constexpr int kQuestionHeight = 260;  // the question area above the answer box
constexpr int kGeneralPoints = 85;    // question type for the single answer box
constexpr int kFractionPoints = 60;   // drawn fractions need room for three lines
constexpr int kFinishedPoints = 42;
constexpr int kTimeUpPoints = 60;
constexpr int kCounterWidth = 185;    // the question counter's designed width

const QString kNotice = QStringLiteral("测试说明！");

QString LoadFailureText()
{
    return QStringLiteral("载入试卷题目时出错，请检测试卷内容是否正确！\r\r") + SupportLine();
}

// No question to present: an empty paper.
struct NoQuestion : std::runtime_error {
    NoQuestion() : std::runtime_error("no question") {}
};

} // namespace

Tfrmtest::Tfrmtest(const ProgramSettings& settings, QWidget* parent)
    : QWidget(parent)
    , settings_(settings)
    , countdownPacer_(&SteadyClock(), kCountdownTickMs)
    , elapsedPacer_(&SteadyClock(), kElapsedTickMs)
{
    setWindowTitle(QStringLiteral("仿真考场"));
    resize(1044, 625);

    Timer1 = new QTimer(this);
    Timer1->setInterval(kCountdownTickMs);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Tfrmtest::Timer1Timer);
    tim_All = new QTimer(this);
    tim_All->setInterval(kElapsedTickMs);
    tim_All->setTimerType(Qt::PreciseTimer);
    connect(tim_All, &QTimer::timeout, this, &Tfrmtest::tim_AllTimer);
    NameControls({{Timer1, "Timer1"}, {tim_All, "tim_All"}});
}

// The controls, fonts and the review are made at the first show: the room is created
// hidden at start-up and stays so until a test starts.
void Tfrmtest::buildOnce()
{
    if (built_)
        return;
    built_ = true;
    buildControls();
    buildReview();
    buildAids();
    buildResultsControls();
}

void Tfrmtest::CheckKeySound()
{
    // The key sound needs an MP3 decoder; without one the program goes on silently.
    if (!keySound().canPlayKeySound())
        ShowError(nullptr, QString(), QStringLiteral("播放声音的库文件版本不合适!"));
}

void Tfrmtest::setClock(const MonotonicClock* clock)
{
    countdownPacer_.setClock(clock);
    elapsedPacer_.setClock(clock);
    clock_ = clock;
}

void Tfrmtest::recordAs(const TestRecord& header)
{
    record_ = header;
    record_.questions.clear();
}

void Tfrmtest::startTest(const PaperListing& questions, int timeLimitIndex, const QString& caption, QSize outerSize)
{
    questions_ = questions;
    timeLimitIndex_ = timeLimitIndex;
    caption_ = caption;
    outerSize_ = outerSize;
    // The clock starts now, as the start button is pressed; showing the room takes a moment
    // of the pupil's time too.
    course_.arm(timeLimitIndex);
    syncClocks();
    record_.started = QDateTime::currentDateTime();
    startedMs_ = clock_->nowMs();
}

// Frame and size must be settled before the window appears: changing window flags
// while visible would hide it again.
void Tfrmtest::setVisible(bool visible)
{
    if (visible)
        buildOnce();
    if (visible && !isVisible())
        setUpWindow();
    QWidget::setVisible(visible);
}

void Tfrmtest::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void Tfrmtest::setUpWindow()
{
    QSize outer = frameGeometry().size();
    if (outerSize_.isValid()) {
        setWindowTitle(caption_);
        outer = outerSize_;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (settings_.loaded.FullScreenStart)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                 | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    const QSize frame = frameGeometry().size() - size();
    setFixedSize(outer - frame);
    move(0, 0);
    layoutWidth_ = outer.width();
    layoutHeight_ = outer.height();
}

void Tfrmtest::FormShow()
{
    buildOnce();
    prepareKeySound();
    const int W = layoutWidth_;
    const int H = layoutHeight_;
    const int clientHeight = height();
    pnlshow->hide();

    lbl_show->setGeometry(0, H / 2 - kQuestionHeight, W, kQuestionHeight);
    pro_time->setGeometry(0, clientHeight - pro_time->height(), W, pro_time->height());
    lblprograss->setGeometry(pro_time->geometry());
    const int answerTop = lbl_show->y() + lbl_show->height() + 40;
    txtkey->move((W - txtkey->width()) / 2, answerTop);
    pnlfenshu->move((W - pnlfenshu->width()) / 2, answerTop);
    btn_next->move(W - btn_next->width() - 80, H - pro_time->height() - btn_next->height() - 60);
    btnexit->move(W - btnexit->width() - 15, btnexit->y());
    btnface->move(btnexit->x() - btnexit->width() - 20, btnexit->y());
    btnquit->move(btnface->x() - btnquit->width() - 20, btnexit->y());
    btnshow->move(W / 2 - btnshow->width() - 30, txtkey->y() + 60);
    btnback->move(W / 2 + 30, txtkey->y() + 60);
    placeResultsControls();

    txtkey->clear();
    lbl_show->clear();
    lblstate->clear();
    btnback->hide();
    btnshow->hide();
    showResultsControls(false);
    btn_next->setEnabled(true);
    btn_next->show();
    applyBackground(3);
    pnlfenshu->hide();
    txtkey->hide();
    placeAids();

    // A fresh course; its clock has been running since the test was started.
    course_.arm(timeLimitIndex_);
    record_.questions.clear();
    record_.paperHash = record_.paperHash.isEmpty() ? PaperContentHash(questions_.items) : record_.paperHash;
    if (!record_.started.isValid())
        record_.started = QDateTime::currentDateTime();
    recordOpen_ = true;
    ending_ = TestEnding::Finished;
    model_->reload();
    countdownPacer_.restart();
    elapsedPacer_.restart();
    syncClocks();
    showGauge();
    pro_time->show();
    lblprograss->show();

    loadQuestions();
    try {
        selectRow(0);
        presentQuestion();
    } catch (const std::exception&) {
        if (!course_.loadFailureReported())
            ShowInfo(this, kNotice, LoadFailureText());
        course_.noteLoadFailure();
        btn_next->setEnabled(false);
    }

    course_.start();
    if (course_.rows().isEmpty()) {
        pro_time->hide();
        lblprograss->hide();
        course_.stopClock();
        syncClocks();
    }
    showGauge();
}

void Tfrmtest::showGauge()
{
    pro_time->setMaximum(course_.gaugeMaximum());
    pro_time->setValue(course_.gaugeValue());
}

void Tfrmtest::syncClocks()
{
    const auto sync = [](QTimer* timer, bool running, TickPacer& pacer) {
        if (running && !timer->isActive()) {
            timer->start();
            pacer.restart();
        } else if (!running) {
            timer->stop();
        }
    };
    sync(Timer1, course_.countdownRunning(), countdownPacer_);
    sync(tim_All, course_.elapsedRunning(), elapsedPacer_);
}

void Tfrmtest::loadQuestions()
{
    // One reset for a paper of many thousands of questions.
    for (const QuestionItem& item : questions_.items)
        course_.addQuestion(item);
    model_->reload();
    if (!questions_.complete) {
        ShowInfo(this, kNotice, LoadFailureText());
        course_.noteLoadFailure();
        btn_next->setEnabled(false);
    }
}

// Moves the current row without the list's change event: the callers present the row
// themselves.
void Tfrmtest::selectRow(int index)
{
    course_.select(index);
    selectingRow_ = true;
    LVmodify->setCurrentIndex(model_->index(index, 0));
    selectingRow_ = false;
}

void Tfrmtest::LVmodifyClick()
{
    if (!pnlshow->isHidden())
        showDetails();
    else
        presentQuestion();
}

void Tfrmtest::LVmodifyChange()
{
    if (selectingRow_)
        return;
    try {
        if (pnlshow->isHidden())
            course_.select(LVmodify->currentIndex().row());
        LVmodifyClick();
    } catch (const std::exception&) {
        // A question that cannot be shown is passed over here; judging it reports it.
    }
}

void Tfrmtest::presentQuestion()
{
    if (!course_.hasCurrent())
        throw NoQuestion();
    const QuestionRow& row = course_.currentRow();
    lblstate->setText(CounterText(course_.current(), int(course_.rows().size())));
    // A long paper's counter ("题目:1000/1000") needs more than the designed width.
    lblstate->resize(std::max(kCounterWidth, lblstate->sizeHint().width()), lblstate->height());
    lbl_show->setTextFormat(Qt::PlainText);
    lbl_show->setText(ElideLongText(row.question, kShownLabelChars));
    questionShownMs_ = clock_->nowMs();
    startClock();
    if (IsFractionType(course_.currentType()))
        presentFraction(row.answer);
    else
        presentSingleBox();
    if (aids_.dictation) {
        dictation_.present(SpeakQuestion(row.question));
        lbl_show->setVisible(dictation_.textShown());
        readQuestion();
    }
}

void Tfrmtest::presentFraction(const QString& answer)
{
    QFont font = lbl_show->font();
    font.setFamily(QStringLiteral("宋体"));
    font.setPointSize(kFractionPoints);
    lbl_show->setFont(FractionFont(font));
    SetEvenSignText(lbl_show, ElideLongText(course_.currentRow().question, kShownLabelChars));
    lbl_show->setWordWrap(false);
    lbl_show->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawn fraction stands as a left-aligned block centred on the window. The label
    // gets room to the right, up to the window's edge.
    lbl_show->adjustSize();
    lbl_show->move((layoutWidth_ - lbl_show->width()) / 2, lbl_show->y());
    lbl_show->resize(std::min(lbl_show->width() * 2, width() - lbl_show->x()), lbl_show->height());

    pnlfenshu->show();
    txtkey->hide();
    edit1->clear();
    edit2->clear();
    edit3->clear();
    if (ChooseFractionLayout(answer) == FractionLayout::Mixed) {
        edit3->show();
        edit1->setGeometry(92, edit1->y(), 112, edit1->height());
    } else {
        edit3->hide();
        edit1->setGeometry(edit3->x(), edit1->y(), 199, edit1->height());
    }
    edit2->setGeometry(edit1->x(), edit2->y(), edit1->width(), edit2->height());
    shpfac->setGeometry(edit1->x() - 1, shpfac->y(), edit1->width() + 2, shpfac->height());
    (edit3->isHidden() ? edit1 : edit3)->setFocus();
}

void Tfrmtest::presentSingleBox()
{
    QFont font = lbl_show->font();
    font.setFamily(QStringLiteral("宋体"));
    font.setPointSize(kGeneralPoints);
    lbl_show->setFont(font);
    lbl_show->setWordWrap(true);
    lbl_show->setAlignment(Qt::AlignCenter);
    lbl_show->setGeometry(0, lbl_show->y(), layoutWidth_, kQuestionHeight);
    pnlfenshu->hide();
    txtkey->show();
    txtkey->clear();
    txtkey->setFocus();
}

// The countdown resumes from where it stood with every question.
void Tfrmtest::startClock()
{
    course_.presentClock();
    syncClocks();
}

void Tfrmtest::txtkeyKeyDown()
{
    // Only the time before the first key of a question counts: typing is never rushed.
    course_.pauseForKey();
    syncClocks();
    dictation_.pupilTyped();
}

void Tfrmtest::txtkeyKeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!TrimBlanks(txtkey->text()).isEmpty())
            btn_nextClick();
        return;
    }
    PlayKeySound();
}

void Tfrmtest::Edit1KeyUp()
{
    PlayKeySound();
}

void Tfrmtest::PlayKeySound()
{
    keySound().play(dataPath(QStringLiteral("Data\\systxt\\tip.mp3")));
}

// The key sound's output is opened as the room appears, not at the start of the program
// and not in the middle of the first answer.
void Tfrmtest::prepareKeySound()
{
    QTimer::singleShot(0, this, [] { keySound().prepare(dataPath(QStringLiteral("Data\\systxt\\tip.mp3"))); });
}

bool Tfrmtest::eventFilter(QObject* watched, QEvent* event)
{
    const bool answerBox = watched == txtkey || watched == edit1 || watched == edit2 || watched == edit3;
    // 听算: F5 in an answer box reads the question again; it is no key of the answer.
    if (answerBox && aids_.dictation && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        if (event->type() == QEvent::KeyPress)
            btnrepeatClick();
        return true;
    }
    if (answerBox && event->type() == QEvent::KeyPress) {
        if (watched == txtkey)
            txtkeyKeys_.pressed(static_cast<QKeyEvent*>(event)->key());
        txtkeyKeyDown();
    } else if (answerBox && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            if (watched != txtkey)
                Edit1KeyUp();
            else if (txtkeyKeys_.released(key->key()))
                txtkeyKeyUp(key->key());
        }
    } else if (watched == txtkey && event->type() == QEvent::FocusOut) {
        txtkeyKeys_.clear();
    } else if (watched == lblclose) {
        if (event->type() == QEvent::Enter)
            SetLabelColour(lblclose, QColor(0xFF, 0, 0));
        else if (event->type() == QEvent::Leave)
            SetLabelColour(lblclose, Qt::white);
        else if (event->type() == QEvent::MouseButtonRelease)
            lblcloseClick();
    }
    return QWidget::eventFilter(watched, event);
}

AnswerBoxes Tfrmtest::readBoxes() const
{
    AnswerBoxes boxes;
    boxes.key = txtkey->text();
    boxes.numerator = edit1->text();
    boxes.denominator = edit2->text();
    boxes.whole = edit3->isHidden() ? QString() : edit3->text();
    return boxes;
}

void Tfrmtest::judgeCurrent()
{
    const AnswerBoxes boxes = readBoxes();
    course_.submit(boxes);
    model_->rowJudged(course_.current());
    record_.questions.append(
        JudgedFromRow(course_.currentRow(), boxes.whole, std::max<qint64>(0, clock_->nowMs() - questionShownMs_)));
}

void Tfrmtest::btn_nextClick()
{
    if (!course_.canAnswer())
        return;
    try {
        judgeCurrent();
        if (course_.elapsedRunning()) {
            course_.advanceGauge();
            showGauge();
        }
        if (course_.isLast()) {
            EndTest(FinishedMessage(), FinishedSummary(course_.answered(), course_.right(), course_.secondsUsed()),
                    kFinishedPoints);
        } else {
            selectRow(course_.current() + 1);
            presentQuestion();
        }
    } catch (const std::exception& e) {
        ReportUnhandledError(QString::fromStdString(e.what()));
    }
}

void Tfrmtest::Timer1Timer()
{
    if (!course_.countdownRunning())
        return;  // paused by a key, or the test is over
    const bool timeUp = course_.countDown(countdownPacer_.ticksDue());
    showGauge();
    lblprograss->setText(RemainingText(course_.ticksLeft()));
    if (!timeUp)
        return;
    syncClocks();
    try {
        judgeCurrent();
    } catch (const std::exception& e) {
        ReportUnhandledError(QString::fromStdString(e.what()));
        return;
    }
    ending_ = TestEnding::TimeUp;
    EndTest(TimeUpMessage(course_.timeLimitText()), TimeUpSummary(course_.answered(), course_.right()),
            kTimeUpPoints);
}

void Tfrmtest::tim_AllTimer()
{
    if (!course_.elapsedRunning())
        return;
    course_.countSeconds(elapsedPacer_.ticksDue());
    lblprograss->setText(ElapsedText(course_.total(), course_.current(), course_.elapsedSeconds()));
}

void Tfrmtest::EndTest(const QString& message, const QString& summary, int pointSize)
{
    course_.end();
    syncClocks();
    endDictation();
    ShowInfo(this, QStringLiteral("测试完成！"), message);

    lbl_show->setWordWrap(true);
    lbl_show->setAlignment(Qt::AlignCenter);
    lbl_show->setTextFormat(Qt::PlainText);
    lbl_show->setText(summary);
    QFont font = lbl_show->font();
    font.setPointSize(pointSize);
    lbl_show->setFont(font);
    lbl_show->setGeometry(0, btnback->y() - lbl_show->height() - 40, layoutWidth_, lbl_show->height());

    txtkey->hide();
    pro_time->hide();
    btn_next->hide();
    btnrepeat->hide();
    keypad->hide();
    btnback->show();
    btnshow->show();
    pnlfenshu->hide();
    lblprograss->hide();
    lblstate->clear();
    TrimUnanswered();
    finishRecord(ending_);
}

void Tfrmtest::finishRecord(TestEnding ending)
{
    if (!recordOpen_)
        return;
    recordOpen_ = false;
    record_.timeLimitSeconds = TimeLimitSeconds(timeLimitIndex_);
    record_.summarySeconds = course_.secondsUsed();
    record_.wallMilliseconds = std::max<qint64>(0, clock_->nowMs() - startedMs_);
    record_.ending = ending;
    // A test left before its first answer leaves nothing worth keeping.
    lastRecord_ = record_;
    // The summary is complete before the record goes: a box about it comes over the whole.
    if (course_.ended())
        showResultsControls(true);
    if (!record_.questions.isEmpty())
        emit testRecorded(record_);
    record_.started = QDateTime();
    record_.paperHash.clear();
}

void Tfrmtest::TrimUnanswered()
{
    course_.trimUnanswered();
    model_->reload();
}

void Tfrmtest::btnquitClick()
{
    course_.stopClock();
    syncClocks();
    course_.leaveToStart();
    close();
}

void Tfrmtest::btnbackClick()
{
    close();
}

void Tfrmtest::btnexitClick()
{
    course_.leaveProgram();
    close();
}

// Back to the start screen after "返回" or the end of a test; during a test the frame's
// close box and "退出" end the program.
void Tfrmtest::closeEvent(QCloseEvent* event)
{
    course_.stopClock();
    syncClocks();
    endDictation();
    event->accept();
    finishRecord(TestEnding::Unfinished);
    emit left(course_.returnsToStart() ? RoomExit::BackToStart : RoomExit::EndProgram);
}

void Tfrmtest::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!imgbg)
        return;
    imgbg->setGeometry(rect());
    loadBackgroundPicture();
}
