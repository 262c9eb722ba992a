// Cost of the results history at the size of years of daily use: 10,000 tests of
// 20 questions each (200,000 answers) by 10 pupils. The table of tests must list in
// under 200 ms and one pupil's chart draw in under 50 ms; the chart's points, the counts
// of causes and the 错题本 of one pupil, the CSV of the whole table and storing one more
// test are measured beside it.
#include "drill/judge.h"
#include "results/resultsdb.h"
#include "results/testtable.h"
#include "windows/progresschart.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {
constexpr int kTests = 10000;
constexpr int kQuestionsPerTest = 20;
constexpr int kPupils = 10;

TestRecord MakeTest(int n)
{
    TestRecord t;
    t.pupil = QStringLiteral("学生%1").arg(n % kPupils);
    t.grade = QStringLiteral("%1年级").arg(n % 6 + 1);
    t.paper = QStringLiteral("第%1套").arg(n % 40 + 1);
    t.paperHash = QString::number(n % 40);
    t.timeLimitSeconds = 180;
    t.started = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addSecs(qint64(n) * 3 * 3600);
    t.summarySeconds = 100 + n % 80;
    t.wallMilliseconds = 150000 + n % 50000;
    t.practice = n % 9 == 0;
    for (int i = 1; i <= kQuestionsPerTest; ++i) {
        JudgedQuestion q;
        q.number = i;
        const int a = 10 + (n + i) % 80;
        const int b = 10 + (n * 7 + i) % 80;
        q.question = QStringLiteral("%1＋%2＝").arg(a).arg(b);
        q.answer = QString::number(a + b);
        q.type = QStringLiteral("0");
        const bool wrong = (n + i * 3) % 7 == 0;
        q.typed = wrong ? QString::number(a + b - 10) : q.answer;  // a dropped carry, where there is one
        q.mark = wrong ? kMarkWrong : kMarkRight;
        q.milliseconds = 2000 + i * 100;
        t.questions.append(q);
    }
    return t;
}

// The history, written once per run of the benchmark program.
const QString& HistoryPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("ChengJi.db"));
        ResultsDatabase::Options fast;
        fast.durable = false;  // filling only: the timed stores below are durable
        ResultsDatabase db(p, fast);
        for (int n = 0; n < kTests; ++n)
            db.store(MakeTest(n));
        return p;
    }();
    return path;
}

TestFilter OnePupil()
{
    TestFilter f;
    f.pupil = QStringLiteral("学生3");
    return f;
}

void Check(benchmark::State& state, bool ok)
{
    if (!ok)
        state.SkipWithError("the history could not be read");
}

// What the history window does when it opens: the whole table into its model.
void BM_ListTests10k(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    db.open();
    TestTableModel model;
    for (auto _ : state) {
        ResultsFetch<QList<TestSummary>> tests = db.listTests({});
        Check(state, tests.ok() && tests.value.size() == kTests);
        model.setTests(std::move(tests.value));
    }
}
BENCHMARK(BM_ListTests10k)->Unit(benchmark::kMillisecond);

// The same from a closed file: the first look after the program starts.
void BM_OpenAndListTests10k(benchmark::State& state)
{
    HistoryPath();
    for (auto _ : state) {
        ResultsDatabase db(HistoryPath());
        const ResultsFetch<QList<TestSummary>> tests = db.listTests({});
        Check(state, tests.ok() && tests.value.size() == kTests);
    }
}
BENCHMARK(BM_OpenAndListTests10k)->Unit(benchmark::kMillisecond);

void BM_ListOnePupil(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    for (auto _ : state)
        Check(state, db.listTests(OnePupil()).value.size() == kTests / kPupils);
}
BENCHMARK(BM_ListOnePupil)->Unit(benchmark::kMillisecond);

void BM_ChartPointsOnePupil(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    for (auto _ : state)
        Check(state, db.progress(OnePupil()).value.size() == kTests / kPupils);
}
BENCHMARK(BM_ChartPointsOnePupil)->Unit(benchmark::kMillisecond);

// The history window's chart of one pupil's 1,000 tests, drawn at its size on the screen.
void BM_DrawChartOnePupil(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    const QList<ProgressPoint> points = db.progress(OnePupil()).value;
    Check(state, points.size() == kTests / kPupils);
    QImage image(406, 270, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintProgressChart(painter, QRectF(image.rect()), points, QString());
    }
}
BENCHMARK(BM_DrawChartOnePupil)->Unit(benchmark::kMillisecond);

void BM_CauseCountsOnePupil(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    for (auto _ : state)
        Check(state, !db.causeCounts(OnePupil()).value.isEmpty());
}
BENCHMARK(BM_CauseCountsOnePupil)->Unit(benchmark::kMillisecond);

void BM_MistakeBookOnePupil(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    for (auto _ : state)
        Check(state, db.mistakeBook(QStringLiteral("学生3")).ok());
}
BENCHMARK(BM_MistakeBookOnePupil)->Unit(benchmark::kMillisecond);

void BM_CsvOfTable10k(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    const QList<TestSummary> tests = db.listTests({}).value;
    for (auto _ : state)
        benchmark::DoNotOptimize(TestTableCsv(tests));
}
BENCHMARK(BM_CsvOfTable10k)->Unit(benchmark::kMillisecond);

// What the end of a test costs: one durable transaction of 20 questions.
void BM_StoreOneTest(benchmark::State& state)
{
    ResultsDatabase db(HistoryPath());
    const TestRecord test = MakeTest(kTests);
    QList<qint64> added;
    for (auto _ : state) {
        const ResultsFetch<qint64> id = db.store(test);
        Check(state, id.ok());
        added << id.value;
    }
    db.deleteTests(added);  // the history stays at its size for the other benchmarks
}
BENCHMARK(BM_StoreOneTest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // Qt SQL loads its driver through the application; the chart needs fonts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
