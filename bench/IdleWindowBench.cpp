// The program at rest: how much of a core the real program takes while its window shows an area and
// nothing changes.
//
// idle/<appearance>/<area>: the program on the demo Mac, on a virtual X display of its own, shows the
// area (its key, or a click on its tile), waits until what the area starts has ended, then its CPU time
// is read from /proc over 20 seconds. "cpuPercent" is the share of one core it took then, the figure to
// quote, beside "load", the machine's load average over the last minute when the round ended: a window
// at rest draws no frame and should take next to nothing (the goal: at most 2 % of a core).
// "showCpuSeconds" is the CPU time the program took to show the area and settle, which says that it did.

#include "bench/DemoProgram.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int measuredSeconds = 20;

struct AreaVisit {
    const char* name;
    /// The key that shows the area, or empty when the area has none and its tile is clicked.
    const char* key;
    /// Where the area's tile lies in the window when it has no key.
    int tileX = 0, tileY = 0;
};

constexpr std::array<AreaVisit, 5> areas = {{
    {.name = "apps", .key = "ctrl+1"},
    {.name = "leftovers", .key = "ctrl+2"},
    {.name = "extensions", .key = "", .tileX = 36, .tileY = 225},
    {.name = "updates", .key = "ctrl+3"},
    {.name = "log", .key = "ctrl+4"},
}};

/// The program on the demo Mac in one appearance, kept for every area measured in that appearance.
class IdleProgram : public demoprogram::DemoProgram {
public:
    using DemoProgram::DemoProgram;

    void show(const AreaVisit& area)
    {
        if (*area.key)
            keys({QString::fromLatin1(area.key)});
        else {
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window()});
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window(), QString::number(area.tileX),
                     QString::number(area.tileY), QStringLiteral("click"), QStringLiteral("1")});
        }
        // A search or a check the area starts, and the motion that shows it, end well within this.
        QThread::sleep(6);
        // The pointer away from every control, so that no hover is left lit.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("890")});
        QThread::sleep(1);
    }
};

IdleProgram& programIn(const std::string& appearance)
{
    // One program at a time: the one of the other appearance goes before the next starts.
    static std::unique_ptr<IdleProgram> program;
    static std::string shown;
    if (!program || shown != appearance) {
        program.reset();
        program = std::make_unique<IdleProgram>(appearance);
        shown = appearance;
    }
    return *program;
}

void BM_idle(benchmark::State& state, const std::string& appearance, const AreaVisit& area)
{
    IdleProgram& program = programIn(appearance);
    const long beforeShown = program.ticks();
    program.show(area);
    const long shown = program.ticks();
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    double share = 0;
    for (auto _ : state) {
        const long before = program.ticks();
        QThread::sleep(measuredSeconds);
        const long after = program.ticks();
        if (!program.running())
            program.failHere("the program ended while it was measured");
        share = static_cast<double>(after - before) / ticksPerSecond / measuredSeconds;
        state.SetIterationTime(measuredSeconds);
    }
    state.counters["cpuPercent"] = share * 100;
    // The time the area took to come up: none would mean it never changed.
    state.counters["showCpuSeconds"] = static_cast<double>(shown - beforeShown) / ticksPerSecond;
    state.counters["load"] = machineload::loadAverage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    for (const char* appearance : {"light", "dark"})
        for (const AreaVisit& area : areas)
            benchmark::RegisterBenchmark(
                ("idle/" + std::string(appearance) + "/" + area.name).c_str(),
                [appearance, &area](benchmark::State& state) { BM_idle(state, appearance, area); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
