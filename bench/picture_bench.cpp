// The start screen's background, Data/bg/begin.jpg (1920×1080), brought to the screen's size
// before the first paint: the way the start screen does it today (the JPEG decoder scales
// down by itself where it can, QImage smooths the rest), and through PictureCache with its
// cache empty (what a first start pays before its paint), with a kept copy in the page
// cache (every later start) and with the copy read from the disk. The store, which runs
// after the first paint, and two formats Qt reads itself are timed for comparison.
//
// Arguments: the screen's width and height. Quote the medians; the CPU column is the
// processor time of the whole process.
#include "platform/picturecache.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The build's data folder, beside the program (bench/ is one floor below it).
QString kBackground;

QSize SizeOf(const benchmark::State& state)
{
    return QSize(int(state.range(0)), int(state.range(1)));
}

// Drops the file's pages from the page cache, so the next read goes to the disk.
void Evict(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_OldWay(benchmark::State& state)
{
    const QSize size = SizeOf(state);
    for (auto _ : state) {
        QImageReader reader(kBackground);
        reader.setScaledSize(size);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CacheEmpty(benchmark::State& state)
{
    const QSize size = SizeOf(state);
    QTemporaryDir dir;
    const PictureCache cache(dir.filePath(QStringLiteral("pictures")));
    for (auto _ : state) {
        PictureCache::Picture p = cache.load(kBackground, size);
        if (p.fromCache)
            state.SkipWithError("the cache was not empty");
        benchmark::DoNotOptimize(p.image.constBits());
    }
}

void BM_CacheStore(benchmark::State& state)
{
    const QSize size = SizeOf(state);
    QTemporaryDir dir;
    const PictureCache cache(dir.filePath(QStringLiteral("pictures")));
    const PictureCache::Picture p = cache.load(kBackground, size);
    for (auto _ : state) {
        if (!cache.store(kBackground, p))
            state.SkipWithError("nothing was kept");
    }
}

void BM_CacheWarm(benchmark::State& state)
{
    const QSize size = SizeOf(state);
    QTemporaryDir dir;
    const PictureCache cache(dir.filePath(QStringLiteral("pictures")));
    cache.store(kBackground, cache.load(kBackground, size));
    for (auto _ : state) {
        PictureCache::Picture p = cache.load(kBackground, size);
        if (!p.fromCache)
            state.SkipWithError("no kept copy");
        benchmark::DoNotOptimize(p.image.constBits());
    }
}

void BM_CacheFromDisk(benchmark::State& state)
{
    const QSize size = SizeOf(state);
    QTemporaryDir dir;
    const PictureCache cache(dir.filePath(QStringLiteral("pictures")));
    cache.store(kBackground, cache.load(kBackground, size));
    const QString file = cache.fileFor(kBackground, size);
    for (auto _ : state) {
        state.PauseTiming();
        Evict(file);
        state.ResumeTiming();
        PictureCache::Picture p = cache.load(kBackground, size);
        if (!p.fromCache)
            state.SkipWithError("no kept copy");
        benchmark::DoNotOptimize(p.image.constBits());
    }
}

// The scaled picture kept in a format Qt reads itself, for comparison.
void QtFormat(benchmark::State& state, const char* format)
{
    const QSize size = SizeOf(state);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.") + QLatin1String(format));
    QImageReader reader(kBackground);
    reader.setScaledSize(size);
    reader.read().save(file, format);
    for (auto _ : state) {
        QImage image(file, format);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_QtBmp(benchmark::State& state)
{
    QtFormat(state, "bmp");
}

void BM_QtPpm(benchmark::State& state)
{
    QtFormat(state, "ppm");
}

void Screens(benchmark::internal::Benchmark* b)
{
    b->Args({1366, 768})->Args({1920, 1080});
    // Processor time of all threads: QImage smooths big pictures on several.
    b->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true)->MeasureProcessCPUTime();
}

BENCHMARK(BM_OldWay)->Apply(Screens);
BENCHMARK(BM_CacheEmpty)->Apply(Screens);
BENCHMARK(BM_CacheWarm)->Apply(Screens);
BENCHMARK(BM_CacheFromDisk)->Apply(Screens)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CacheStore)->Apply(Screens)->Iterations(3)->UseRealTime();
BENCHMARK(BM_QtBmp)->Apply(Screens);
BENCHMARK(BM_QtPpm)->Apply(Screens);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kBackground = QCoreApplication::applicationDirPath() + QStringLiteral("/../Data/bg/begin.jpg");
    if (!QFile::exists(kBackground)) {
        std::fprintf(stderr, "missing %s: build the whole program first\n", qPrintable(kBackground));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
