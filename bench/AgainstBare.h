#pragma once

// Our code measured against a bare baseline doing the least the same job needs. Each round runs both,
// one right after the other, so that both meet the same load of the machine; the counters are the
// medians of the rounds, in milliseconds, and the median of the rounds' ratios with their spread (the
// first and third quartiles).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// The value a quarter of the way up the sorted values, for `at` 0.25; the median for 0.5.
inline double quantile(std::vector<double> values, double at)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::size_t(double(values.size() - 1) * at + 0.5)];
}

/// Sets "ratio" to the median of the rounds' ratios and "ratioLow" and "ratioHigh" to their quartiles.
inline void setRatios(benchmark::State& state, const std::vector<double>& ratios, const std::string& name = "ratio")
{
    state.counters[name] = median(ratios);
    state.counters[name + "Low"] = quantile(ratios, 0.25);
    state.counters[name + "High"] = quantile(ratios, 0.75);
}

/// Runs `ours` and then `bare` once per round and sets the counters "<name>Ms", "bareMs" and "ratio".
template <typename Ours, typename Bare>
void againstBare(benchmark::State& state, const std::string& name, Ours&& ours, Bare&& bare)
{
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> mine, plain, ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ours();
        const auto between = std::chrono::steady_clock::now();
        bare();
        const auto end = std::chrono::steady_clock::now();
        mine.push_back(Milliseconds(between - start).count());
        plain.push_back(Milliseconds(end - between).count());
        ratios.push_back(mine.back() / plain.back());
    }
    state.counters[name + "Ms"] = median(mine);
    state.counters["bareMs"] = median(plain);
    setRatios(state, ratios);
}

/// As above, with `ours` giving an answer that `check` examines after each round, outside the times.
template <typename Ours, typename Bare, typename Check>
void againstBare(benchmark::State& state, const std::string& name, Ours&& ours, Bare&& bare, Check&& check)
{
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> mine, plain, ratios;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto answer = ours();
        const auto between = std::chrono::steady_clock::now();
        bare();
        const auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        check(answer);
        state.ResumeTiming();
        mine.push_back(Milliseconds(between - start).count());
        plain.push_back(Milliseconds(end - between).count());
        ratios.push_back(mine.back() / plain.back());
    }
    state.counters[name + "Ms"] = median(mine);
    state.counters["bareMs"] = median(plain);
    setRatios(state, ratios);
}

} // namespace bench
