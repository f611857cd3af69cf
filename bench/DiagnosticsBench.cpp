// The support report as the About tab's button makes it, on the main thread, against the report
// builder alone over the same lines already formatted. The log holds a full run: 1,000 entries of 120
// bytes under the application's subsystem, one in a hundred naming the machine, which the report
// leaves out. reportAgainstBuild: `Diagnostics::report` (the facts gathered from the system, this
// run's log read, each entry formatted and scrubbed) against `DiagnosticReport::build` of the
// formatted lines; its ratio is the figure to quote, and reportMs the main thread's time in all. Every
// round's report is held against the one built beforehand from the same facts.

#include "TessaryKit/report/DiagnosticReport.h"
#include "TessaryUI/SettingsTabs/Diagnostics.h"
#include "bench/AgainstBare.h"
#include "bench/Reference.h"
#include "platform/log/Log.h"
#include "platform/system/ProcessInfo.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace Diagnostics = tessary::ui::Diagnostics;

constexpr const char* subsystem = "com.kelvarine.uninstall.bench";

// A full log: the oldest entries of earlier runs of the benchmark, if any, are pushed out.
void fillTheLog(const std::string& macName)
{
    auto previous = platform::log::setSink([](const platform::LogEntry&) {});
    const platform::Logger logger(subsystem, "scan");
    for (std::size_t entry = 0; entry < platform::log::recentLimit; ++entry) {
        std::string message = entry % 100 == 7 ? "asked " + macName + " for its volumes, entry " : "entry ";
        message += std::to_string(entry) + " ";
        // 120 bytes as written, with the time and the category in front.
        message.resize(120 - 15, 'x');
        logger.notice(message);
    }
    platform::log::setSink(previous);
}

void reportAgainstBuild(benchmark::State& state)
{
    const std::string macName = platform::process::hostName().empty() ? "studio" : platform::process::hostName();
    fillTheLog(macName);
    const Diagnostics::Facts facts = Diagnostics::gather("Uninstall", subsystem);
    if (facts.logLines.size() != platform::log::recentLimit)
        state.SkipWithError("the log does not hold a full run");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"Version", facts.version + " (" + facts.build + ")"},
        {"macOS", facts.systemVersion},
        {"Mac", facts.macModel},
    };
    // The report of the same facts as built beforehand: the answer every round is held against.
    const std::string reference = tessary::DiagnosticReport::build("Uninstall", fields, facts.logLines, facts.macName,
                                                                   facts.userName, facts.homeFolder);
    // The machine's name must be one the report leaves out, or the entries naming it measure nothing.
    if (reference.find("asked " + facts.macName + " for") != std::string::npos || facts.macName != macName)
        state.SkipWithError("the report keeps the entries naming the machine");
    std::size_t length = 0;
    bench::againstBare(
        state, "report", [&] { return Diagnostics::report(Diagnostics::gather("Uninstall", subsystem), {}); },
        [&] {
            length += tessary::DiagnosticReport::build("Uninstall", fields, facts.logLines, facts.macName,
                                                       facts.userName, facts.homeFolder)
                          .size();
        },
        [&](const std::string& report) { bench::expectSame(reference, report, "Diagnostics::report"); });
    benchmark::DoNotOptimize(length);
}

} // namespace

BENCHMARK(reportAgainstBuild)->Unit(benchmark::kMillisecond)->Iterations(100);

BENCHMARK_MAIN();
