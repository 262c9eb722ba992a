// Saving in the paper editor on a paper of 10,000 questions: each save writes the whole
// file and relists the paper, so this is the time a teacher waits after " 保  存".
#include "store/settings.h"
#include "platform/messagebox.h"
#include "store/datapaths.h"
#include "store/encoding.h"
#include "store/settings.h"
#include "windows/controlnames.h"
#include "windows/ubasicset.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The paper gets this many questions, and BM_EditQuestion and BM_DeleteQuestion always select row
// kQuestions / 2, which is row 5000.
constexpr int kQuestions = 10000;
// kGrade is written to Set.ini as GradeName1 and is also the folder under Data/ShiJuan that holds
// the paper. kPaper is that paper's file name without .tpz.
const QString kGrade = QStringLiteral("一年级");
const QString kPaper = QStringLiteral("上册");

// Answers every message box without showing it: Yes where the box asks yes or no, Ok otherwise.
// Any confirmation the editor asks for goes ahead, and no benchmark waits on a modal box.
class AnswerYes final : public MessageBoxService {
public:
    MsgAnswer show(QWidget*, const QString&, const QString&, MsgIcon, bool yesNo) override
    {
        return yesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
    }
};

// A program folder with one grade and one paper of kQuestions questions, and an open editor.
struct BigPaper {
    QTemporaryDir dir;
    AnswerYes yes;
    // The destructor resets the editor first, while the store it was built from and the registered
    // box service still exist.
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<TfrmBasicSet> editor;

    BigPaper()
    {
        // The program folder is pointed at the temporary folder before any file is written or any
        // window is built.
        setProgramFolder(dir.path());
        QDir().mkpath(dir.filePath(QStringLiteral("Data/self")));
        QDir().mkpath(dir.filePath(QStringLiteral("Data/ShiJuan/") + kGrade));
        QFile ini(dir.filePath(QStringLiteral("Data/self/Set.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[GradeSet]\r\nGradeName1=" + kGrade + "\r\n").toUtf8());
        ini.close();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<lessons>";
        for (int n = 1; n <= kQuestions; ++n) {
            // Every tenth question (n = 10, 20, …) is a fraction question of type 1; all other
            // questions are type 0.
            const bool fraction = n % 10 == 0;
            // For example, n = 10 gives numerator 10 % 9 = 1 over 9, plus 1 over 9, with answer 2
            // over 9. n = 7 gives 7×7＋0＝, with answer 7·7 + 0 = 49.
            const QString q = fraction ? QStringLiteral("%1\r\n──\r\n9\r\n＋\r\n1\r\n──\r\n9＝").arg(n % 9)
                                       : QStringLiteral("%1×%2＋%3＝").arg(n).arg(n % 13).arg(n % 7);
            const QString a = fraction ? QStringLiteral(" %1 \r\n──\r\n 9 \r\n").arg(n % 9 + 1)
                                       : QString::number(n * (n % 13) + n % 7);
            // The question and answer go through EncodeText and then toLatin1 into the raw bytes,
            // and the type is written as 1 or 0.
            xml += "<lesson Timu=\"" + EncodeText(q).toLatin1() + "\" Daan=\""
                + EncodeText(a).toLatin1() + "\" Tixing=\"" + (fraction ? "1" : "0") + "\"/>";
        }
        xml += "</lessons>\r\n";
        QFile paper(dir.filePath(QStringLiteral("Data/ShiJuan/") + kGrade + QLatin1Char('/') + kPaper
                                 + QStringLiteral(".tpz")));
        paper.open(QIODevice::WriteOnly);
        paper.write(xml);
        paper.close();

        store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("Data/self/Set.ini")));
        // The box service is registered before the editor is built, so any box shown during
        // construction or FormShow also goes to `yes`.
        setMessageBoxService(&yes);
        editor = std::make_unique<TfrmBasicSet>(*store);
        editor->FormShow();
    }
    ~BigPaper()
    {
        editor.reset();
        setMessageBoxService(nullptr);
    }
};

void BM_ListPaper(benchmark::State& state)
{
    BigPaper paper;
    // The fixture is built before the loop, so writing the 10,000-question file is not timed.
    for (auto _ : state)
        paper.editor->cmbshijuanChange();
    state.counters["questions"] = paper.editor->rowCount();
}

// Each iteration adds one question, so every save writes a file one question longer. The counter
// reports the row count after the last iteration.
void BM_AppendQuestion(benchmark::State& state)
{
    BigPaper paper;
    TfrmBasicSet& e = *paper.editor;
    int n = 0;
    for (auto _ : state) {
        FindControl<QAbstractButton>(&e, "btnadd")->click();
        // The question text is "1+7=" on the first pass, "2+7=" on the next, and so on.
        TfrmBasicSet::SetBoxText(FindControl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("%1+%2=").arg(++n).arg(7));
        e.btnokClick();
    }
    state.counters["questions"] = e.rowCount();
}

void BM_EditQuestion(benchmark::State& state)
{
    BigPaper paper;
    TfrmBasicSet& e = *paper.editor;
    int n = 0;
    for (auto _ : state) {
        // Each deletion shifts the later rows up, so row 5000 is a different question on each
        // pass.
        e.selectRow(kQuestions / 2);
        TfrmBasicSet::SetBoxText(FindControl<QPlainTextEdit>(&e, "txttimu"), QStringLiteral("%1*3=").arg(++n));
        FindControl<QPlainTextEdit>(&e, "txtdaan")->clear();
        e.btnokClick();
    }
}

void BM_DeleteQuestion(benchmark::State& state)
{
    BigPaper paper;
    TfrmBasicSet& e = *paper.editor;
    for (auto _ : state) {
        e.selectRow(kQuestions / 2);
        e.btndeleteClick();
    }
    state.counters["questions"] = e.rowCount();
}

// Each repetition calls the function again and so builds a fresh BigPaper. Only the aggregates
// over the five repetitions of ten iterations are reported.
BENCHMARK(BM_ListPaper)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AppendQuestion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditQuestion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DeleteQuestion)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set before QApplication exists, so widgets can be built and
    // painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
