#pragma once
#include "drill/course.h"
#include "drill/keypairing.h"
#include "drill/pacer.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTableWidget;

// The test room: one paper, one question at a time, judged at once; at the end a
// summary and the review of every question.
class Tfrmtest : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmtest(QWidget* parent = nullptr);

    // Armed by the start screen before it shows the test room.
    QProgressBar* pro_time = nullptr;  // the countdown gauge, in 100 ms ticks
    QLabel* lblprograss = nullptr;
    QTimer* Timer1 = nullptr;          // countdown, 100 ms
    QTimer* tim_All = nullptr;         // elapsed time, 1 s
    int ElapsedSeconds = 0;

    QLabel* imgbg = nullptr;
    QLabel* lblstate = nullptr;
    QToolButton* btnquit = nullptr;
    QToolButton* btnface = nullptr;
    QToolButton* btnexit = nullptr;
    QLabel* lbl_show = nullptr;
    QLineEdit* txtkey = nullptr;
    QFrame* pnlfenshu = nullptr;
    QLineEdit* edit1 = nullptr;  // numerator
    QLineEdit* edit2 = nullptr;  // denominator
    QLineEdit* edit3 = nullptr;  // whole number
    QFrame* shpfac = nullptr;    // fraction bar
    QPushButton* btn_next = nullptr;
    QPushButton* btnshow = nullptr;
    QPushButton* btnback = nullptr;

    // Review panel.
    QFrame* pnlshow = nullptr;
    QLabel* lblclose = nullptr;
    QTableWidget* LVmodify = nullptr;
    QLabel* lbltimu = nullptr;
    QLabel* lbldaan = nullptr;
    QLabel* lblmykey = nullptr;

    const TestCourse& course() const { return course_; }
    int BackgroundIndex() const { return backgroundIndex_; }
    // Time source of the countdown and the elapsed time (tests drive their own).
    void setClock(const MonotonicClock* clock);

    void FormShow();
    void LVmodifyClick();
    void LVmodifyChange();
    void txtkeyKeyDown();
    void txtkeyKeyUp(int key);
    void Edit1KeyUp();
    void btn_nextClick();
    void Timer1Timer();
    void tim_AllTimer();
    void EndTest(const QString& message, const QString& summary, int pointSize);
    void TrimUnanswered();
    void btnquitClick();
    void btnbackClick();
    void btnexitClick();
    void btnfaceClick();
    void btnshowClick();
    void lblcloseClick();
    void PlayKeySound();
    // Warns when the key sound cannot be played (run once the start screen is painted).
    void CheckKeySound();

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildReview();
    void setUpWindow();
    void loadQuestions();
    void presentQuestion();
    void presentFraction(const QString& answer);
    void presentSingleBox();
    void showDetails();
    void startClock();
    void enableCountdown();
    AnswerBoxes readBoxes() const;
    void judgeCurrent();
    void writeRow(int index);
    void selectRow(int index);
    bool untimed() const;
    void applyBackground(int index);
    void applyScheme(int index);
    void loadBackgroundPicture();

    TestCourse course_;
    KeyPairing txtkeyKeys_;
    TickPacer countdownPacer_;
    TickPacer elapsedPacer_;
    int backgroundIndex_ = 3;
    int layoutWidth_ = 1044;   // the start screen's outer size, taken at show
    int layoutHeight_ = 625;
};
