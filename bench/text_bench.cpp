// Cost of the text functions on the questions a paper holds: the editor computes an
// answer per stored question, the test room one per fraction answer.
#include "text/textfunctions.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

namespace {

const QStringList& TypicalQuestions()
{
    static const QStringList questions = {
        QStringLiteral("25＋17＝"),
        QStringLiteral("8×（2＋3）＝（）"),
        QStringLiteral("7÷2＝"),
        QStringLiteral("1.5 × 2 ＝"),
        QStringLiteral("（36－18）÷3＋4×5＝"),
        QStringLiteral("10÷3＝"),
        QStringLiteral("3○2"),
    };
    return questions;
}

void BM_EvalArithmeticTypical(benchmark::State& state)
{
    const QStringList& questions = TypicalQuestions();
    for (auto _ : state)
        for (const QString& q : questions) benchmark::DoNotOptimize(EvalArithmetic(q));
    state.SetItemsProcessed(state.iterations() * questions.size());
}
BENCHMARK(BM_EvalArithmeticTypical);

void BM_NormaliseSymbolsTypical(benchmark::State& state)
{
    const QString question = QStringLiteral("(36-18)/3+4*5=  ，比较：2:3 ○ ４/６");
    for (auto _ : state) benchmark::DoNotOptimize(NormaliseSymbols(question));
}
BENCHMARK(BM_NormaliseSymbolsTypical);

void BM_ReplaceRepeatedCommas(benchmark::State& state)
{
    const QString text = QString(35, u',');
    for (auto _ : state) benchmark::DoNotOptimize(ReplaceRepeated(text, ",", "，", kEditorRounds));
}
BENCHMARK(BM_ReplaceRepeatedCommas);

// A pasted megabyte must come back quickly with no value rather than stall the editor.
void BM_EvalArithmeticMegabyte(benchmark::State& state)
{
    const QString text = QString("1+").repeated(500'000) + "1";
    for (auto _ : state) benchmark::DoNotOptimize(EvalArithmetic(text));
}
BENCHMARK(BM_EvalArithmeticMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
