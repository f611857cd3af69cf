// The search for one app's items over a synthetic Mac on the real disk, against the least the kernel
// must be asked for the same places, and against the answer a lookup keeps.
//
// The Mac: 200 installed apps (three in four signed, by forty makers) and about 100,000 items below
// the two Library folders, of the kinds apps leave there: preferences (with ByHost copies), cache
// folders, sandbox containers with their data, group containers, support folders (some below a maker
// folder), saved state, web storage, logs, launch agents and daemons, helper tools, crash reports and
// the system's own share of each; installer receipts, temporary folders and tool links beside them.
// The tree is written once into the temporary folder and kept for later runs.
//
// searchCold: `Matcher::search` for one app through `DiskFileSystem`; every search lists the disk
// anew through a listing cache of its own (the kernel's caches are warm after the first round).
// bareWalk: getdents64 + fstatat of exactly the folders that search lists, recorded once beforehand:
// each folder it lists (one level), and below each item it measures the walk that measuring takes.
// bareListingsOnly: the same without the walks below measured items.
// searchAgainstBare: the search and the bare walk in turn, round by round, so that both meet the same
// load of the machine; its ratio is the figure to quote.
// lookupCached: `Lookup::cached` of the same app after one lookup.
// The summary after the table gives the times, their ratios, the cached-against-cold factor and the
// most memory one search held at once.

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/finder/Lookup.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bench/BareWalk.h"
#include "bench/CountedAllocations.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"
#include "platform/system/ProcessInfo.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int appCount = 200;
constexpr int makerCount = 40;
/// The app searched for: signed, sandboxed, with a group container, a launch agent, logs and a receipt.
constexpr int searched = 102;
/// Raised whenever the layout below changes, so that an older tree on disk is built again.
constexpr int layoutVersion = 5;

