// Cost of the paper and settings store at the sizes a school uses and far beyond:
// listing and saving a paper of 10,000 questions, encoding one field, the grade scan.
#include "store/encoding.h"
#include "store/fraction.h"
#include "store/paper.h"
#include "store/settings.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
constexpr int kBigPaper = 10000;

// A paper of `count` questions of all three types, written by the program's writer.
QString makePaper(const QTemporaryDir& dir, int count)
{
    const QString path = dir.filePath(QStringLiteral("big.tpz"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<shijuan/>\r\n");
    f.close();
    PaperDocument doc;
    doc.load(path);
    const QString fraction = *ComposeFractionAnswer(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0: doc.append(QStringLiteral("%1＋%2＝").arg(i).arg(i + 17), QString::number(2 * i + 17), 0); break;
        case 1: doc.append(QStringLiteral(" 2     3 \r\n── ＋ ── ＝\r\n 3     3 "), fraction, 1); break;
        default: doc.append(QStringLiteral("x＋%1＝%2").arg(i).arg(i + 7), QStringLiteral("x=7"), 2); break;
        }
    }
    doc.save();
    return path;
}

void BM_LoadAndListPaper10k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makePaper(dir, kBigPaper);
    for (auto _ : state) {
        PaperDocument doc;
        doc.load(path);
        const PaperListing listing = doc.listQuestions();
        if (listing.items.size() != kBigPaper)
            state.SkipWithError("listing incomplete");
        benchmark::DoNotOptimize(listing);
    }
    state.SetItemsProcessed(state.iterations() * kBigPaper);
}
BENCHMARK(BM_LoadAndListPaper10k)->Unit(benchmark::kMillisecond);

void BM_ListLoadedPaper10k(benchmark::State& state)
{
    QTemporaryDir dir;
    PaperDocument doc;
    doc.load(makePaper(dir, kBigPaper));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.listQuestions());
}
BENCHMARK(BM_ListLoadedPaper10k)->Unit(benchmark::kMillisecond);

// What the editor does for every new question: append, then save the whole file.
void BM_AppendAndSavePaper10k(benchmark::State& state)
{
    QTemporaryDir dir;
    PaperDocument doc;
    doc.load(makePaper(dir, kBigPaper));
    for (auto _ : state) {
        doc.append(QStringLiteral("25＋17＝"), QStringLiteral("42"), 0);
        if (!doc.save())
            state.SkipWithError("save failed");
        state.PauseTiming();
        doc.remove(doc.count());  // keep the paper at its size
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendAndSavePaper10k)->Unit(benchmark::kMillisecond);

void BM_EncodeText(benchmark::State& state)
{
    const QString question = QStringLiteral("（36－18）÷3＋4×5＝").repeated(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeText(question));
}
BENCHMARK(BM_EncodeText)->Arg(1)->Arg(100);

void BM_DecodeText(benchmark::State& state)
{
    const QString stored = EncodeText(QStringLiteral("（36－18）÷3＋4×5＝").repeated(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeText(stored));
}
BENCHMARK(BM_DecodeText)->Arg(1)->Arg(100);

// The start screen and the grade window scan all 100 grade keys through the store.
void BM_ListGrades(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Set.ini"));
    SettingsStore store(path);
    for (int n = 1; n <= 20; ++n)
        store.writeText(QStringLiteral("GradeSet"), GradeKeyName(n), QStringLiteral("%1年级").arg(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(ListGrades(store));
}
BENCHMARK(BM_ListGrades)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
