// The model's update check against a bare `UpdateCheck::run` of the same apps, and the main queue's
// share of the model's update work.
//
// The Mac: 300 apps in a Mac folder below the temporary folder, each with a feed of 45 KB (30 items,
// as bench/UpdateCheckBench serves them) on a local https server that offers an update. Each round,
// in turn:
// - `UninstallModel::checkUpdates`, timed from the call until the report is published on the main
//   queue (the check, the versions read again, the filter and the publishing with its ticks);
// - `UpdateCheck::run` of the same apps with the same fetch.
// The main queue's time for publishing the report and for a re-check after activation (nothing changed:
// nothing is published, but the report is compared) is counted on its own, and 10,000 step reports of
// an update run, pushed from three threads, are applied in order on the main queue. The counters are
// the medians of the rounds.

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/model/updates/UpdateStepQueue.h"

#include "TessaryKit/look/AccentPair.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/updates/UpdateCheck.h"
#include "bench/AgainstBare.h"
#include "bench/ModelScene.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "bindings/network/TestNetwork.h"
#include "bindings/network/UpdateFetch.h"
#include "platform/system/Threads.h"
#include "testsupport/LocalServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int appCount = 300;
// One item comes to about 1.5 KB, of which the notes are 920 bytes, so 30 of them give the 45 KB
// feed.
constexpr int itemCount = 30;
constexpr int stepCount = 10'000;

