// Word differences of two 2,000-word texts, the largest lists that still get a table, against the least
// such a comparison costs: a bare table of 32-bit lengths filled over the same two lists.
//
// The texts: 2,000 words drawn from a vocabulary of 600, and a copy with one word in ten replaced,
// dropped or doubled, as an edited document gives.
// changesAgainstBare: `WordDiff::changes` and the bare fill in turn, round by round, so that both meet
// the same load of the machine; its ratio is the figure to quote.

#include "TessaryKit/text/WordDiff.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

struct Texts {
    Words before;
    Words after;
};

const Texts& texts()
{
    static const Texts made = [] {
        std::mt19937 random(7);
        Words vocabulary;
        for (int i = 0; i < 600; ++i)
            vocabulary.push_back("word" + std::to_string(i * 7919 % 10007));
        Texts t;
        std::uniform_int_distribution<std::size_t> pick(0, vocabulary.size() - 1);
        for (int i = 0; i < 2000; ++i)
            t.before.push_back(vocabulary[pick(random)]);
        std::uniform_int_distribution<int> edit(0, 29);
        for (const auto& word : t.before) {
            switch (edit(random)) {
            case 0:
                t.after.push_back(vocabulary[pick(random)]);
                break;
            case 1:
                break;
            case 2:
                t.after.push_back(word);
                t.after.push_back(word);
                break;
            default:
                t.after.push_back(word);
            }
        }
        t.after.resize(2000, "tail");
        return t;
    }();
    return made;
}

// The table alone: (n + 1) × (m + 1) lengths, filled from the end, words compared as texts.
std::uint32_t bareFill(const Words& a, const Words& b)
{
    const std::size_t n = a.size(), m = b.size(), columns = m + 1;
    std::vector<std::uint32_t> table((n + 1) * columns, 0);
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            table[i * columns + j] = a[i] == b[j] ? table[(i + 1) * columns + j + 1] + 1
                                                  : std::max(table[(i + 1) * columns + j], table[i * columns + j + 1]);
    return table[0];
}

void changes(benchmark::State& state)
{
    const auto& t = texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(tessary::WordDiff::changes(t.before, t.after));
}

void bareTable(benchmark::State& state)
{
    const auto& t = texts();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareFill(t.before, t.after));
}

void changesAgainstBare(benchmark::State& state)
{
    const auto& t = texts();
    bench::againstBare(
        state, "changes", [&] { benchmark::DoNotOptimize(tessary::WordDiff::changes(t.before, t.after)); },
        [&] { benchmark::DoNotOptimize(bareFill(t.before, t.after)); });
}

} // namespace

BENCHMARK(changes)->Unit(benchmark::kMillisecond);
BENCHMARK(bareTable)->Unit(benchmark::kMillisecond);
BENCHMARK(changesAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK_MAIN();
