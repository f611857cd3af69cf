// The permission monitor's poll against the least its question needs: while Full Disk Access is
// missing the monitor asks once a second on the main thread, and the live answer opens the probe
// files. Each round runs 1,000 refreshes of a monitor with the live check, its memory in the user's
// settings and a poll waiting, against 1,000 bare open and close pairs of the same two probe paths.
// refreshAgainstBare's ratio is the figure to quote. On this system neither probe file exists, so
// both ask two paths each time, as a Mac without the grant does.

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/permissions/FullDiskAccess.h"
#include "TessaryUI/Permissions/PermissionMonitor.h"
#include "bench/AgainstBare.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using tessary::FullDiskAccess::probePaths;
using tessary::ui::ManualScheduler;
using tessary::ui::PermissionMonitor;

constexpr int asksPerRound = 1000;

void refreshAgainstBare(benchmark::State& state)
{
    ManualScheduler scheduler;
    PermissionMonitor monitor(tessary::Permission::fullDiskAccess(), nullptr,
                              std::make_shared<tessary::MemoryDefaults>(), scheduler,
                              {.notices = nullptr, .blocksDiskProbe = false});
    if (monitor.granted())
        state.SkipWithError("a probe file opens here: the grant ends the poll being measured");
    int opened = 0;
    bench::againstBare(
        state, "refresh",
        [&] {
            for (int ask = 0; ask < asksPerRound; ++ask)
                monitor.refresh();
        },
        [&] {
            for (int ask = 0; ask < asksPerRound; ++ask)
                for (const std::string& path : probePaths()) {
                    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                    if (descriptor >= 0) {
                        ++opened;
                        ::close(descriptor);
                    }
                }
        });
    benchmark::DoNotOptimize(opened);
}

} // namespace

BENCHMARK(refreshAgainstBare)->Unit(benchmark::kMillisecond)->Iterations(200);

BENCHMARK_MAIN();
