// Writing 100,000 byte counts with `Formatting::bytes` against the least ICU must do for them: one
// number formatter, built once, writing each count in kilobytes to UTF-8 text.
//
// The counts run from single bytes to terabytes, so that every unit and both ICU widths are met.
//
// bytesAgainstBare: both in turn, round by round, so that both meet the same load of the machine; its
// ratio is the figure to quote.
// bytes, bare: each alone.

#include "TessaryKit/text/Formatting.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int countsPerRound = 100'000;

const std::vector<std::int64_t>& counts()
{
    static const std::vector<std::int64_t> values = [] {
        std::vector<std::int64_t> result;
        result.reserve(countsPerRound);
        std::uint64_t seed = 0x9E3779B97F4A7C15u;
        for (int i = 0; i < countsPerRound; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            // 1 byte to about 10 TB, spread evenly over the powers of ten.
            std::int64_t limit = 10;
            for (int digits = static_cast<int>((seed >> 33) % 13); digits > 0; --digits)
                limit *= 10;
            result.push_back(1 + static_cast<std::int64_t>((seed >> 7) % static_cast<std::uint64_t>(limit)));
        }
        return result;
    }();
    return values;
}

const icu::number::LocalizedNumberFormatter& bareFormatter()
{
    static const auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale("en_US"))
                                      .unit(icu::MeasureUnit::getKilobyte())
                                      .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                      .precision(icu::number::Precision::integer())
                                      .scale(icu::number::Scale::powerOfTen(-3));
    return formatter;
}

std::size_t formattedRound()
{
    std::size_t written = 0;
    for (std::int64_t count : counts())
        written += tessary::Formatting::bytes(count).size();
    return written;
}

std::size_t bareRound()
{
    const auto& formatter = bareFormatter();
    std::size_t written = 0;
    for (std::int64_t count : counts()) {
        UErrorCode status = U_ZERO_ERROR;
        std::string text;
        formatter.formatInt(count, status).toString(status).toUTF8String(text);
        written += text.size();
    }
    return written;
}

void bytesAgainstBare(benchmark::State& state)
{
    // One round each first, so that neither pays for building its formatters inside the measure.
    benchmark::DoNotOptimize(formattedRound());
    benchmark::DoNotOptimize(bareRound());
    bench::againstBare(
        state, "bytes", [&] { benchmark::DoNotOptimize(formattedRound()); },
        [&] { benchmark::DoNotOptimize(bareRound()); });
}

void bytes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(formattedRound());
    state.SetItemsProcessed(state.iterations() * countsPerRound);
}

void bare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRound());
    state.SetItemsProcessed(state.iterations() * countsPerRound);
}

} // namespace

BENCHMARK(bytesAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(bare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