// Builds the one document that is served for every app. All its builds lie above the 1000 the apps
// are laid with, so each app has an update to find.
std::string feedDocument()
{
    std::string document = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
<channel><title>Editor Changelog</title><link>https://example.test/appcast.xml</link><description>Most recent changes.</description><language>en</language>
)";
    const std::string notes(920, 'n');
    // Counts down so that the newest item stands first: i = 30 gives version 2.30 with build 1030,
    // and i = 1 ends the feed with 2.1 and build 1001.
    for (int i = itemCount; i > 0; --i) {
        const std::string version = "2." + std::to_string(i);
        const std::string build = std::to_string(1000 + i);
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

using bench::model::TimedQueue;

// The Mac, server and model that both benchmarks share. The order of the members matters: `roots`
// is derived from `base`, and `routes` asks `server` for its port, so each must be declared after
// what it reads.
struct UpdateSetup {
    fs::path base = fs::temp_directory_path() / ("uninstall-modelupdatebench-" + std::to_string(::getpid()));
    Roots roots = Roots::under(ItemPath(base.string()));
    testsupport::LocalServer server;
    network::TestNetwork::Scope routes{
        {.authorityPEM = testsupport::LocalServer::authorityPEM(), .hosts = {"example.test"}, .port = server.port()}};
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::vector<AppIdentity> apps;
    Places::Parts env;
    // The model gets this as its main queue. The benchmarks drive it themselves with `runUntil`
    // and `runPending`, and set `busy` back to 0 right before the stretch they want to count.
    std::shared_ptr<TimedQueue> main = std::make_shared<TimedQueue>();
    std::shared_ptr<UninstallModel> model;

    UpdateSetup()
    {
        fs::remove_all(base);
        const std::string feed = feedDocument();
        const BundleReader reader{.fs = disk, .signatures = std::make_shared<SidecarSignatures>(disk), .roots = roots};
        // Every app names a feed path of its own, so a check has 300 different URLs to ask for
        // although the answers have the same text.
        for (int i = 0; i < appCount; ++i) {
            const std::string name = "App" + std::to_string(i);
            const fs::path app = fs::path(roots.applications.front().string()) / (name + ".app");
            fs::create_directories(app / "Contents/Resources");
            // The stream is a temporary: it is flushed and closed at the end of this statement, so
            // the file is complete before `reader` opens the bundle below.
            std::ofstream(app / "Contents/Info.plist")
                << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleIdentifier</key><string>com.example.app"
                << i << "</string><key>CFBundleName</key><string>" << name
                << "</string><key>CFBundleShortVersionString</key><string>2.0</string>"
                   "<key>CFBundleVersion</key><string>1000</string><key>SUFeedURL</key>"
                   "<string>https://example.test/feeds/"
                << i << ".xml</string></dict></plist>\n";
            std::ofstream(app / "Contents/Resources/fixture-signature.json")
                << R"({"team": "TEAM123456", "notarized": true})";
            server.answer("/feeds/" + std::to_string(i) + ".xml", testsupport::LocalServer::Answer::ok(feed));
            // Reads the bundle back from disk, so the model and the bare check work on identities
            // as the reader gives them. A failed read throws, as a shorter list could never reach
            // `appCount` updates.
            auto read = reader.read(ItemPath(app.string()));
            if (!read)
                throw std::runtime_error("an app could not be read");
            apps.push_back(std::move(*read));
        }

        env.fs = disk;
        env.roots = roots;
        env.signatures = reader.signatures;
        env.trash = std::make_shared<MemoryTrash>(std::make_shared<MemoryFileSystem>(platform::Date{0}), roots.trash());
        // A constant time: whatever the model derives from `env.now` is the same in each round.
        env.now = [] { return platform::Date{1'790'000'000}; };
        env.isFixture = true;
        env.selfID = "com.example.uninstall";
        env.openApps = [] { return std::unordered_set<ItemPath>{}; };
        // Copies of this closure share one `UpdateFetch` through the pointer, whereas the bare
        // check below makes a new one for each request.
        env.fetch = [fetcher = std::make_shared<UpdateFetch>()](const platform::URL& url) {
            return fetcher->fetch(url);
        };
        // The state folder lies below `base`, so the destructor removes it along with the apps.
        const auto context =
            tessary::ui::AppContext::make("com.example.uninstall.bench", tessary::AccentPair::uninstall(), {},
                                          {"uninstall", "--state-dir", (base / "state").string()}, true);
        model = UninstallModel::make(context, env, main);
        // The list is handed to the model directly, without a scan of the disk. `apps` itself
        // stays filled, because the bare check and the step benchmark read it later.
        model->installed.set(InstalledApps(apps));
        model->setUpdateChecks(true);
    }
    ~UpdateSetup()
    {
        // The model goes first so that it starts nothing new, then running tasks get up to a
        // minute to end before their files are removed. `server` and `routes` are destroyed only
        // after this body, so a late fetch still finds them.
        model.reset();
        Task::waitForAll(std::chrono::minutes(1));
        fs::remove_all(base);
    }
};

UpdateSetup& updateSetup()
{
    // Built by the first benchmark that asks, before its timed loop, and destroyed after `main`
    // has returned.
    static UpdateSetup shared;
    return shared;
}

void CheckAgainstBareCheck(benchmark::State& state)
{
    UpdateSetup& s = updateSetup();
    const UpdateCheck::Fetch fetch = [](const platform::URL& url, std::stop_token stop) {
        return UpdateFetch{}.fetch(url, std::move(stop));
    };
    std::vector<double> publishing, rechecks;
    bench::againstBare(
        state, "modelCheck",
        [&] {
            // Relies on `checkingUpdates()` being true once this call returns. Otherwise
            // `runUntil` could end at once, and from the second round on the report of the round
            // before would pass the test below.
            s.model->checkUpdates();
            // Everything the main queue does until the report is out is the publishing.
            s.main->busy = 0;
            if (!s.main->runUntil([&] { return !s.model->checkingUpdates(); }))
                throw std::runtime_error("the check never published");
            publishing.push_back(s.main->busy);
            if (!s.model->updateReport() || s.model->updateReport()->found.size() != appCount)
                throw std::runtime_error("the check did not find every update");
        },
        [&] {
            const auto report = UpdateCheck::run(s.apps, std::nullopt, SystemFacts::current(), std::nullopt, fetch);
            if (report.found.size() != appCount)
                throw std::runtime_error("the bare check did not find every update");
        });
    // Must follow the paired rounds, whose published report is what a re-check is compared with.
    // The wait lets the background part finish first, so `busy` then holds only what `runPending`
    // does on the main queue.
    for (int round = 0; round < 5; ++round) {
        s.model->refreshAfterActivation();
        Task::waitForAll(std::chrono::minutes(1));
        s.main->busy = 0;
        s.main->runPending();
        rechecks.push_back(s.main->busy);
    }
    state.counters["publishMainMs"] = bench::median(publishing);
    state.counters["recheckMainMs"] = bench::median(rechecks);
}

void StepsAppliedInOrder(benchmark::State& state)
{
    UpdateSetup& s = updateSetup();
    std::vector<double> perStep;
    for (auto _ : state) {
        // This pointer shares ownership of the model but points at its `updateSteps` member, so
        // the queue keeps the whole model alive while it can still write there.
        auto queue = std::make_shared<UpdateStepQueue>(
            s.main, std::shared_ptr<UpdateStepQueue::Steps>(s.model, &s.model->updateSteps));
        {
            // The inner block ends the threads' lifetime: each `jthread` joins when the vector is
            // destroyed, so all 10,000 steps are pushed before the main queue is run and timed.
            std::vector<std::jthread> installs;
            for (int thread = 0; thread < 3; ++thread)
                installs.emplace_back([&, thread] {
                    const ItemPath app = s.apps[std::size_t(thread)].path;
                    // The threads share the numbers by stride: thread 0 takes 0, 3, ... 9999,
                    // which is 3,334 steps, and the other two take 3,333 each. Each thread reports
                    // for its own app.
                    for (int i = thread; i < stepCount; i += 3)
                        queue->push(app, UpdateSteps::Downloading{i % 100});
                });
        }
        s.main->busy = 0;
        s.main->runPending();
        // `busy` is in milliseconds, so this gives microseconds per step: 5 ms for the 10,000
        // steps would be 0.5.
        perStep.push_back(1000 * s.main->busy / stepCount);
        // The steps are kept per app, so thousands of reports leave three entries, and later
        // rounds replace these instead of adding more.
        if (s.model->updateSteps().size() != 3)
            throw std::runtime_error("the steps were not applied");
    }
    state.counters["mainUsPerStep"] = bench::median(perStep);
}

} // namespace

// With the number of iterations fixed, the library calls the function once instead of repeating it
// to find a count. Nine is odd, so the median is the value of a real round.
BENCHMARK(CheckAgainstBareCheck)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(StepsAppliedInOrder)->Unit(benchmark::kMillisecond)->Iterations(9);

int main(int argc, char** argv)
{
    // Has to come before any benchmark runs, since the setup and the queue's work run on this
    // thread. This is why the file has its own `main` instead of `BENCHMARK_MAIN`.
    platform::thread::markMain();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
