#include "app/coordinator.h"

#include "app/firstpaint.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/speech.h"
#include "results/resultsdb.h"
#include "store/datapaths.h"
#include "store/paper.h"
#include "drill/timelimits.h"
#include "windows/ubasicset.h"
#include "windows/ugenerate.h"
#include "windows/uhistory.h"
#include "windows/upassword.h"
#include "windows/uset.h"
#include "windows/usplash.h"
#include "windows/usystemset.h"
#include "windows/utest.h"
#include "windows/utestset.h"

#include <QDir>
#include <QFileInfo>

struct WindowCoordinator::PendingPractice {
    QList<QuestionItem> questions;
    TestRecord header;
};

WindowCoordinator::WindowCoordinator()
    : settings_(dataPath(QStringLiteral("Data\\self\\Set.ini")))
    , results_(std::make_unique<ResultsDatabase>(ResultsDatabase::defaultPath()))
{
    splash_ = new Tfrmsplash(settings_);
    StampStartupPhase("startscreen");
    editor_ = new TfrmBasicSet(settings_.store);
    systemSettings_ = new Tfrmsystemset(settings_);
    paperManagement_ = new TfrmTestSet(settings_.store);
    room_ = new Tfrmtest(settings_);
    password_ = new Tfrmpass(settings_);
    login_ = new Tfrmset(settings_);
    history_ = new TfrmHistory(*results_);
    StampStartupPhase("windows");

    // The hand-overs, one connection each.
    // Start screen, start button: the test room takes the paper and shows in its place.
    connect(splash_, &Tfrmsplash::testRequested, this, &WindowCoordinator::startTest);
    // Test room closed: back to the start screen, or the end of the program.
    connect(room_, &Tfrmtest::left, this, &WindowCoordinator::leaveTestRoom);
    // Test room, a test ended or left: its record goes into the history.
    connect(room_, &Tfrmtest::testRecorded, this, &WindowCoordinator::storeTest);
    // Start screen, administration buttons: the window itself, or the login window first.
    connect(splash_, &Tfrmsplash::administrationRequested, this, &WindowCoordinator::requestAdministration);
    // Login window, right password: the requested window.
    connect(login_, &Tfrmset::accessGranted, this, &WindowCoordinator::showAdministration);
    // Login window, "修改密码": the password window takes its place.
    connect(login_, &Tfrmset::passwordChangeRequested, this, [this](const QPoint& at) {
        password_->move(at);
        password_->show();
    });
    // Password window closed: the login window comes back where it was.
    connect(password_, &Tfrmpass::closedAt, this, [this](const QPoint& at) {
        login_->move(at);
        login_->show();
    });
    // System settings closed after a grade change: the start screen's grades and papers.
    connect(systemSettings_, &Tfrmsystemset::gradesChanged, splash_, &Tfrmsplash::RefillGrades);
    // Paper management closed after a paper change: the start screen's papers.
    connect(paperManagement_, &TfrmTestSet::papersChanged, splash_, &Tfrmsplash::RefillPapers);
    // Paper management, "自动出题": the generator over it, for the grade it shows.
    // The generator is not one of the windows made at start-up: it is made at its first use.
    connect(paperManagement_, &TfrmTestSet::generatorRequested, this, [this](const QString& grade) {
        GeneratorWindow* generator = generatorWindow();
        generator->setStartGrade(grade);
        ShowModal(generator);
    });

    // ---- results history ----
    // Test room, summary's 成绩记录: the history to look at, over the room.
    connect(room_, &Tfrmtest::historyRequested, this, &WindowCoordinator::showHistoryOverRoom);
    // Test room, review's 错题重练: a practice of the wrong questions, in the same room.
    connect(room_, &Tfrmtest::practiceRequested, this, &WindowCoordinator::startPractice);
    // History, 错题重练 or 错题本重练: the practice starts when the history has closed.
    connect(history_, &TfrmHistory::practiceRequested, this, &WindowCoordinator::notePractice);
    // History, 保存为错题卷: the start screen's papers (the editor reads them as it opens).
    connect(history_, &TfrmHistory::papersChanged, splash_, &Tfrmsplash::RefillPapers);
    // History, pupils renamed, merged or deleted: 姓名 on the start screen.
    connect(history_, &TfrmHistory::pupilsChanged, this, &WindowCoordinator::refreshPupilNames);
    // ---- end of results history ----

    // Checking for the key sound's decoder opens its library: the start screen is painted first.
    AfterFirstPaint(splash_, room_, [room = room_] { room->CheckKeySound(); });
    useSpeech(speech());
    // The history is opened once the start screen is up; its names fill 姓名.
    AfterFirstPaint(splash_, this, [this] { refreshPupilNames(); });
}

