// The installed-apps scan over 500 app bundles on the real disk (bench/AppsLayout.h), against a bare
// walk that only lists the same folders and opens and reads each Info.plist and each executable's
// first 4,096 bytes.

#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AppsLayout.h"
#include "bench/BareWalk.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

using namespace bench::apps;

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

void scanInstalledApps(benchmark::State& state)
{
    auto disk = std::make_shared<DiskFileSystem>();
    const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots()};
    std::size_t found = 0;
    for (auto _ : state) {
        const auto installed = InstalledApps::scan(roots(), *disk, reader);
        found = installed.apps().size();
        benchmark::DoNotOptimize(found);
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

BENCHMARK(scanInstalledApps)->Unit(benchmark::kMillisecond);
BENCHMARK(bareWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
