// Large data through the windows, timed the way a user waits for them:
//  - a paper of 100,000 questions started from the start button (loaded, listed into the
//    test room's rows, the first question shown) and chosen in the paper editor (listed,
//    the first question loaded into the entry boxes);
//  - a grade folder of 5,000 papers listed on the start screen;
//  - one question whose text is 10 MB: decoded, presented in the test room, reviewed,
//    listed and loaded in the editor.
// Each timed step ends with a synchronous repaint of the window, so layout and drawing of
// what is shown count too.
#include "app/coordinator.h"
#include "drill/timelimits.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "store/paper.h"
#include "windows/controlnames.h"
#include "windows/ubasicset.h"
#include "windows/usplash.h"
#include "windows/utest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kBigPaperQuestions = 100000;
constexpr int kGradePapers = 5000;
// The size is counted in UTF-8 bytes of the question text.
constexpr qsizetype kHugeQuestionBytes = 10 * 1024 * 1024;

const QString kBigGrade = QStringLiteral("大卷");
const QString kManyGrade = QStringLiteral("五千卷");
const QString kHugeGrade = QStringLiteral("长题");
const QString kBigPaper = QStringLiteral("十万题");
const QString kHugeGeneral = QStringLiteral("长一般题");
const QString kHugeFraction = QStringLiteral("长分数题");

