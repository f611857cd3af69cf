// An update check of 300 apps whose feeds a local https server gives (45 KB, 30 items each), against
// the least the machine must do for it: the same 300 fetches at once, each on a thread of its own,
// with nothing read. Each round runs both, one after the other, so both meet the same load of the
// machine; the "median_ratio" counter (check time over bare time, the median of the rounds) is the
// figure to quote. ReadFeed reads one such feed and picks its newest item.

#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/UpdateCheck.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/network/UpdateFetch.h"
#include "testsupport/LocalServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace uninstall;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int appCount = 300;
constexpr int itemCount = 30;

// Builds the feed with the newest item first: the loop counts down, so it opens with version 2.30,
// build 1030, and ends with version 2.1, build 1001.
std::string feedDocument()
{
    std::string document = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
<channel><title>Editor Changelog</title><link>https://example.test/appcast.xml</link><description>Most recent changes.</description><language>en</language>
)";
    // Filler that gives the feed its size: 30 items of 920 bytes make 27,600 of its roughly 45,000
    // bytes.
    const std::string notes(920, 'n');
    for (int i = itemCount; i > 0; --i) {
        const std::string version = "2." + std::to_string(i);
        const std::string build = std::to_string(1000 + i);
        // The day stays between 10 and 27, so it has two digits and fits the month. The minimum
        // system, 13.0, lies below the 26.0.0 that check and ReadFeed pass, so it rules out no
        // item.
        document +=
            "<item><title>Version " + version + "</title>\n<description><![CDATA[<h2>What's new</h2><ul><li>" + notes +
            "</li></ul>]]></description>\n<pubDate>Tue, " + std::to_string(10 + i % 18) +
            " Mar 2024 10:00:00 +0000</pubDate>\n<sparkle:minimumSystemVersion>13.0</sparkle:minimumSystemVersion>\n"
            "<sparkle:releaseNotesLink>https://example.test/notes/" +
            version + ".html</sparkle:releaseNotesLink>\n<enclosure url=\"https://example.test/Editor-" + version +
            ".zip\" length=\"52428800\" type=\"application/octet-stream\" sparkle:version=\"" + build +
            "\" sparkle:shortVersionString=\"" + version +
            "\" sparkle:edSignature=\"WVRmbU5zZkVoWXlJcXd1TGl2N2x4bW9TbUJrTnNkZ0J3UkpNb0d6b2xpcz0K\"/>\n</item>\n";
    }
    return document + "</channel></rss>\n";
}

// The order of the members matters: the routes read the server's port, so the server must be built
// before them, and it is destroyed after them.
struct Setup {
    testsupport::LocalServer server;
    network::TestNetwork::Scope routes{
        {.authorityPEM = testsupport::LocalServer::authorityPEM(), .hosts = {"example.test"}, .port = server.port()}};
    std::string feed = feedDocument();
    std::vector<AppIdentity> apps;
    std::vector<platform::URL> urls;

    Setup()
    {
        for (int i = 0; i < appCount; ++i) {
            const std::string path = "/feeds/" + std::to_string(i) + ".xml";
            // The apps share one document but each has a path of its own, so the 300 URLs all
            // differ.
            server.answer(path, testsupport::LocalServer::Answer::ok(feed));
            AppIdentity app;
            app.path = ItemPath("/Applications/App" + std::to_string(i) + ".app");
            app.bundleID = "com.example.app" + std::to_string(i);
            app.name = "App" + std::to_string(i);
            // Version 2.0 with build 1000 lies below the oldest item of the feed, 2.1 with build
            // 1001, so each app has an update to find. check relies on this.
            app.version = "2.0";
            app.build = "1000";
            app.signature.state = SignatureFacts::State::signed_;
            app.signature.teamID = "TEAM123456";
            app.feedURL = "https://example.test" + path;
            urls.push_back(*platform::URL::parse(*app.feedURL));
            apps.push_back(std::move(app));
        }
    }
};

// Built at the first call and shared from then on. CheckAgainstBareFetches calls it before its
// loop, so starting the server and filling in its answers is not timed; ReadFeed does without it.
Setup& setup()
{
    static Setup shared;
    return shared;
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double check(const Setup& s)
{
    // Each URL gets a fresh UpdateFetch, as in bare, so the two sides differ in what surrounds the
    // fetch and not in the fetch itself.
    const UpdateCheck::Fetch fetch = [](const platform::URL& url, std::stop_token stop) {
        return UpdateFetch{}.fetch(url, std::move(stop));
    };
    const auto start = Clock::now();
    const auto report = UpdateCheck::run(s.apps, std::nullopt, SystemFacts{"26.0.0", true}, std::nullopt, fetch);
    const auto took = Clock::now() - start;
    // A fetch that fails early would make the check look fast, so a round counts only if all 300
    // apps have an update and none went without an answer.
    if (report.found.size() != s.apps.size() || report.noAnswer != 0)
        throw std::runtime_error("the check did not find every update");
    return seconds(took);
}

double bare(const Setup& s)
{
    // One slot for each URL, made before the threads start. Each thread writes its own slot and
    // the vector never grows meanwhile, so no lock is needed.
    std::vector<std::optional<platform::Bytes>> bodies(s.urls.size());
    const auto start = Clock::now();
    {
        // The threads live in a block of their own because a jthread joins when destroyed: at the
        // closing brace all fetches are done, and only then is the time taken.
        std::vector<std::jthread> threads;
        threads.reserve(s.urls.size());
        for (std::size_t i = 0; i < s.urls.size(); ++i)
            threads.emplace_back([&, i] { bodies[i] = UpdateFetch{}.fetch(s.urls[i]); });
    }
    const auto took = Clock::now() - start;
    if (std::ranges::any_of(bodies, [](const auto& body) { return !body; }))
        throw std::runtime_error("a bare fetch failed");
    return seconds(took);
}

void CheckAgainstBareFetches(benchmark::State& state)
{
    Setup& s = setup();
    std::vector<double> ratios;
    double checked = 0, fetched = 0;
    for (auto _ : state) {
        const double one = check(s);
        const double other = bare(s);
        checked += one;
        fetched += other;
        ratios.push_back(one / other);
        // Both sides together are the round's time for the library; the counters below tell them
        // apart.
        state.SetIterationTime(one + other);
    }
    // The median needs sorted ratios. With 15 rounds the index is 7, the middle one; an even
    // number of rounds would give the upper of the two middle ones.
    std::ranges::sort(ratios);
    // The sums are in seconds, so this is the mean in milliseconds. The quotient of the two means
    // can differ from the median ratio.
    state.counters["check_ms"] = 1000 * checked / double(state.iterations());
    state.counters["bare_ms"] = 1000 * fetched / double(state.iterations());
    state.counters["median_ratio"] = ratios[ratios.size() / 2];
}

void ReadFeed(benchmark::State& state)
{
    const std::string feed = feedDocument();
    for (auto _ : state) {
        auto items = Appcast::parse(feed);
        auto chosen = Appcast::newest(items.value(), "26.0.0", true, std::string("2.0"));
        benchmark::DoNotOptimize(chosen);
    }
    state.counters["feed_kb"] = double(feed.size()) / 1000;
}

} // namespace

// Without UseManualTime the library would ignore the times that the loop hands to
// SetIterationTime.
BENCHMARK(CheckAgainstBareFetches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(ReadFeed)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
