// Telling 100,000 last-opened dates with `Words::opened` against the least the same texts take: the
// age's bucket, one lookup in a hash map of the five texts, the number written with std::to_chars and
// the pieces joined.
//
// The dates run from today to about eight years back, so that every bucket is met.
//
// openedAgainstBare: both in turn, round by round, so that both meet the same load of the machine;
// its ratio is the figure to quote.
// opened, bare: each alone.

#include "UninstallCore/words/Words.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int datesPerRound = 100'000;
const platform::Date now{1'700'000'000};

const std::vector<platform::Date>& dates()
{
    static const std::vector<platform::Date> values = [] {
        std::vector<platform::Date> result;
        result.reserve(datesPerRound);
        std::uint64_t seed = 0x9E3779B97F4A7C15u;
        for (int i = 0; i < datesPerRound; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            const double seconds = static_cast<double>((seed >> 11) % (3'000u * 86'400u));
            result.push_back(now.adding(-seconds));
        }
        return result;
    }();
    return values;
}

// The English texts split around their number.
const std::unordered_map<std::string, std::pair<std::string, std::string>>& bareTable()
{
    // clang-format off
    static const std::unordered_map<std::string, std::pair<std::string, std::string>> table{
        {"opened.today", {"Opened today", ""}},
        {"opened.yesterday", {"Opened yesterday", ""}},
        {"opened.days", {"Opened ", " days ago"}},
        {"opened.months", {"Opened ", " months ago"}},
        {"opened.years", {"Opened ", " years ago"}},
    };
    // clang-format on
    return table;
}

std::string bareOpened(platform::Date date)
{
    const auto days = static_cast<std::int64_t>(std::trunc(now.since(date) / 86'400.0));
    const char* key = "opened.today";
    std::int64_t number = -1;
    if (days == 1) {
        key = "opened.yesterday";
    } else if (days >= 2 && days < 60) {
        key = "opened.days";
        number = days;
    } else if (days >= 60 && days < 730) {
        key = "opened.months";
        number = days / 30;
    } else if (days >= 730) {
        key = "opened.years";
        number = days / 365;
    }
    const auto& [before, after] = bareTable().find(key)->second;
    if (number < 0)
        return before;
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string text;
    text.reserve(before.size() + static_cast<std::size_t>(end - digits) + after.size());
    text.append(before).append(digits, end).append(after);
    return text;
}

std::size_t openedRound()
{
    std::size_t written = 0;
    for (const auto date : dates())
        written += uninstall::Words::opened(date, now)->size();
    return written;
}

std::size_t bareRound()
{
    std::size_t written = 0;
    for (const auto date : dates())
        written += bareOpened(date).size();
    return written;
}

void openedAgainstBare(benchmark::State& state)
{
    // One round each first: the catalog reads its tables once, before the measure.
    if (openedRound() != bareRound())
        state.SkipWithError("the catalog and the bare texts differ");
    bench::againstBare(
        state, "opened", [&] { benchmark::DoNotOptimize(openedRound()); },
        [&] { benchmark::DoNotOptimize(bareRound()); });
}

void opened(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(openedRound());
    state.SetItemsProcessed(state.iterations() * datesPerRound);
}

void bare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRound());
    state.SetItemsProcessed(state.iterations() * datesPerRound);
}

} // namespace

BENCHMARK(openedAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(opened)->Unit(benchmark::kMillisecond);
BENCHMARK(bare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
