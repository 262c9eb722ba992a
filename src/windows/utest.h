#pragma once
#include "drill/course.h"
#include "drill/dictation.h"
#include "drill/keypairing.h"
#include "drill/pacer.h"
#include "drill/testoptions.h"
#include "drill/testrecord.h"
#include "store/paper.h"

#include <QWidget>

class Keypad;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTableView;
class TestRowsModel;
struct ProgramSettings;

// How the pupil left the test room: back to the start screen, or out of the program.
enum class RoomExit { BackToStart, EndProgram };

// The test room: one paper, one question at a time, judged at once; at the end a
// summary and the review of every question.
class Tfrmtest : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmtest(const ProgramSettings& settings, QWidget* parent = nullptr);

    // Takes the next test: its questions, the time limit chosen on the start screen (an
    // index of TimeLimitItems) and the start screen's caption and outer size, which the
    // room takes as its own. Showing the room then starts the test.
    void startTest(const PaperListing& questions, int timeLimitIndex, const QString& caption, QSize outerSize);
    // Who takes the next test and on what (pupil, grade, paper and its hash, practice):
    // the room fills in the rest of the record as the test goes.
    void recordAs(const TestRecord& header);

    // The pupil's options for the next test (听算, the keypad), from the start screen.
    void setTestOptions(const TestOptions& options);

    const TestCourse& course() const { return course_; }
    const DictationTiming& dictation() const { return dictation_; }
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
    // 听算: "再听一遍" (and F5) reads the question again; the reading's own 100 ms timer.
    void btnrepeatClick();
    void tim_speechTimer();
    // Warns when the key sound cannot be played (run once the start screen is painted).
    void CheckKeySound();

signals:
    // The room has closed: "返回" or the end of a test lead back to the start screen,
    // "退出" or the close box during a test end the program.
    void left(RoomExit how);
    // A test has ended, or was left with questions answered: its record, for the history.
    // Sent once per test, after the summary is on the screen.
    void testRecorded(const TestRecord& test);
    // The summary's 成绩记录 button: the history, to look at.
    void historyRequested(const QString& pupil);
    // The review's 错题重练: practise these questions, recorded under `header`.
    void practiceRequested(const QList<QuestionItem>& questions, const TestRecord& header);

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QProgressBar* pro_time = nullptr;  // shows the course's gauge
    QLabel* lblprograss = nullptr;
    QTimer* Timer1 = nullptr;          // countdown, 100 ms
    QTimer* tim_All = nullptr;         // elapsed time, 1 s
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
    QTableView* LVmodify = nullptr;
    QLabel* lbltimu = nullptr;
    QLabel* lbldaan = nullptr;
    QLabel* lblmykey = nullptr;
    // 听算 and the keypad (hidden unless the pupil chose them).
    QPushButton* btnrepeat = nullptr;
    QTimer* tim_speech = nullptr;
    Keypad* keypad = nullptr;

    void buildControls();
    void buildOnce();
    void prepareKeySound();
    bool built_ = false;
    void buildReview();
    void buildAids();
    void placeAids();
    // 听算: reads the current question out (again), and acts on what the timing says.
    void readQuestion();
    void applyDictation(DictationTiming::Change change);
    void endDictation();
    void keypadNextBox();
    void setUpWindow();
    void loadQuestions();
    void presentQuestion();
    void presentFraction(const QString& answer);
    void presentSingleBox();
    void showDetails();
    void startClock();
    // Starts and stops the two timers as the course's clock says.
    void syncClocks();
    void showGauge();
    AnswerBoxes readBoxes() const;
    void judgeCurrent();
    void selectRow(int index);
    void applyBackground(int index);
    void applyScheme(int index);
    void loadBackgroundPicture();
    // The record of the test so far, sent with how it ended.
    void finishRecord(TestEnding ending);
    // The summary's and the review's parts that lead to the history (utest_results.cpp).
    void buildResultsControls();
    void placeResultsControls();
    void showResultsControls(bool ended);
    void showCauseOf(int row);
    void btnhistoryClick();
    void btnredoClick();

    const ProgramSettings& settings_;
    TestCourse course_;
    TestRowsModel* model_ = nullptr;
    bool selectingRow_ = false;  // the room moves the list's current row itself
    PaperListing questions_;
    int timeLimitIndex_ = 0;
    QString caption_;
    QSize outerSize_;
    KeyPairing txtkeyKeys_;
    TickPacer countdownPacer_;
    TickPacer elapsedPacer_;
    PupilOptions aids_;
    DictationTiming dictation_;
    QMetaObject::Connection speechDone_;
    int backgroundIndex_ = 3;
    int layoutWidth_ = 1044;   // the start screen's outer size, taken at show
    int layoutHeight_ = 625;
    // The record of the running test, and of the last one (for the review's 错题重练).
    QPushButton* btnhistory = nullptr;  // summary: 成绩记录
    QPushButton* btnredo = nullptr;     // review title bar: 错题重练
    QLabel* lblcause = nullptr;         // review details: 错因
    TestRecord lastRecord_;
    const MonotonicClock* clock_ = &SteadyClock();
    TestRecord record_;
    bool recordOpen_ = false;        // a test runs whose record is not sent yet
    qint64 startedMs_ = 0;           // on clock_, when the start button was pressed
    qint64 questionShownMs_ = 0;     // when the current question was presented
    TestEnding ending_ = TestEnding::Finished;
};