GeneratorWindow* WindowCoordinator::generatorWindow()
{
    if (!generator_) {
        generator_ = new GeneratorWindow(settings_.store);
        // Generator closed after writing papers: paper management lists them, and passes
        // the change on to the start screen when it closes.
        connect(generator_, &GeneratorWindow::papersChanged, paperManagement_,
                &TfrmTestSet::papersChangedElsewhere);
    }
    return generator_;
}

WindowCoordinator::~WindowCoordinator()
{
    delete generator_;
    delete history_;
    delete login_;
    delete password_;
    delete room_;
    delete paperManagement_;
    delete systemSettings_;
    delete editor_;
    delete splash_;
}

QWidget* WindowCoordinator::administrationWindow(AdminWindow window) const
{
    switch (window) {
    case AdminWindow::SystemSettings: return systemSettings_;
    case AdminWindow::PaperManagement: return paperManagement_;
    case AdminWindow::PaperEditor: return editor_;
    case AdminWindow::History: return history_;
    }
    return nullptr;
}

// ---- results history ----
void WindowCoordinator::refreshPupilNames()
{
    // A history that cannot be read leaves 姓名 empty: the test is taken without the list
    // and the reason comes up when its result cannot be stored.
    const auto names = results_->pupilNames();
    const auto last = results_->lastPupil();
    splash_->setPupilNames(names.value, last.value);
}

void WindowCoordinator::storeTest(const TestRecord& test)
{
    const ResultsFetch<qint64> stored = results_->store(test);
    if (!stored.ok())
        ShowInfo(room_, QStringLiteral("成绩记录"), ResultsNotSavedText(stored.outcome.reason));
}

void WindowCoordinator::showHistoryOverRoom(const QString& pupil)
{
    history_->prepare(true, pupil);
    ShowModal(history_);
    startPendingPractice();
}

void WindowCoordinator::notePractice(const QList<QuestionItem>& questions, const TestRecord& header)
{
    pendingPractice_ = std::make_unique<PendingPractice>(PendingPractice{questions, header});
    history_->close();
}

void WindowCoordinator::startPendingPractice()
{
    if (!pendingPractice_)
        return;
    const std::unique_ptr<PendingPractice> practice = std::move(pendingPractice_);
    startPractice(practice->questions, practice->header);
}

void WindowCoordinator::startPractice(const QList<QuestionItem>& questions, const TestRecord& header)
{
    TestRecord practice = header;
    practice.practice = true;
    room_->hide();
    room_->recordAs(practice);
    room_->startTest(PaperListing{questions, true, QString()}, kNoTimeLimitIndex, splash_->windowTitle(),
                     splash_->frameGeometry().size());
    room_->show();
    splash_->hide();
}
// ---- end of results history ----

void WindowCoordinator::useSpeech(SpeechService& service)
{
    splash_->watchSpeech(service);
}

void WindowCoordinator::startTest(const PaperDocument& paper, int timeLimitIndex)
{
    room_->setTestOptions(splash_->startOptions());
    // The paper's file is <grade folder>/<paper>.tpz.
    const QFileInfo file(paper.path());
    TestRecord header;
    header.pupil = CleanPupilName(splash_->startOptions().pupil);
    header.grade = file.dir().dirName();
    header.paper = file.completeBaseName();
    room_->recordAs(header);
    room_->startTest(paper.listQuestions(), timeLimitIndex, splash_->windowTitle(), splash_->frameGeometry().size());
    room_->show();
    splash_->hide();
}

void WindowCoordinator::leaveTestRoom(RoomExit how)
{
    if (how == RoomExit::BackToStart) {
        refreshPupilNames();
        splash_->show();
    }
    else
        splash_->close();
}

void WindowCoordinator::requestAdministration(AdminWindow window)
{
    if (settings_.store.readFlag(QStringLiteral("BasicSet"), QStringLiteral("BPW"), false))
        login_->askFor(window);
    else
        showAdministration(window);
}

void WindowCoordinator::showAdministration(AdminWindow window)
{
    if (window == AdminWindow::History)
        history_->prepare(false, std::nullopt);
    ShowModal(administrationWindow(window));
    splash_->RefreshLayout();
    startPendingPractice();
}
