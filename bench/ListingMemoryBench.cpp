// The memory a search, a catalog scan and a leftovers report hold per entry they list, on the real disk.
//
// Two Macs, alike but for one thing: the large one has 100,000 more entries in the folders the three
// list, empty files named as caches are, written just now: in the user's Caches, which the search and the
// report list, and in a folder of the application folder, which the scan lists. Each benchmark runs
// its work on both and gives, as "bytesPerEntry", the difference of the most memory the work held at
// once divided by the entries added; "peakKiB" is the peak on the large Mac. None of the added entries
// belongs to an app or is old enough to be a leftover, so each answer on the large Mac is held against
// the answer on the small one and must be the same. The Macs are written once into the temporary
// folder and kept for later runs.

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/receipts/FixtureReceipts.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/CountedAllocations.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"
#include "platform/system/ProcessInfo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

constexpr int addedEntries = 100'000;
/// Raised whenever the layout below changes, so that older Macs on disk are built again.
constexpr int layoutVersion = 2;

void writePlist(const fs::path& path, const platform::PlistDictionary& values)
{
    fs::create_directories(path.parent_path());
    const auto data = platform::plist::binary(values);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data->data()), std::streamsize(data->size()));
}

fs::path markerOf(const fs::path& base) { return base / (".complete-" + std::to_string(layoutVersion)); }

/// A Mac with three apps and some of their items; the large one also has the added entries.
fs::path writeMac(const std::string& name, bool large)
{
    const fs::path base = fs::temp_directory_path() / ("uninstall-bench-memory-" + name);
    const Roots roots = Roots::under(ItemPath(base.string()));
    const fs::path marker = markerOf(base);
    if (fs::exists(marker))
        return base;
    fs::remove_all(base);
    const fs::path applications = roots.applications.front().string();
    const fs::path caches = fs::path(roots.homeLibrary().string()) / "Caches";
    fs::create_directories(applications / "Archive");
    fs::create_directories(caches);
    fs::create_directories(roots.receipts.string());
    for (int app = 0; app < 3; ++app) {
        const std::string appName = "Probe" + std::to_string(app);
        const std::string id = "com.example.probe" + std::to_string(app);
        const fs::path bundle = applications / (appName + ".app");
        writePlist(bundle / "Contents/Info.plist",
                   {{"CFBundleIdentifier", id}, {"CFBundleName", appName}, {"CFBundleExecutable", appName}});
        std::ofstream(bundle / "Contents/MacOS" / appName) << std::string(4096, 'x');
        writePlist(fs::path(roots.homeLibrary().string()) / "Preferences" / (id + ".plist"), {{"launches", app}});
        fs::create_directories(caches / id);
        std::ofstream(caches / id / "Cache.db") << std::string(4096, 'x');
    }
    if (large)
        for (int entry = 0; entry < addedEntries; ++entry) {
            const std::string file = "com.example.archive" + std::to_string(1'000'000 + entry) + ".cache";
            std::ofstream(caches / file);
            std::ofstream(applications / "Archive" / file);
        }
    std::ofstream(marker) << "complete";
    return base;
}

struct Mac {
    std::string base;
    Roots roots;
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    BundleReader reader;
    InstalledApps installed;
    /// An hour after the Mac was written: the added entries are new then, whenever the benchmark runs.
    platform::Date now;

    explicit Mac(const fs::path& written)
        : base(written.string()),
          roots(Roots::under(ItemPath(base))),
          reader{disk, std::make_shared<SidecarSignatures>(disk), roots},
          installed(InstalledApps::scan(roots, *disk, reader)),
          now(disk->node(ItemPath(markerOf(written).string()))->modified.adding(3600))
    {
    }

    /// The path as seen from the Mac's top folder.
    std::string inside(const ItemPath& path) const { return path.string().substr(base.size()); }
};

const Mac& small()
{
    static const Mac mac(writeMac("small", false));
    return mac;
}

const Mac& large()
{
    static const Mac mac(writeMac("large", true));
    return mac;
}

/// Runs `work` on both Macs, checks that both answers are the same and sets the counters.
template <typename Work>
void perEntry(benchmark::State& state, const char* what, Work work)
{
    for (auto _ : state) {
        decltype(work(small())) fewer, more;
        const auto smallPeak = bench::peakBytesOf([&] { fewer = work(small()); });
        const auto largePeak = bench::peakBytesOf([&] { more = work(large()); });
        bench::expectSame(fewer, more, what);
        state.counters["bytesPerEntry"] = double(largePeak - smallPeak) / addedEntries;
        state.counters["peakKiB"] = double(largePeak) / 1024;
    }
}

/// The search's answer with the paths made relative to the Mac, so that both Macs answer alike.
std::vector<std::string> searchOn(const Mac& mac)
{
    const Matcher matcher(mac.disk, mac.roots, mac.installed, mac.now, platform::process::userID(),
                          FixtureReceipts{mac.disk, mac.roots.receipts}.load(), KnownApps::empty(), true);
    const AppIdentity& app = mac.installed.apps().front();
    std::vector<std::string> answer;
    for (const Match& match : matcher.search(app, {app.bundleID}).matches)
        answer.push_back(mac.inside(match.path) + " " + std::to_string(int(match.tier)) + " " +
                         std::to_string(int(match.rule)));
    return answer;
}

std::vector<std::string> scanOn(const Mac& mac)
{
    std::vector<std::string> answer;
    const InstalledApps installed = InstalledApps::scan(mac.roots, *mac.disk, mac.reader);
    for (const AppIdentity& app : installed.apps())
        answer.push_back(mac.inside(app.path) + " " + app.bundleID + " " + app.name);
    return answer;
}

std::vector<std::string> reportOn(const Mac& mac)
{
    const Leftovers leftovers{.fs = mac.disk,
                              .roots = mac.roots,
                              .installed = mac.installed,
                              .now = mac.now,
                              .knownToSystem = [](const std::string&) { return false; }};
    const auto report = leftovers.report(60, [] { return false; });
    std::vector<std::string> answer;
    for (const Match& match : report.matches)
        answer.push_back(mac.inside(match.path));
    answer.push_back(std::to_string(report.unread.size()) + " unread");
    return answer;
}

void search(benchmark::State& state) { perEntry(state, "search", searchOn); }
void scan(benchmark::State& state) { perEntry(state, "scan", scanOn); }
void report(benchmark::State& state) { perEntry(state, "report", reportOn); }

} // namespace

BENCHMARK(search)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(scan)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(report)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
