// The suggestion cards against the one sort they cannot do without, and the total of an app's files
// against a plain sum of their sizes.

#include "UninstallCore/suggestions/AppTotals.h"
#include "UninstallCore/suggestions/Suggestions.h"
#include "platform/text/Collation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

using namespace uninstall;

namespace {

// A fixed instant serves both for dating the rows and as the time handed to the suggestions, so
// the ages stay the same on whatever day the benchmark runs.
const platform::Date now = platform::Date::fromReferenceDate(800'000'000);

/// Rows of many sizes with ties, a tenth unmeasured, opened up to a year ago, one in twenty a second copy.
std::vector<AppRow> appRows(int count)
{
    // The fixed seed gives equal rows for equal counts, so suggestionsBuild and bareSort work on
    // the same data.
    std::mt19937 random(11);
    std::vector<AppRow> rows;
    for (int i = 0; i < count; ++i) {
        AppIdentity app;
        // Row 19 takes number 18 and with it the name and bundle ID of the row before; its path
        // lies in the user's own Applications folder, and its version, size and date are drawn
        // anew.
        const int number = i % 20 == 19 ? i - 1 : i;
        // 7919 shares no factor with 2000, so at that count different numbers get different names,
        // in scattered order: 1 gives "App 1919", 2 gives "App 1838".
        app.name = "App " + std::to_string((number * 7919) % count);
        app.path = ItemPath((i % 20 == 19 ? "/Users/ann/Applications/" : "/Applications/") + app.name + ".app");
        app.bundleID = "com.maker" + std::to_string(number % 40) + ".app" + std::to_string(number);
        app.version = "1." + std::to_string(random() % 30);
        // Only 400 sizes, from 0 to 399 million bytes, are shared by 1,800 measured rows out of
        // 2,000, which forces ties that the names must settle.
        const std::optional<std::int64_t> size =
            i % 10 == 3 ? std::nullopt : std::optional<std::int64_t>(std::int64_t(random() % 400) * 1'000'000);
        rows.emplace_back(std::move(app), size, LastSeen::opened(now.adding(-double(random() % 365) * 86'400)));
    }
    return rows;
}

std::vector<Match> leftovers(int count, std::string_view place)
{
    std::vector<Match> matches;
    for (int i = 0; i < count; ++i) {
        Match match;
        // The running index keeps every path unique while the owners repeat after 300: 2,000 items
        // give each owner six or seven, 3,000 give ten.
        match.path = ItemPath("/Users/ann/Library/" + std::string(place) + "/com.gone" + std::to_string(i % 300) +
                              ".item" + std::to_string(i));
        match.kind = Kind::support;
        match.reason = Reason::leftover("com.gone" + std::to_string(i % 300));
        match.size = 4096 + i;
        match.node.path = match.path;
        matches.push_back(std::move(match));
    }
    return matches;
}

void suggestionsBuild(benchmark::State& state)
{
    const auto rows = appRows(static_cast<int>(state.range(0)));
    // The model keeps the leftovers a search found as shared lists, which the cards share in turn.
    const MatchList sure = leftovers(2000, "Application Support");
    const MatchList other = leftovers(3000, "Caches");
    // Both IDs belong to generated rows, numbers 1 and 2, so the running set really meets apps in
    // the list.
    const std::unordered_set<std::string> running = {"com.maker1.app1", "com.maker2.app2"};
    const auto removable = [](const AppRow&) { return true; };
    for (auto _ : state)
        benchmark::DoNotOptimize(Suggestions::build(sure, other, rows, removable, running, now));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void bareSort(benchmark::State& state)
{
    const auto rows = appRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The pointers are gathered anew in each round, because sorting an already sorted list
        // would be different work; the rows themselves are never moved.
        std::vector<const AppRow*> sorted;
        sorted.reserve(rows.size());
        for (const auto& row : rows)
            sorted.push_back(&row);
        std::stable_sort(sorted.begin(), sorted.end(), [](const AppRow* a, const AppRow* b) {
            // An unmeasured app counts as -1 and so sorts below a measured size of 0 in this
            // descending order.
            const std::int64_t left = a->size.value_or(-1), right = b->size.value_or(-1);
            if (left != right)
                return left > right;
            return platform::localizedStandardCompare(a->shownName(), b->shownName()) < 0;
        });
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Folders each holding nine files, all matched, in path order as a search lists them; or shuffled.
Findings folderFindings(int folders, bool shuffled)
{
    Findings findings;
    char name[64];
    for (int i = 0; i < folders; ++i) {
        // Zero padding makes text order equal number order up to 99999, which the path order of
        // the unshuffled list rests on.
        std::snprintf(name, sizeof name, "/Users/ann/Library/Application Support/Maker/Folder%05d", i);
        Match folder;
        folder.path = ItemPath(name);
        folder.kind = Kind::support;
        folder.size = 100'000;
        folder.node.path = folder.path;
        folder.node.kind = Node::Kind::folder;
        findings.matches.push_back(folder);
        for (int f = 0; f < 9; ++f) {
            // The copy brings along the kind and the folder's node, so path, size and both node
            // fields must be set again for the file.
            Match file = folder;
            file.path = folder.path.appending("file" + std::to_string(f) + ".dat");
            file.size = 1000 + f;
            file.node.path = file.path;
            file.node.kind = Node::Kind::file;
            findings.matches.push_back(std::move(file));
        }
    }
    // A seed of its own repeats the same shuffle in every run.
    if (shuffled)
        std::shuffle(findings.matches.begin(), findings.matches.end(), std::mt19937(5));
    return findings;
}

void appTotals(benchmark::State& state, bool shuffled)
{
    const Findings findings = folderFindings(static_cast<int>(state.range(0)), shuffled);
    for (auto _ : state)
        benchmark::DoNotOptimize(AppTotals::bytes(findings));
    // Items are matches, ten per folder, so the rates compare directly with those of plainSum and
    // across sizes.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(findings.matches.size()));
}

void plainSum(benchmark::State& state)
{
    const Findings findings = folderFindings(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        std::int64_t total = 0;
        // Folder and files are all added: 100,000 + 9,036 bytes for each folder.
        for (const auto& match : findings.matches)
            total += match.size;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(findings.matches.size()));
}

} // namespace

BENCHMARK(suggestionsBuild)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(bareSort)->Arg(2000)->Unit(benchmark::kMillisecond);
// 1,000, 2,000 and 4,000 folders: 10,000, 20,000 and 40,000 matches.
BENCHMARK_CAPTURE(appTotals, inPathOrder, false)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(appTotals, shuffled, true)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainSum)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
