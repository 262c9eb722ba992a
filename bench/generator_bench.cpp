// Cost of making papers with the question generator and of their variant papers.
// Target: 1,000 questions in under 20 ms (median).
#include "drill/generator.h"
#include "drill/presets.h"
#include "drill/variant.h"

#include <benchmark/benchmark.h>

namespace {

// Copies the first section of the built-in preset with this name and sets its count. An unknown
// name gives a default-constructed Section.
Section PresetSection(const QString& name, int count)
{
    for (const Preset& p : BuiltInPresets()) {
        if (p.name == name) {
            Section s = p.sections.front();
            s.count = count;
            return s;
        }
    }
    return {};
}

// A term's worth of mixed drill in one paper: every kind of question but the small
// spaces of 一年级, which hold fewer than a hundred questions each.
QList<Section> MixedThousand()
{
    // The counts add up to 300+150+150+100+100+100+50+50 = 1000, which BM_GenerateMixedThousand
    // checks on every paper.
    return {PresetSection(QStringLiteral("100以内加减法"), 300),
            PresetSection(QStringLiteral("两位数乘一位数"), 150),
            PresetSection(QStringLiteral("除数是一位数的整除"), 150),
            PresetSection(QStringLiteral("两步混合运算"), 100),
            PresetSection(QStringLiteral("小数加减法"), 100),
            PresetSection(QStringLiteral("简易方程"), 100),
            PresetSection(QStringLiteral("异分母分数加减法"), 50),
            PresetSection(QStringLiteral("分数乘除法"), 50)};
}

void BM_GenerateMixedThousand(benchmark::State& state)
{
    const QList<Section> sections = MixedThousand();
    // The seed goes up on each iteration, so each pass generates a different paper from the same
    // sections.
    quint64 seed = 1;
    for (auto _ : state) {
        const GeneratedPaper paper = GeneratePaper(sections, seed++);
        // A paper short of 1000 questions marks the run as an error and shows the generator's
        // refusal text.
        if (paper.questions.size() != 1000)
            state.SkipWithError(qPrintable(paper.refusal));
        benchmark::DoNotOptimize(paper);
    }
    // Items per second are reported as 1000 questions per iteration.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_GenerateMixedThousand)->Unit(benchmark::kMillisecond);

// One preset, 1,000 questions.
void BM_GeneratePresetThousand(benchmark::State& state, const char* name)
{
    // The preset name arrives as a UTF-8 C string from BENCHMARK_CAPTURE.
    const QList<Section> sections = {PresetSection(QString::fromUtf8(name), 1000)};
    quint64 seed = 1;
    for (auto _ : state) {
        const GeneratedPaper paper = GeneratePaper(sections, seed++);
        // Only ok() is checked here; unlike the mixed paper, the question count is not compared.
        if (!paper.ok())
            state.SkipWithError(qPrintable(paper.refusal));
        benchmark::DoNotOptimize(paper);
    }
}
// Each capture registers its own run, named BM_GeneratePresetThousand/ followed by its label, such
// as add_sub_100.
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, add_sub_100, "100以内加减法")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, division, "除数是一位数的整除")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, two_steps, "两步混合运算")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, brackets, "带括号的四则运算")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, decimals, "小数加减法")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, equations, "简易方程")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GeneratePresetThousand, fractions, "异分母分数加减法")->Unit(benchmark::kMillisecond);

// A small space listed in full: all 20 questions of 20以内进位加法.
void BM_GenerateWholeSmallSpace(benchmark::State& state)
{
    const QList<Section> sections = {PresetSection(QStringLiteral("20以内进位加法"), 20)};
    quint64 seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(GeneratePaper(sections, seed++));
}
BENCHMARK(BM_GenerateWholeSmallSpace)->Unit(benchmark::kMicrosecond);

void BM_VariantOfThousand(benchmark::State& state)
{
    // A single paper from seed 77 is generated and converted outside the timed loop. Only
    // MakeVariantPaper is timed.
    const GeneratedPaper paper = GeneratePaper(MixedThousand(), 77);
    QList<QuestionItem> items;
    for (const GeneratedQuestion& q : paper.questions)
        items.append({int(items.size()) + 1, q.question, q.answer, QString::number(int(q.type))});
    quint64 seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeVariantPaper(items, seed++));
    // Throughput counts every question of the source paper once per iteration.
    state.SetItemsProcessed(state.iterations() * items.size());
}
BENCHMARK(BM_VariantOfThousand)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN defines main; this file creates no Qt application object.
BENCHMARK_MAIN();