std::string number(int value, int width)
{
    char text[32];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::string appID(int app) { return "com.maker" + std::to_string(app % makerCount) + ".app" + std::to_string(app); }
std::string appName(int app) { return "App" + std::to_string(app); }
std::string team(int app) { return "TM" + number(app % makerCount, 8); }
bool isSigned(int app) { return app % 4 != 0; }
std::string uuid(int value) { return "5A1F0C2E-" + number(value % 10000, 4) + "-4000-8000-" + number(value, 12); }

class Writer {
public:
    std::int64_t items = 0;

    void file(const fs::path& path, std::size_t bytes = 64)
    {
        folder(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        ++items;
    }

    void plist(const fs::path& path, const platform::PlistDictionary& values)
    {
        folder(path.parent_path());
        const auto data = platform::plist::binary(values);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
        ++items;
    }

    void text(const fs::path& path, const std::string& text)
    {
        folder(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        ++items;
    }

    /// `count` files spread over `folders` sub-folders.
    void spread(const fs::path& folder, int count, int folders = 1)
    {
        for (int i = 0; i < count; ++i) {
            const fs::path below = folders > 1 ? folder / ("part" + std::to_string(i % folders)) : folder;
            file(below / ("item" + std::to_string(i) + ".dat"), 32 + std::size_t(i % 7) * 64);
        }
    }

    void folder(const fs::path& path)
    {
        if (made_.insert(path.string()).second && fs::create_directories(path))
            ++items;
    }

private:
    std::set<std::string> made_;
};

void writeApp(Writer& out, const fs::path& applications, int app)
{
    const fs::path bundle = applications / (appName(app) + ".app");
    const std::string id = appID(app);
    out.plist(bundle / "Contents/Info.plist", {{"CFBundleIdentifier", id},
                                               {"CFBundleName", appName(app)},
                                               {"CFBundleExecutable", appName(app)},
                                               {"CFBundleShortVersionString", "1.0"},
                                               {"CFBundlePackageType", "APPL"}});
    out.file(bundle / "Contents/MacOS" / appName(app), 4096);
    out.spread(bundle / "Contents/Resources", 8);
    if (isSigned(app))
        out.text(bundle / "Contents/Resources/fixture-signature.json",
                 R"({"team":")" + team(app) + R"(","groups":[")" + team(app) + "." + id + R"("]})");
    if (app % 4 == 2)
        out.plist(bundle / "Contents/Library/LaunchAgents" / (id + ".agent.plist"), {{"Label", id + ".agent"}});
}

/// What one app leaves in the user's Library: about 480 items.
void writeUserItems(Writer& out, const fs::path& library, int app)
{
    const std::string id = appID(app);
    out.plist(library / "Preferences" / (id + ".plist"), {{"launches", app}});
    out.file(library / "Preferences/ByHost" / (id + ".0123456789ab.plist"));
    out.file(library / "Caches" / id / "Cache.db", 4096);
    out.spread(library / "Caches" / id / "fsCachedData", 60);
    out.spread(library / "Application Support" / appName(app), 90, 4);
    out.spread(library / "Saved Application State" / (id + ".savedState"), 3);
    out.spread(library / "HTTPStorages" / id, 4);
    if (app % 2 == 0) {
        const fs::path container = library / "Containers" / id;
        out.plist(container / ".com.apple.containermanagerd.metadata.plist", {{"MCMMetadataIdentifier", id}});
        out.plist(container / "Data/Library/Preferences" / (id + ".plist"), {{"launches", app}});
        out.spread(container / "Data/Library/Caches", 120, 6);
        out.spread(container / "Data/Library/Application Support", 290, 8);
        out.folder(container / "Data/tmp");
    }
    if (isSigned(app)) {
        const fs::path group = library / "Group Containers" / (team(app) + "." + id);
        out.spread(group / "Library/Caches", 50, 2);
        out.plist(group / "Library/Preferences" / (team(app) + "." + id + ".plist"), {{"shared", true}});
    }
    if (app % 3 == 0)
        out.spread(library / "Logs" / appName(app), 6);
    if (app % 4 == 2)
        out.plist(library / "LaunchAgents" / (id + ".agent.plist"),
                  {{"Label", id + ".agent"},
                   {"ProgramArguments",
                    platform::PlistArray{"/Applications/" + appName(app) + ".app/Contents/MacOS/" + appName(app)}}});
    if (app % 5 == 0)
        out.spread(library / "WebKit" / id, 12, 2);
}

/// The system's own share: Apple's preferences, caches, containers, group containers and support folders.
void writeSystemItems(Writer& out, const fs::path& user, const fs::path& local)
{
    for (int i = 0; i < 400; ++i)
        out.plist(user / "Preferences" / ("com.apple.service" + std::to_string(i) + ".plist"), {{"value", i}});
    for (int i = 0; i < 150; ++i)
        out.spread(user / "Caches" / ("com.apple.cache" + std::to_string(i)), 18);
    for (int i = 0; i < 150; ++i) {
        const fs::path container = user / "Containers" / ("com.apple.container" + std::to_string(i));
        out.plist(container / ".com.apple.containermanagerd.metadata.plist",
                  {{"MCMMetadataIdentifier", "com.apple.container" + std::to_string(i)}});
        out.spread(container / "Data/Library", 40, 4);
    }
    // Containers of extensions are named by a UUID and say in their metadata whose they are.
    for (int i = 0; i < 60; ++i) {
        const fs::path container = user / "Containers" / uuid(i);
        out.plist(container / ".com.apple.containermanagerd.metadata.plist",
                  {{"MCMMetadataIdentifier", "com.apple.extension" + std::to_string(i)}});
        out.spread(container / "Data", 5);
    }
    for (int i = 0; i < 60; ++i)
        out.spread(user / "Group Containers" / ("group.com.apple.shared" + std::to_string(i)), 15);
    for (int i = 0; i < 40; ++i)
        out.spread(user / "Application Support" / ("com.apple.support" + std::to_string(i)), 25);
    for (int i = 0; i < 80; ++i)
        out.text(user / "Logs/DiagnosticReports" / ("Service" + std::to_string(i) + ".ips"),
                 R"({"app_name":"Service)" + std::to_string(i) + R"(","timestamp":"2026-01-02 03:04:05.00 +0000",)" +
                     R"("bundleID":"com.apple.service)" + std::to_string(i) + R"(","bug_type":"309"})" + "\n" +
                     std::string(6000, 'x'));

    for (int i = 0; i < 120; ++i)
        out.plist(local / "Preferences" / ("com.apple.system" + std::to_string(i) + ".plist"), {{"value", i}});
    for (int i = 0; i < 60; ++i)
        out.spread(local / "Caches" / ("com.apple.systemcache" + std::to_string(i)), 10);
    for (int i = 0; i < 40; ++i)
        out.plist(local / "LaunchDaemons" / ("com.apple.daemon" + std::to_string(i) + ".plist"),
                  {{"Label", "com.apple.daemon" + std::to_string(i)},
                   {"Program", "/usr/libexec/daemon" + std::to_string(i)}});
    for (int i = 0; i < 20; ++i)
        out.plist(local / "LaunchAgents" / ("com.apple.agent" + std::to_string(i) + ".plist"),
                  {{"Label", "com.apple.agent" + std::to_string(i)}});
}

/// Apps' shares of the local Library: support folders below maker folders, daemons and their tools.
void writeLocalItems(Writer& out, const fs::path& local, int app)
{
    const std::string id = appID(app);
    if (app % 5 == 1)
        out.spread(local / "Application Support" / ("Maker" + std::to_string(app % makerCount)) / id, 20);
    if (app % 8 == 0) {
        out.plist(local / "LaunchDaemons" / (id + ".daemon.plist"),
                  {{"Label", id + ".daemon"}, {"Program", "/Library/PrivilegedHelperTools/" + id + ".helper"}});
        out.file(local / "PrivilegedHelperTools" / (id + ".helper"), 8192);
    }
    if (app % 10 == 0)
        out.plist(local / "Preferences" / (id + ".plist"), {{"installed", true}});
}

struct BenchMac {
    Roots roots;
    std::int64_t items = 0;
};

const BenchMac& benchMac()
{
    static const BenchMac mac = [] {
        const fs::path base = fs::temp_directory_path() / "uninstall-bench-search";
        const Roots roots = Roots::under(ItemPath(base.string()));
        const fs::path marker = base / (".complete-" + std::to_string(layoutVersion));
        if (fs::exists(marker)) {
            std::int64_t items = 0;
            std::ifstream(marker) >> items;
            return BenchMac{roots, items};
        }
        fs::remove_all(base);
        Writer out;
        const fs::path user = roots.homeLibrary().string();
        const fs::path local = roots.localLibrary.string();
        const fs::path applications = roots.applications.front().string();
        for (int app = 0; app < appCount; ++app)
            writeApp(out, applications, app);
        const std::int64_t outside = out.items;
        writeSystemItems(out, user, local);
        for (int app = 0; app < appCount; ++app) {
            writeUserItems(out, user, app);
            writeLocalItems(out, local, app);
        }
        const std::int64_t library = out.items - outside;

        const fs::path receipts = roots.receipts.string();
        for (int app = 0; app < appCount; app += 3) {
            const std::string id = appID(app) + ".pkg";
            out.plist(receipts / (id + ".plist"), {{"PackageIdentifier", id}, {"PackageVersion", "1.0"}});
            std::string files = "Applications/" + appName(app) + ".app\n";
            for (int i = 0; i < 30; ++i)
                files += "Applications/" + appName(app) + ".app/Contents/Resources/item" + std::to_string(i) + ".dat\n";
            out.text(receipts / (id + ".files"), files);
        }
        for (int i = 0; i < 150; ++i) {
            const std::string id = "com.apple.pkg.System" + std::to_string(i);
            out.plist(receipts / (id + ".plist"), {{"PackageIdentifier", id}, {"PackageVersion", "26.0"}});
            std::string files;
            for (int f = 0; f < 60; ++f)
                files += "System/Library/Component" + std::to_string(i) + "/file" + std::to_string(f) + "\n";
            out.text(receipts / (id + ".files"), files);
        }
        for (const ItemPath& temporary : roots.temporary)
            for (int i = 0; i < 200; ++i)
                out.file(fs::path(temporary.string()) / ("com.example.temp" + std::to_string(i)));
        const fs::path bin = roots.binaries.front().string();
        for (int i = 0; i < 80; ++i)
            out.file(bin / ("tool" + std::to_string(i)), 1024);
        for (int app = 0; app < appCount; app += 10) {
            fs::create_directories(bin);
            fs::create_symlink(applications / (appName(app) + ".app/Contents/MacOS") / appName(app),
                               bin / appName(app));
        }
        std::ofstream(marker) << library;
        return BenchMac{roots, library};
    }();
    return mac;
}

/// Writes down the folders a search lists and the items it measures.
class Recorder final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    std::vector<std::string> listed;
    std::vector<std::string> measured;

    std::vector<Node> children(const ItemPath& path) const override
    {
        std::lock_guard guard(lock_);
        const_cast<Recorder*>(this)->listed.push_back(path.string());
        return base().children(path);
    }
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override
    {
        std::lock_guard guard(lock_);
        const_cast<Recorder*>(this)->listed.push_back(path.string());
        return base().entries(path);
    }
    std::int64_t size(const ItemPath& path) const override
    {
        std::lock_guard guard(lock_);
        const_cast<Recorder*>(this)->measured.push_back(path.string());
        return base().size(path);
    }

private:
    mutable std::mutex lock_;
};

struct Setup {
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    std::optional<Matcher> matcher;
    AppIdentity app;
    std::vector<std::string> listed;
    std::vector<std::string> measured;
    std::size_t matches = 0;
    /// The answer of the same search over plain listings, which every measured search must give.
    Findings reference;
};

Setup& setup()
{
    static Setup state = [] {
        Setup s;
        const Roots& roots = benchMac().roots;
        const BundleReader reader{s.disk, std::make_shared<SidecarSignatures>(s.disk), roots};
        auto installed = InstalledApps::scan(roots, *s.disk, reader);
        auto receipts = FixtureReceipts{s.disk, roots.receipts}.load();
        s.matcher.emplace(s.disk, roots, std::move(installed), platform::Date::now(), platform::process::userID(),
                          std::move(receipts), KnownApps::empty(), true);
        s.matcher->warmReceipts();
        s.app = *reader.read(roots.applications.front().appending(appName(searched) + ".app"));

        auto recorder = std::make_shared<Recorder>(s.disk);
        s.matches = s.matcher->with(recorder, s.matcher->now()).search(s.app, {s.app.bundleID}).matches.size();
        s.listed = recorder->listed;
        s.measured = recorder->measured;
        s.reference = s.matcher->with(std::make_shared<bench::PlainListings>(s.disk), s.matcher->now())
                          .search(s.app, {s.app.bundleID});
        return s;
    }();
    return state;
}

/// The least the kernel must be asked for the same places: each listed folder read with getdents64 and
/// each of its entries examined with fstatat; each measured folder walked the same way, all the way down.
struct Bare {
    std::int64_t entries = 0;

    void list(const std::string& folder)
    {
        bare::list(folder, [&](const char*, const struct stat&) { ++entries; });
    }

    void measure(const std::string& path)
    {
        struct stat info {};
        if (::fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode))
            bare::walk(path, [&](const struct stat&) { ++entries; });
    }
};

void walkBare(Bare& bare, const Setup& s)
{
    bare.entries = 0;
    for (const auto& folder : s.listed)
        bare.list(folder);
    for (const auto& item : s.measured)
        bare.measure(item);
    benchmark::DoNotOptimize(bare.entries);
}

/// Each round runs the search and then the bare walk, so that both meet the same load of the
/// machine; the counters are the medians of the rounds.
void searchAgainstBare(benchmark::State& state)
{
    auto& s = setup();
    auto bare = std::make_unique<Bare>();
    bench::againstBare(
        state, "search", [&] { return s.matcher->search(s.app, {s.app.bundleID}); }, [&] { walkBare(*bare, s); },
        [&](const Findings& found) { bench::expectSame(s.reference, found, "search"); });
}

void searchCold(benchmark::State& state)
{
    auto& s = setup();
    std::size_t found = 0;
    for (auto _ : state) {
        const Findings findings = s.matcher->search(s.app, {s.app.bundleID});
        found = findings.matches.size();
        state.PauseTiming();
        bench::expectSame(s.reference, findings, "search");
        state.ResumeTiming();
    }
    state.counters["matches"] = double(found);
    state.counters["folders"] = double(s.listed.size());
}

void bareWalk(benchmark::State& state)
{
    auto& s = setup();
    auto bare = std::make_unique<Bare>();
    for (auto _ : state)
        walkBare(*bare, s);
    state.counters["entries"] = double(bare->entries);
}

void bareListingsOnly(benchmark::State& state)
{
    auto& s = setup();
    auto bare = std::make_unique<Bare>();
    for (auto _ : state) {
        bare->entries = 0;
        for (const auto& folder : s.listed)
            bare->list(folder);
        benchmark::DoNotOptimize(bare->entries);
    }
    state.counters["entries"] = double(bare->entries);
}

void lookupCached(benchmark::State& state)
{
    auto& s = setup();
    Lookup lookup(*s.matcher);
    if (!lookup.findings({s.app})) {
        state.SkipWithError("the lookup answered nothing");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup.cached(s.app.path));
}

/// Keeps the mean real time of every benchmark, in seconds, and the counters of the paired one.
class Summary final : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    std::map<std::string, double> paired;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The median of repetitions when there are any, else the one run.
        for (const Run& run : runs) {
            if (run.iterations <= 0)
                continue;
            if (run.run_name.function_name == "searchAgainstBare" && run.run_type == Run::RT_Iteration) {
                for (const auto& [name, counter] : run.counters)
                    paired[name] = counter.value;
                paired["rounds"] = double(run.iterations);
            }
            const double time = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                seconds[run.run_name.function_name] = time;
            else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                seconds[run.run_name.function_name] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::int64_t searchPeakBytes()
{
    auto& s = setup();
    return bench::peakBytesOf([&] { benchmark::DoNotOptimize(s.matcher->search(s.app, {s.app.bundleID})); });
}

} // namespace

BENCHMARK(searchAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(searchCold)->Unit(benchmark::kMillisecond);
BENCHMARK(bareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(bareListingsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(lookupCached)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const auto& mac = benchMac();
    auto& s = setup();
    std::printf("Mac: %d apps, %" PRId64 " items below the Library folders; the search of %s lists %zu folders, "
                "measures %zu items, finds %zu matches\n",
                appCount, mac.items, s.app.bundleID.c_str(), s.listed.size(), s.measured.size(), s.matches);

    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();

    const auto time = [&](const char* name) {
        const auto found = summary.seconds.find(name);
        return found == summary.seconds.end() ? 0.0 : found->second;
    };
    const double cold = time("searchCold"), bare = time("bareWalk"), listings = time("bareListingsOnly"),
                 cached = time("lookupCached");
    if (summary.paired.contains("ratio"))
        std::printf("search %.3f ms, bare walk %.3f ms, in turn: ratio %.2f, quartiles %.2f to %.2f (medians of "
                    "%.0f rounds)\n",
                    summary.paired["searchMs"], summary.paired["bareMs"], summary.paired["ratio"],
                    summary.paired["ratioLow"], summary.paired["ratioHigh"], summary.paired["rounds"]);
    if (cold > 0 && bare > 0)
        std::printf("search %.3f ms, bare walk %.3f ms, apart: ratio %.2f; the listings alone %.3f ms: ratio %.2f\n",
                    cold * 1e3, bare * 1e3, cold / bare, listings * 1e3, listings > 0 ? cold / listings : 0.0);
    if (cold > 0 && cached > 0)
        std::printf("cached answer %.3f us: %.0f times faster than the search\n", cached * 1e6, cold / cached);
    if (bench::countsAllocations)
        std::printf("peak memory of one search: %.1f KiB\n", double(searchPeakBytes()) / 1024.0);
    return 0;
}
