// The installed-apps scan over 500 app bundles on the real disk, against a bare walk that only
// lists the same folders and opens and reads each Info.plist and each executable's first 4,096 bytes.
//
// Each app: a binary Info.plist, a 16 KiB fat executable, resources, a framework, a launch agent, and
// three nested bundles (a login item, a share extension, an XPC service), each with its own binary
// Info.plist and executable. 400 apps lie directly in the application folder, 100 one level below.
//
// scanAgainstSame: the scan in turn with a bare walk of exactly the folders the scan lists (getdents64
// only, as the listings give each entry's kind) and the files it reads (open and read of as many
// bytes), recorded once beforehand: what the reader needs of the kernel, with nothing of ours between.
// parsesAgainstBare: the parses of the property lists one scan reads (their bytes read beforehand) in
// turn with the bare walk: the share of the scan that lies in the parser.
// scanAgainstBare: the scan and the bare walk in turn, round by round, so that both meet the same load
// of the machine; its ratio is the figure to quote. Every scan's apps, with all their fields, are held
// against those of a scan over plain listings made beforehand.

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AgainstBare.h"
#include "bench/AppsLayout.h"
#include "bench/BareWalk.h"
#include "bench/Reference.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

using namespace bench::apps;

namespace {

// The bare walk: list folders with getdents, open and read files with plain system calls.
class Bare {
public:
    std::size_t bytes = 0;

    void readFile(const std::string& path, std::size_t limit)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        const ssize_t count = ::read(fd, buffer_, std::min(limit, sizeof buffer_));
        if (count > 0)
            bytes += std::size_t(count);
        ::close(fd);
    }

    std::vector<std::string> list(const std::string& folder)
    {
        std::vector<std::string> names;
        bare::names(folder, [&](int, const char* name) { names.emplace_back(name); });
        return names;
    }

    void bundle(const std::string& path)
    {
        readFile(path + "/Contents/Info.plist", 4 * 1024 * 1024);
        for (const auto& executable : list(path + "/Contents/MacOS"))
            readFile(path + "/Contents/MacOS/" + executable, 4096);
    }

    void folder(const std::string& path, int depth)
    {
        for (const auto& name : list(path)) {
            const std::string child = path + "/" + name;
            if (name.ends_with(".app")) {
                bundle(child);
                for (const auto& kind : nestedKinds)
                    for (const auto& nested : list(child + "/" + kind.place))
                        bundle(child + "/" + kind.place + "/" + nested);
            } else if (depth < 2) {
                folder(child, depth + 1);
            }
        }
    }

private:
    char buffer_[64 * 1024];
};

/// Writes down the folders a scan lists and the files it reads, with the bytes it asks for.
class ScanRecorder final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    mutable std::vector<std::string> listed;
    mutable std::vector<std::pair<std::string, std::int64_t>> reads;

    std::vector<Node> children(const ItemPath& path) const override
    {
        record(listed, path.string());
        return base().children(path);
    }
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override
    {
        record(listed, path.string());
        return base().entries(path);
    }
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override
    {
        record(reads, std::pair(path.string(), limit));
        return base().read(path, limit);
    }

private:
    template <typename List, typename Item>
    void record(List& list, Item item) const
    {
        std::lock_guard guard(lock_);
        list.push_back(std::move(item));
    }

    mutable std::mutex lock_;
};

struct Setup {
    std::vector<std::string> listed;
    std::vector<std::pair<std::string, std::int64_t>> reads;
    std::shared_ptr<DiskFileSystem> disk = std::make_shared<DiskFileSystem>();
    BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots()};
    /// The bytes of each property list a scan reads.
    std::vector<platform::Bytes> plists;
    /// The apps of a scan over plain listings, which every measured scan must find.
    std::vector<AppIdentity> reference;
};

const Setup& setup()
{
    static const Setup state = [] {
        Setup s;
        const auto plain = std::make_shared<bench::PlainListings>(s.disk);
        const BundleReader plainReader{plain, std::make_shared<SidecarSignatures>(plain), roots()};
        s.reference = InstalledApps::scan(roots(), *plain, plainReader).apps();
        const auto recorder = std::make_shared<ScanRecorder>(s.disk);
        const BundleReader recordingReader{recorder, std::make_shared<SidecarSignatures>(recorder), roots()};
        InstalledApps::scan(roots(), *recorder, recordingReader);
        s.listed = std::move(recorder->listed);
        s.reads = std::move(recorder->reads);
        for (const auto& [file, limit] : s.reads)
            if (limit == FileSystem::plistLimit)
                if (auto bytes = s.disk->read(ItemPath(file), limit))
                    s.plists.push_back(std::move(*bytes));
        return s;
    }();
    return state;
}

void checkApps(const InstalledApps& installed) { bench::expectSame(setup().reference, installed.apps(), "scan"); }

void scanAgainstBare(benchmark::State& state)
{
    const auto& s = setup();
    auto bare = std::make_unique<Bare>();
    bench::againstBare(
        state, "scan", [&] { return InstalledApps::scan(roots(), *s.disk, s.reader); },
        [&] {
            bare->bytes = 0;
            bare->folder(roots().applications.front().string(), 0);
            benchmark::DoNotOptimize(bare->bytes);
        },
        checkApps);
}

void scanAgainstSame(benchmark::State& state)
{
    const auto& s = setup();
    auto bare = std::make_unique<Bare>();
    bench::againstBare(
        state, "scan", [&] { return InstalledApps::scan(roots(), *s.disk, s.reader); },
        [&] {
            bare->bytes = 0;
            for (const auto& folder : s.listed)
                bare::names(folder, [&](int, const char*) { ++bare->bytes; });
            for (const auto& [file, limit] : s.reads)
                bare->readFile(file, std::size_t(limit));
            benchmark::DoNotOptimize(bare->bytes);
        },
        checkApps);
    state.counters["folders"] = double(s.listed.size());
    state.counters["reads"] = double(s.reads.size());
}

void parsesAgainstBare(benchmark::State& state)
{
    const auto& s = setup();
    auto bare = std::make_unique<Bare>();
    bench::againstBare(
        state, "parses",
        [&] {
            std::size_t parsed = 0;
            for (const auto& bytes : s.plists)
                parsed += platform::plist::parse(bytes).has_value();
            benchmark::DoNotOptimize(parsed);
        },
        [&] {
            bare->bytes = 0;
            bare->folder(roots().applications.front().string(), 0);
            benchmark::DoNotOptimize(bare->bytes);
        });
    state.counters["plists"] = double(s.plists.size());
}

void scanInstalledApps(benchmark::State& state)
{
    const auto& s = setup();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto installed = InstalledApps::scan(roots(), *s.disk, s.reader);
        found = installed.apps().size();
        state.PauseTiming();
        checkApps(installed);
        state.ResumeTiming();
    }
    state.counters["apps"] = double(found);
    state.counters["apps/s"] = benchmark::Counter(double(found), benchmark::Counter::kIsIterationInvariantRate);
}

void bareWalk(benchmark::State& state)
{
    auto bare = std::make_unique<Bare>();
    for (auto _ : state) {
        bare->bytes = 0;
        bare->folder(roots().applications.front().string(), 0);
        benchmark::DoNotOptimize(bare->bytes);
    }
    state.counters["apps/s"] = benchmark::Counter(double(appCount), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(scanAgainstSame)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(scanAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(parsesAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(scanInstalledApps)->Unit(benchmark::kMillisecond);
BENCHMARK(bareWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
