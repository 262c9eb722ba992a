#pragma once
#include "store/settings.h"
#include "windows/adminwindow.h"

#include <QObject>

#include <QList>

#include <memory>
#include <optional>

class PaperDocument;
class SpeechService;
class ResultsDatabase;
class QWidget;
class TfrmBasicSet;
class TfrmHistory;
class Tfrmpass;
class Tfrmset;
class Tfrmsplash;
class Tfrmsystemset;
class TfrmTestSet;
class Tfrmtest;
class GeneratorWindow;
enum class RoomExit;
struct QuestionItem;
struct TestRecord;

// The owner of the seven windows (and of 成绩记录, the results history's window) and of the
// settings they share. It creates the windows once, in a fixed order (the start screen
// first: creating it reads the settings file), keeps them until the program ends, and
// carries every hand-over between them: a window announces what happened, the coordinator
// shows, hides or refills the others. No window knows another.
class WindowCoordinator : public QObject {
    Q_OBJECT
public:
    WindowCoordinator();
    ~WindowCoordinator() override;
    WindowCoordinator(const WindowCoordinator&) = delete;
    WindowCoordinator& operator=(const WindowCoordinator&) = delete;

    Tfrmsplash* startScreen() const { return splash_; }
    TfrmBasicSet* paperEditor() const { return editor_; }
    Tfrmsystemset* systemSettings() const { return systemSettings_; }
    TfrmTestSet* paperManagement() const { return paperManagement_; }
    Tfrmtest* testRoom() const { return room_; }
    Tfrmpass* passwordChange() const { return password_; }
    Tfrmset* login() const { return login_; }
    // The question generator: null until paper management first asks for it.
    GeneratorWindow* generator() const { return generator_; }
    ProgramSettings& settings() { return settings_; }
    const ProgramSettings& settings() const { return settings_; }

    // ---- results history ----
    ResultsDatabase& results() const { return *results_; }
    TfrmHistory* history() const { return history_; }
    // The start screen's 姓名 list from the history: the names used so far, the latest chosen.
    void refreshPupilNames();
    // ---- end of results history ----

    // Reads questions out with `service` from now on (the start screen's 听算 follows its
    // state; the test room says through speech()). The program installs the engine's
    // once the start screen is painted; until then the one installed at construction.
    void useSpeech(SpeechService& service);

    // The administration window for `window`.
    QWidget* administrationWindow(AdminWindow window) const;

private:
    void startTest(const PaperDocument& paper, int timeLimitIndex);
    GeneratorWindow* generatorWindow();
    void leaveTestRoom(RoomExit how);
    // A test's record from the test room, into the history; a history that cannot take it
    // says why, once the summary is up, and the room goes on.
    void storeTest(const TestRecord& test);
    // 成绩记录, read-only over the test room's summary.
    void showHistoryOverRoom(const QString& pupil);
    // A practice of `questions` asked for while the history was open: it starts once the
    // history has closed.
    void notePractice(const QList<QuestionItem>& questions, const TestRecord& header);
    void startPendingPractice();
    // Starts a test of `questions` in the test room, without a time limit, recorded as
    // practice.
    void startPractice(const QList<QuestionItem>& questions, const TestRecord& header);
    // An administration button on the start screen: the window itself, or the login window
    // first when the password switch is on (read at every press).
    void requestAdministration(AdminWindow window);
    // Shows an administration window modally; when it has closed, the start screen lays
    // itself out again with the current start title.
    void showAdministration(AdminWindow window);

    ProgramSettings settings_;
    std::unique_ptr<ResultsDatabase> results_;
    Tfrmsplash* splash_ = nullptr;
    TfrmBasicSet* editor_ = nullptr;
    Tfrmsystemset* systemSettings_ = nullptr;
    TfrmTestSet* paperManagement_ = nullptr;
    Tfrmtest* room_ = nullptr;
    Tfrmpass* password_ = nullptr;
    Tfrmset* login_ = nullptr;
    GeneratorWindow* generator_ = nullptr;
    TfrmHistory* history_ = nullptr;
    struct PendingPractice;
    std::unique_ptr<PendingPractice> pendingPractice_;
};
