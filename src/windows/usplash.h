#pragma once
#include "drill/testoptions.h"
#include "platform/picturecache.h"
#include "store/paper.h"
#include "windows/adminwindow.h"

#include <QSize>
#include <QWidget>

#include <optional>

class OptionsStrip;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class SpeechService;
class TitleText;
struct ProgramSettings;

// The start screen, the program's main window: closing it ends the program. Creating it
// reads the settings file into `settings` (the values of LoadedSettings).
class Tfrmsplash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmsplash(ProgramSettings& settings, QWidget* parent = nullptr);

    // Refills the paper list from the selected grade's folder.
    void cmbgradeChange();
    // Clears and refills the grade list, selects the first grade, refills the papers. A
    // failure leaves the lists as far as they got.
    void RefillGrades();
    // Refills the paper list of the selected grade, when there are grades at all.
    void RefillPapers();
    // Caption and big title from StartTitle, vertical positions, focus (after every show
    // and whenever an administration window closes).
    void RefreshLayout();

    // Sizes the window for a screen and its work area: the whole screen without a frame
    // in full-screen form, otherwise screen width by work-area height with a fixed frame.
    void SizeToScreen(const QRect& screen, const QRect& workArea);
    // Lays the controls out for the current size (run from the show event).
    void FormShow();

    void btn_beginClick();
    void btnsystemClick();
    void btnsetClick();
    void btntestmodifyClick();
    void btnhistoryClick();
    void btnmimiClick();
    void btnexitClick();
    void lblstateClick();
    void tim_regTimer();

    // The paper of the current or last test, as the start button loaded it.
    const PaperDocument& paper() const { return xmldoc; }
    // The pupil's choices in the options strip for the next test.
    TestOptions startOptions() const;
    // The names used so far for 姓名, the latest one chosen.
    void setPupilNames(const QStringList& names, const QString& last);
    // The 听算 option follows whether `service` can read questions out.
    void watchSpeech(SpeechService& service);

    // Whether the background picture came from the data folder (else the built-in one).
    bool backgroundFromFile() const { return !backgroundPath_.isEmpty(); }
    // The background is taken from `cache` when it holds the picture at the shown size
    // (not owned; null: decoded every time). Set before the first show.
    void setPictureCache(const PictureCache* cache) { pictures_ = cache; }
    // Keeps a background that was decoded rather than taken from the cache in the cache,
    // for the next start, on a worker thread. Meant for after the first paint.
    void keepBackgroundInCache();

signals:
    // The start button: the chosen paper has been loaded; the test room is to take it
    // with the chosen time limit (an index of TimeLimitItems).
    void testRequested(const PaperDocument& paper, int timeLimitIndex);
    // One of the administration buttons (成绩记录 among them).
    void administrationRequested(AdminWindow window);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* imgbg = nullptr;
    TitleText* txt_name = nullptr;
    QToolButton* btnhistory = nullptr;  // 成绩记录
    QToolButton* btnsystem = nullptr;
    QToolButton* btnset = nullptr;
    QToolButton* btntestmodify = nullptr;
    QToolButton* btnmimi = nullptr;
    QToolButton* btnexit = nullptr;
    QLabel* lblgrade = nullptr;
    QComboBox* cmbgrade = nullptr;
    QLabel* lblshijuan = nullptr;
    QComboBox* cmbshijuan = nullptr;
    QLabel* lbltime = nullptr;
    QComboBox* cmbtime = nullptr;  // index 6: no time limit
    QPushButton* btn_begin = nullptr;
    QLabel* lblstate = nullptr;     // opens the help page
    OptionsStrip* pnloptions = nullptr;  // 姓名 and the other options of the next test
    QLineEdit* txt_temp = nullptr;  // zero width: parks the keyboard focus
    QTimer* tim_reg = nullptr;      // first-use guide, one shot
    PaperDocument xmldoc;           // the paper of the current or last test

    void FormCreate();
    void buildControls();
    void applyLayout();
    void updateBackground();
    void fitFrameToWorkArea();

    ProgramSettings& settings_;
    QString backgroundPath_;  // empty when the picture could not be read
    QSize backgroundSize_;
    const PictureCache* pictures_ = nullptr;
    // The picture file as decoded for the background shown, while it is not yet cached.
    std::optional<PictureCache::Stamp> uncachedBackground_;
    QSize outerSize_;         // windowed form: the size the frame must fit
    QPoint screenOrigin_;
    bool windowed_ = false;
    bool frameFitted_ = false;
};
