// The application's frame: how much a settings change costs beyond the write it needs, and how long
// opening a URL holds the caller.
//
// flagAgainstBare: a flag changed in a settings store of 1,000 keys (one property-list file, written
// atomically on each change) against writing the same bytes with a bare `writeAtomically`, round by
// round. Its ratio is the figure to quote.
// liveOpen: the live system calls' `open` of an https URL, handed to the desktop's opener (a fake that
// records the call and exits), timed on the calling thread: how long it holds the main thread
// ("heldMs"), against a bare posix_spawn of the same opener with the same argument ("bareMs"), which
// returns only once the new program is in place. The start itself is made on the opener's own thread.

#include "TessaryKit/defaults/FileDefaults.h"
#include "TessaryUI/MacCalls/MacCalls.h"
#include "bench/AgainstBare.h"
#include "platform/files/Files.h"
#include "testsupport/Environment.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int storedKeys = 1'000;

void BM_flagAgainstBare(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const auto file = folder.path() / "com.example.frame.plist";
    tessary::FileDefaults store(file, "com.example.frame");
    for (int key = 0; key < storedKeys; ++key) {
        const std::string name = "key." + std::to_string(key);
        if (key % 3 == 0)
            store.setFlag(name, key % 2 == 0);
        else if (key % 3 == 1)
            store.setString(name, "a value of some length for " + name);
        else
            store.setStrings(name, {"com.example.one", "com.example.two", name});
    }
    const std::string bareFile = (folder.path() / "bare.plist").string();
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::vector<double> ours, bare, ratios;
    bool on = false;
    for (auto _ : state) {
        on = !on;
        const auto start = std::chrono::steady_clock::now();
        store.setFlag("key.0", on);
        const auto between = std::chrono::steady_clock::now();
        // The very bytes the store wrote, read outside the timing.
        const auto bytes = platform::files::read(file.string());
        if (!bytes)
            throw std::runtime_error("the store wrote nothing");
        const auto bareStart = std::chrono::steady_clock::now();
        if (!platform::files::writeAtomically(bareFile, bytes.value()))
            throw std::runtime_error("the bare write failed");
        const auto end = std::chrono::steady_clock::now();
        ours.push_back(Milliseconds(between - start).count());
        bare.push_back(Milliseconds(end - bareStart).count());
        ratios.push_back(ours.back() / bare.back());
    }
    state.counters["flagMs"] = bench::median(ours);
    state.counters["bareMs"] = bench::median(bare);
    state.counters["ratio"] = bench::median(ratios);
}
BENCHMARK(BM_flagAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_liveOpen(benchmark::State& state)
{
    testsupport::TempFolder tools;
    testsupport::installFakeTool("xdg-open", tools.path());
    const testsupport::ScopedEnvironment path{{"PATH", tools.path().string() + ":" + std::getenv("PATH")}};
    const auto calls = tessary::ui::MacCalls::makeLive(false);
    const auto url = platform::URL::parse("https://x.test/frame");
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const std::string opener = (tools.path() / "xdg-open").string();
    std::vector<double> held, bare;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        calls.open(*url);
        const auto between = std::chrono::steady_clock::now();
        std::string program = opener, argument = url->string();
        char* arguments[] = {program.data(), argument.data(), nullptr};
        pid_t child = 0;
        if (::posix_spawn(&child, opener.c_str(), nullptr, nullptr, arguments, environ) != 0)
            throw std::runtime_error("the bare start failed");
        const auto end = std::chrono::steady_clock::now();
        int status = 0;
        ::waitpid(child, &status, 0);
        held.push_back(Milliseconds(between - start).count());
        bare.push_back(Milliseconds(end - between).count());
    }
    state.counters["heldMs"] = bench::median(held);
    state.counters["longestMs"] = *std::max_element(held.begin(), held.end());
    state.counters["bareMs"] = bench::median(bare);
    // Every open reached the opener, if later than the call: its calls and the bare starts' are recorded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (testsupport::fakeToolCalls(tools.path()).size() < held.size() + bare.size()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the opener was not started for every open");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
BENCHMARK(BM_liveOpen)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