class AnswerYes final : public MessageBoxService {
public:
    // The count grows across the whole shared fixture and is never reset, so the "boxes" counter
    // is cumulative over all benchmarks run so far.
    int shown = 0;
    MsgAnswer show(QWidget*, const QString&, const QString&, MsgIcon, bool yesNo) override
    {
        ++shown;
        return yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed open or a short write ends the program through qFatal, so no benchmark runs on
    // half-written data.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

struct Question {
    QString question, answer;
    int type;
};

// Written through the program's own paper writer, as the editor would have stored it.
template <typename Generate>
void WritePaper(const QString& grade, const QString& paper, int count, Generate generate)
{
    // PaperPath depends on the program folder, so this must run after setProgramFolder.
    const QString path = PaperPath(grade, paper);
    // An empty lessons root is written first, so that load succeeds and every question then goes
    // through append and a single save.
    WriteFile(path, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons></lessons>\r\n");
    PaperDocument doc;
    if (!doc.load(path))
        qFatal("cannot load %s", qPrintable(path));
    for (int n = 1; n <= count; ++n) {
        const Question q = generate(n);
        doc.append(q.question, q.answer, q.type);
    }
    if (!doc.save())
        qFatal("cannot save %s", qPrintable(path));
}

QString HugeText()
{
    const QString unit = QStringLiteral("12×34＋56＝");
    const qsizetype unitBytes = unit.toUtf8().size();
    // The unit is 14 UTF-8 bytes (six digits, two for ×, three each for ＋ and ＝). 10,485,760 / 14
    // = 748,982 after flooring, and the +1 gives 748,983 copies, or 10,485,762 bytes, which is at
    // least the target.
    return unit.repeated(kHugeQuestionBytes / unitBytes + 1);
}

// A program folder with the three grades, and the seven windows over it.
class LargeData {
public:
    LargeData()
    {
        setProgramFolder(dir_.path());
        QDir root(dir_.path());
        for (const QString& grade : {kBigGrade, kManyGrade, kHugeGrade})
            root.mkpath(QStringLiteral("Data/ShiJuan/") + grade);
        root.mkpath(QStringLiteral("Data/self"));
        WriteFile(dir_.filePath(QStringLiteral("Data/self/Set.ini")),
                  ("[AppSet]\r\nAppName=Zentaro\r\nFirstGuid=2\r\n[GradeSet]\r\nGradeName1=" + kBigGrade
                   + "\r\nGradeName2=" + kManyGrade + "\r\nGradeName3=" + kHugeGrade
                   + "\r\n[BasicSet]\r\nbFullScreen=0\r\nBPW=0\r\n")
                      .toUtf8());

        WritePaper(kBigGrade, kBigPaper, kBigPaperQuestions, [](int n) {
            if (n % 10 == 0)
                return Question{QStringLiteral("%1\r\n──\r\n9\r\n＋\r\n1\r\n──\r\n9＝").arg(n % 9),
                                QStringLiteral(" %1 \r\n──\r\n 9 \r\n").arg(n % 9 + 1), 1};
            return Question{QStringLiteral("%1×%2＋%3＝").arg(n).arg(n % 13).arg(n % 7),
                            QString::number(n * (n % 13) + n % 7), 0};
        });

        // Only the first 20-question paper goes through the writer. Its bytes are then copied to
        // 第2套 … 第5000套, which makes kGradePapers files.
        WritePaper(kManyGrade, QStringLiteral("第1套"), 20,
                   [](int n) { return Question{QStringLiteral("%1＋1＝").arg(n), QString::number(n + 1), 0}; });
        const QByteArray small = ReadFile(PaperPath(kManyGrade, QStringLiteral("第1套")));
        for (int n = 2; n <= kGradePapers; ++n)
            WriteFile(PaperPath(kManyGrade, QStringLiteral("第%1套").arg(n)), small);

        const QString huge = HugeText();
        // Both huge papers share the one text. The general one has answer "7", which
        // BM_HugeQuestion_Review types in, and the other is type 1 with a fraction answer.
        WritePaper(kHugeGrade, kHugeGeneral, 1, [&](int) { return Question{huge, QStringLiteral("7"), 0}; });
        WritePaper(kHugeGrade, kHugeFraction, 1,
                   [&](int) { return Question{huge, QStringLiteral(" 1 \r\n──\r\n 2 \r\n"), 1}; });

        // The box service and the windows are created only after every file exists. The start
        // screen is then shown, as at program start.
        setMessageBoxService(&boxes);
        windows = std::make_unique<WindowCoordinator>();
        splash()->show();
    }
    ~LargeData()
    {
        // The reset is needed here because dir_, declared last, is the first member destroyed.
        // Without it, the windows would outlive the folder they read.
        windows.reset();
        setMessageBoxService(nullptr);
    }

    Tfrmsplash* splash() const { return windows->startScreen(); }
    Tfrmtest* room() const { return windows->testRoom(); }
    TfrmBasicSet* editor() const { return windows->paperEditor(); }
    std::unique_ptr<WindowCoordinator> windows;

    void choose(const QString& grade, const QString& paper)
    {
        Tfrmsplash* s = splash();
        FindControl<QComboBox>(s, "cmbgrade")->setCurrentIndex(FindControl<QComboBox>(s, "cmbgrade")->findText(grade));
        // The grade handler is called directly, so the paper list is refilled before findText
        // looks up the paper. A paper that is missing gives index -1.
        s->cmbgradeChange();
        FindControl<QComboBox>(s, "cmbshijuan")->setCurrentIndex(FindControl<QComboBox>(s, "cmbshijuan")->findText(paper));
        FindControl<QComboBox>(s, "cmbtime")->setCurrentIndex(kNoTimeLimitIndex);
    }
    // Back to the start screen, the way "退出" during a test would not: as after "返回".
    void leaveRoom()
    {
        room()->btnquitClick();
        QApplication::processEvents();
    }
    void openEditor()
    {
        // The editor is shown only when hidden, so repeated calls do not show it again.
        if (!editor()->isVisible())
            editor()->show();
    }
    void chooseInEditor(const QString& grade, const QString& paper)
    {
        TfrmBasicSet* e = editor();
        FindControl<QComboBox>(e, "cmbgrade")->setCurrentIndex(FindControl<QComboBox>(e, "cmbgrade")->findText(grade));
        // The paper list is filled here from ListPapers instead of through the editor's handler.
        // cmbshijuanChange is left for the timed part of the benchmarks.
        FindControl<QComboBox>(e, "cmbshijuan")->clear();
        FindControl<QComboBox>(e, "cmbshijuan")->addItems(ListPapers(grade));
        FindControl<QComboBox>(e, "cmbshijuan")->setCurrentIndex(FindControl<QComboBox>(e, "cmbshijuan")->findText(paper));
    }

    AnswerYes boxes;

private:
    QTemporaryDir dir_;
};

// This is set in main around RunSpecifiedBenchmarks. Every benchmark shares the one fixture, so
// the windows' selections and visibility carry over from one benchmark to the next.
LargeData* data = nullptr;

void BM_TestRoomStart_100k(benchmark::State& state)
{
    data->choose(kBigGrade, kBigPaper);
    for (auto _ : state) {
        // Only the start click and the repaint are timed. Reading the counter and leaving the room
        // are paused out, so every pass starts again from the start screen.
        data->splash()->btn_beginClick();
        data->room()->repaint();
        state.PauseTiming();
        state.counters["rows"] = double(data->room()->course().rows().size());
        data->leaveRoom();
        state.ResumeTiming();
    }
}

void BM_EditorList_100k(benchmark::State& state)
{
    data->openEditor();
    for (auto _ : state) {
        state.PauseTiming();
        // Choosing is untimed; only the relisting in cmbshijuanChange and the repaint are
        // measured.
        data->chooseInEditor(kBigGrade, kBigPaper);
        state.ResumeTiming();
        data->editor()->cmbshijuanChange();
        data->editor()->repaint();
    }
    state.counters["rows"] = data->editor()->rowCount();
    // The editor is hidden again so that later benchmarks start with only the start screen
    // visible, and openEditor shows it again when needed.
    data->editor()->hide();
}

void BM_SplashGrade_5000(benchmark::State& state)
{
    Tfrmsplash* s = data->splash();
    // The grade is chosen once. Each pass reruns cmbgradeChange, which lists the 5,000 papers
    // again, and the counter reports how many entries the paper combo holds.
    FindControl<QComboBox>(s, "cmbgrade")->setCurrentIndex(FindControl<QComboBox>(s, "cmbgrade")->findText(kManyGrade));
    for (auto _ : state) {
        s->cmbgradeChange();
        s->repaint();
    }
    state.counters["papers"] = FindControl<QComboBox>(s, "cmbshijuan")->count();
}

void BM_HugeQuestion_Decode(benchmark::State& state)
{
    const QString path = PaperPath(kHugeGrade, kHugeGeneral);
    for (auto _ : state) {
        // No window is involved: each pass loads the file and decodes its single question.
        PaperDocument doc;
        doc.load(path);
        const PaperListing listing = doc.listQuestions();
        benchmark::DoNotOptimize(listing.items.size());
        // The threshold is kHugeQuestionBytes / 4 = 2,621,440 characters, and the text built by
        // HugeText has about 6.7 million.
        if (listing.items.size() != 1 || listing.items.first().question.size() < kHugeQuestionBytes / 4)
            state.SkipWithError("the huge question did not decode");
    }
}

void HugeTestRoom(benchmark::State& state, const QString& paper)
{
    data->choose(kHugeGrade, paper);
    for (auto _ : state) {
        data->splash()->btn_beginClick();
        data->room()->repaint();
        state.PauseTiming();
        // The counter reports the number of characters the room's lbl_show label holds after the
        // start.
        state.counters["shownChars"] = double(FindControl<QLabel>(data->room(), "lbl_show")->text().size());
        state.counters["boxes"] = data->boxes.shown;
        data->leaveRoom();
        state.ResumeTiming();
    }
}

void BM_HugeQuestion_TestRoom(benchmark::State& state)
{
    HugeTestRoom(state, kHugeGeneral);
}

void BM_HugeQuestion_TestRoomFraction(benchmark::State& state)
{
    HugeTestRoom(state, kHugeFraction);
}

// The whole road with the one question: start, answer it (which ends the test), open the
// review, go back. Each step is one wait for the user; the counters give each step's
// milliseconds (of the last repetition), the time is the whole road.
void BM_HugeQuestion_Review(benchmark::State& state)
{
    data->choose(kHugeGrade, kHugeGeneral);
    Tfrmtest* room = data->room();
    QElapsedTimer step;
    // Stores the milliseconds since the last start or restart under the given name, then restarts
    // the timer for the next step.
    auto lap = [&](const char* name) {
        state.counters[name] = double(step.nsecsElapsed()) / 1e6;
        step.restart();
    };
    for (auto _ : state) {
        // The timer restarts on every pass, so each lap counter holds the last pass's times.
        step.start();
        data->splash()->btn_beginClick();
        room->repaint();
        lap("startMs");
        FindControl<QLineEdit>(room, "txtkey")->setText(QStringLiteral("7"));
        room->btn_nextClick();
        room->repaint();
        lap("answerMs");
        room->btnshowClick();
        room->repaint();
        lap("reviewMs");
        room->btnbackClick();
        // Pending events are processed before the start screen is repainted, so the switch back is
        // part of backMs.
        QApplication::processEvents();
        data->splash()->repaint();
        lap("backMs");
    }
    // Read after the loop: the length of the question text in the review's lbltimu label.
    state.counters["reviewChars"] = double(FindControl<QLabel>(room, "lbltimu")->text().size());
}

void BM_HugeQuestion_Editor(benchmark::State& state)
{
    data->openEditor();
    for (auto _ : state) {
        state.PauseTiming();
        data->chooseInEditor(kHugeGrade, kHugeGeneral);
        state.ResumeTiming();
        data->editor()->cmbshijuanChange();
        data->editor()->repaint();
    }
    // The counter reports the length of the question loaded into the editor's txttimu box.
    state.counters["questionChars"] = double(TfrmBasicSet::BoxText(FindControl<QPlainTextEdit>(data->editor(), "txttimu")).size());
    data->editor()->hide();
}

// One iteration per repetition and five repetitions, so each reported aggregate covers five single
// runs of these slow steps.
#define LARGE(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)
LARGE(BM_TestRoomStart_100k);
LARGE(BM_EditorList_100k);
LARGE(BM_SplashGrade_5000);
LARGE(BM_HugeQuestion_Decode);
LARGE(BM_HugeQuestion_TestRoom);
LARGE(BM_HugeQuestion_TestRoomFraction);
LARGE(BM_HugeQuestion_Review);
LARGE(BM_HugeQuestion_Editor);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The fixture is built after the flags are parsed. It writes the 100,000-question paper and
    // the 5,000 files once, before any benchmark runs.
    LargeData fixture;
    data = &fixture;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The pointer is cleared before the fixture is destroyed when main returns.
    data = nullptr;
    return 0;
}
