// Reading 50 MB of comma-separated text into rows, against the least a reader must do: one pass over
// the bytes that counts the separators.
//
// The text: rows of eight fields as exports carry them: a number, a name, an address, a date, an
// amount, a quoted note holding commas (one row in four with a doubled quote), a short code and an
// empty field, lines ended by CR LF.
// rowsAgainstBare: `CSV::rows` and the bare loop in turn, round by round, so that both meet the same
// load of the machine; its ratio is the figure to quote.
// Each measurement first reads the text once unmeasured: the first result of a process touches a few
// hundred megabytes of fresh pages, which costs more than the reading itself on a virtual machine.

#include "TessaryKit/text/CSV.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::string& text()
{
    static const std::string made = [] {
        constexpr std::size_t size = 50u << 20;
        std::string t;
        t.reserve(size + 256);
        const char* names[] = {"Ada Lovelace", "Grace Hopper", "Alan Turing", "Edsger Dijkstra", "Barbara Liskov"};
        for (std::size_t row = 0; t.size() < size; ++row) {
            const std::string id = std::to_string(100000 + row);
            t += id;
            t += ',';
            t += names[row % 5];
            t += ",user";
            t += id;
            t += "@example.com,2024-0";
            t += static_cast<char>('1' + row % 9);
            t += "-1";
            t += static_cast<char>('0' + row % 10);
            t += ',';
            t += std::to_string(row % 9973);
            t += ".5,\"Paid, in full";
            t += row % 4 == 0 ? ", \"\"net\"\" 30\"" : "\"";
            t += ",EU,\r\n";
        }
        return t;
    }();
    return made;
}

std::size_t bareCount(const std::string& t)
{
    std::size_t separators = 0;
    for (char c : t)
        separators += (c == ',') | (c == '\n') | (c == '\r');
    return separators;
}

void rows(benchmark::State& state)
{
    const auto& t = text();
    benchmark::DoNotOptimize(tessary::CSV::rows(t));
    for (auto _ : state)
        benchmark::DoNotOptimize(tessary::CSV::rows(t));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.size()));
}

void bareLoop(benchmark::State& state)
{
    const auto& t = text();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareCount(t));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.size()));
}

void rowsAgainstBare(benchmark::State& state)
{
    const auto& t = text();
    benchmark::DoNotOptimize(tessary::CSV::rows(t));
    bench::againstBare(
        state, "rows", [&] { benchmark::DoNotOptimize(tessary::CSV::rows(t)); },
        [&] { benchmark::DoNotOptimize(bareCount(t)); });
}

} // namespace

BENCHMARK(rows)->Unit(benchmark::kMillisecond);
BENCHMARK(bareLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
