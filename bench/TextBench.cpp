// Cost of formatting texts as long as a whole language table, in the shapes a hostile or broken table
// can take: plain text with a few placeholders, and open braces with their close far behind or
// missing. Each should grow linearly with the text's length.
//   ./TextBench
#include "engine/core/Format.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string Text(int length, const char* unit)
{
    std::string text;
    while (static_cast<int>(text.size()) < length)
    {
        text += unit;
    }
    return text;
}

void FormatPlainText(benchmark::State& state)
{
    const std::string text = Text(static_cast<int>(state.range(0)), "Score {0} of {1} stars. ");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine::FormatList(text, {"7", "3"}));
    }
    state.SetComplexityN(state.range(0));
}

void FormatOpenBracesClosedAtTheEnd(benchmark::State& state)
{
    const std::string text = Text(static_cast<int>(state.range(0)), "{a") + "}";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine::FormatList(text, {"x"}));
    }
    state.SetComplexityN(state.range(0));
}

void FormatOpenBracesNeverClosed(benchmark::State& state)
{
    const std::string text = Text(static_cast<int>(state.range(0)), "{ ");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(engine::FormatList(text, {"x"}));
    }
    state.SetComplexityN(state.range(0));
}
} // namespace

BENCHMARK(FormatPlainText)->RangeMultiplier(8)->Range(1 << 12, 1 << 21)->Complexity(benchmark::oN);
BENCHMARK(FormatOpenBracesClosedAtTheEnd)
    ->RangeMultiplier(8)
    ->Range(1 << 12, 1 << 21)
    ->Complexity(benchmark::oN);
BENCHMARK(FormatOpenBracesNeverClosed)
    ->RangeMultiplier(8)
    ->Range(1 << 12, 1 << 21)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
