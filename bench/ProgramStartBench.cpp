// The program a user starts, from its start to a settled list, against what its parts need.
//
// Three Macs are laid once below the fixture cache: the demo Mac with app bundles added (those of
// `AppsLayout.h`) up to 50, 500 and 2,000 apps in its application folder. On each, the real program
// starts with UNINSTALL_PROBE=quit on the display of DISPLAY (a virtual X display will do) and says
// when its window, its loaded list and its settled list (every size and icon in) were first drawn, with
// the list's publications, the rows told to the view, the frames drawn and the memory held; it quits a
// second after the list settled. The same program with UNINSTALL_PROBE=empty shows an empty window of
// the same QML module, whose first frame and memory are the measure of a start with no list. In the
// same run, the bare walk of the Mac's application folder and the catalog's scan alone over the disk.
// Both draw with the renderer the program picks for the machine; QSG_RHI_BACKEND=opengl in the
// environment has both draw with OpenGL.
// The starts keep their settings and their desktop entries in folders of the run's own, not the user's.
// Each figure is the median of the rounds (ROUNDS, 3 by default); the load average is printed with it.
//
// The ratios: list ÷ (empty window + bare walk), and settled ÷ (the scan + the sizes' walk), the sizes'
// walk being a bare walk of every app bundle, as the sizes read each bundle's folder whole.
//
// Then the start over a long journal (`bench/LongJournal.h`): on the Mac of 50 apps, its user's
// `journal.json` holding 330,000 entries in the journal's 50 runs, then in one run, and none. The
// program starts with UNINSTALL_PROBE=watch and says when its window was first drawn and when a frame
// first drew it settled with the journal read; the benchmark then waits until the program's memory
// settles (the same to a MiB for 3 seconds, and 5 seconds at least after the settled frame, so that what
// the program gives back once it rests is given back) and reads its peak (VmHWM), what it holds then
// (VmRSS), and the processor time of all its threads and of its main thread (/proc), before it ends it.
// Each figure is the median of the rounds, and the memory above the start with no journal is set
// against the file's size.
//
// PROGRAM names another build of the program, such as the one `scripts/run` makes; DEMO_MAC_PROGRAM the
// demo Mac's program that goes with it.

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AppsLayout.h"
#include "bench/BareWalk.h"
#include "bench/LongJournal.h"
#include "bench/MachineLoad.h"
#include "bindings/filesystem/DiskFileSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

fs::path fixtureCache() { return fs::path(std::getenv("HOME")) / "Library/Caches/Tessary/uninstall-fixtures"; }

std::string program() { return std::getenv("PROGRAM") ? std::getenv("PROGRAM") : UNINSTALL_PROGRAM; }
std::string demoMacProgram()
{
    return std::getenv("DEMO_MAC_PROGRAM") ? std::getenv("DEMO_MAC_PROGRAM") : UNINSTALL_DEMO_MAC_PROGRAM;
}

/// The Mac of `count` apps, laid once: the demo Mac and added bundles.
fs::path layMac(int count)
{
    const fs::path base = fixtureCache() / ("bench-start-" + std::to_string(count));
    const fs::path mac = base / "Mac";
    if (fs::exists(base / ".complete"))
        return mac;
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string lay = demoMacProgram() + " '" + mac.string() + "' >/dev/null";
    if (std::system(lay.c_str()) != 0) {
        std::fprintf(stderr, "cannot lay the demo Mac in %s\n", mac.c_str());
        std::exit(1);
    }
    const fs::path applications = mac / "Applications";
    int present = 0;
    for (const auto& entry : fs::directory_iterator(applications))
        present += entry.path().extension() == ".app";
    for (int i = 0; present < count; ++i, ++present) {
        const std::string name = "Bench App " + std::to_string(i);
        bench::apps::writeApp(applications / (name + ".app"), "com.example.benchapp" + std::to_string(i), name);
    }
    std::ofstream(base / ".complete") << "";
    return mac;
}

double millisecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The probe's figures of one start: by moment, the time in milliseconds and the counts after it.
struct Start {
    std::map<std::string, std::array<double, 5>> moments;
    double restKiB = 0;
};

/// The folder of the user's desktop data for every start of this run: the program registers its URL handler
/// and the file managers' items there, once per Mac as on a user's desktop, and not in the user's own.
fs::path dataHome() { return fs::temp_directory_path() / ("uninstall-start-bench-data-" + std::to_string(getpid())); }

Start startProgram(const std::string& probe, const fs::path& mac)
{
    const fs::path config = fs::temp_directory_path() / ("uninstall-start-bench-" + std::to_string(getpid()));
    fs::remove_all(config);
    fs::create_directories(config);
    const fs::path said = config / "said.txt";
    const std::string command = "XDG_CONFIG_HOME='" + config.string() + "' XDG_DATA_HOME='" + dataHome().string() +
                                "' UNINSTALL_PROBE=" + probe + " '" + program() + "' --roots '" + mac.string() +
                                "' 2>'" + said.string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "the program ended with a failure; what it said is in %s\n", said.c_str());
    Start start;
    std::ifstream lines(said);
    std::string line;
    while (std::getline(lines, line)) {
        char moment[32] = {};
        std::array<double, 5> figures{};
        long long publications = 0, rows = 0, frames = 0;
        long kib = 0;
        double ms = 0;
        if (std::sscanf(line.c_str(), "probe %31s %lf ms, %lld publications, %lld rows told, %lld frames, %ld KiB",
                        moment, &ms, &publications, &rows, &frames, &kib) == 6) {
            figures = {ms, double(publications), double(rows), double(frames), double(kib)};
            start.moments[moment] = figures;
        } else if (std::sscanf(line.c_str(), "probe window %lf ms, %ld KiB", &ms, &kib) == 2) {
            start.moments["window"] = {ms, 0, 0, 0, double(kib)};
        } else if (std::sscanf(line.c_str(), "probe rest %ld KiB", &kib) == 1) {
            start.restKiB = double(kib);
        }
    }
    fs::remove_all(config);
    return start;
}

/// What a start over a journal took, seen from outside the program once its memory settled.
struct JournalStart {
    double windowMs = 0;
    double settledMs = 0;
    double peakMiB = 0;
    double restMiB = 0;
    double cpuMs = 0;
    double mainCpuMs = 0;
};

/// A line of /proc/<pid>/status, in KiB; 0 when it is not there.
long statusKiB(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key + ":"))
            return std::atol(line.c_str() + key.size() + 1);
    return 0;
}

/// The processor time of a process (every thread it ran, those ended included) or of one of its
/// threads, in milliseconds, from the `stat` file at `path`.
double cpuMsAt(const std::string& path)
{
    std::ifstream stat(path);
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long ticks = 0;
    // utime and stime are the 12th and 13th fields after the bracketed name.
    for (int at = 1; at <= 13 && fields >> field; ++at)
        if (at >= 12)
            ticks += std::atol(field.c_str());
    return double(ticks) * 1000 / double(sysconf(_SC_CLK_TCK));
}

/// The bundle identifier in the Info.plist of the program's bundle: the folder of its journal is named
/// after it.
std::string programID()
{
    std::ifstream plist(fs::path(program()).parent_path().parent_path() / "Info.plist");
    const std::string text((std::istreambuf_iterator<char>(plist)), std::istreambuf_iterator<char>());
    const auto key = text.find("<key>CFBundleIdentifier</key>");
    const auto open = text.find("<string>", key);
    const auto close = text.find("</string>", open);
    if (key == std::string::npos || open == std::string::npos || close == std::string::npos) {
        std::fprintf(stderr, "the program's bundle names no identifier\n");
        std::exit(1);
    }
    return text.substr(open + 8, close - open - 8);
}

/// Starts the program over the Mac with the probe watching, waits for the frame that draws it settled
/// with its journal read, then until its memory settles; ends it and says what it took.
JournalStart startOverJournal(const fs::path& mac)
{
    const fs::path config = fs::temp_directory_path() / ("uninstall-start-bench-" + std::to_string(getpid()));
    fs::remove_all(config);
    fs::create_directories(config);
    const fs::path said = config / "said.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        ::setenv("UNINSTALL_PROBE", "watch", 1);
        const int to = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(to, 2);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        const std::string path = program();
        ::execl(path.c_str(), path.c_str(), "--roots", mac.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto fail = [&](const char* what) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        std::fprintf(stderr, "%s; what the program said is in %s\n", what, said.c_str());
        std::exit(1);
    };
    const auto secondsNow = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    JournalStart start;
    const double limit = secondsNow() + 600;
    while (start.settledMs == 0) {
        if (secondsNow() > limit)
            fail("the program never settled");
        if (::waitpid(child, nullptr, WNOHANG) == child)
            fail("the program ended before it settled");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            char moment[32] = {};
            double ms = 0;
            if (std::sscanf(line.c_str(), "probe %31s %lf ms", moment, &ms) != 2)
                continue;
            if (std::string(moment) == "window")
                start.windowMs = ms;
            if (std::string(moment) == "settled")
                start.settledMs = ms;
        }
    }
    // What the program gives back once it rests goes back a few seconds after the work.
    const double settledAt = secondsNow();
    std::vector<std::pair<double, long>> resident;
    for (;;) {
        if (secondsNow() > limit)
            fail("the program's memory never settled");
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const double now = secondsNow();
        resident.emplace_back(now, statusKiB(child, "VmRSS"));
        std::erase_if(resident, [&](const auto& sample) { return sample.first < now - 3; });
        const auto [low, high] = std::minmax_element(resident.begin(), resident.end(),
                                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        if (now - settledAt >= 5 && high->second - low->second <= 1024)
            break;
    }
    start.peakMiB = double(statusKiB(child, "VmHWM")) / 1024;
    start.restMiB = double(statusKiB(child, "VmRSS")) / 1024;
    start.cpuMs = cpuMsAt("/proc/" + std::to_string(child) + "/stat");
    start.mainCpuMs = cpuMsAt("/proc/" + std::to_string(child) + "/task/" + std::to_string(child) + "/stat");
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    fs::remove_all(config);
    return start;
}

/// The start over a long journal, in its two shapes, against the same start over none.
int journalStarts(int rounds)
{
    const fs::path mac = layMac(50);
    const fs::path folder = mac / "Users/fixture/Library/Application Support" / programID();
    struct Shaped {
        std::string name;
        std::optional<bench::journal::Shape> shape;
    };
    const Shaped journals[] = {{"no journal", std::nullopt},
                               {"330,000 entries in 50 runs", bench::journal::Shape{.entries = 330'000}},
                               {"330,000 entries in 1 run", bench::journal::Shape{.entries = 330'000, .runs = 1}}};
    double restWithout = 0, cpuWithout = 0, mainCpuWithout = 0;
    for (const Shaped& journal : journals) {
        fs::remove_all(folder);
        double fileMiB = 0;
        if (journal.shape) {
            const auto bytes = bench::journal::layJournalIn(folder, *journal.shape);
            if (!bytes)
                return 1;
            fileMiB = double(*bytes) / (1024 * 1024);
        }
        std::vector<double> window, settled, peak, rest, cpu, mainCpu;
        for (int round = 0; round < rounds; ++round) {
            const JournalStart start = startOverJournal(mac);
            window.push_back(start.windowMs);
            settled.push_back(start.settledMs);
            peak.push_back(start.peakMiB);
            rest.push_back(start.restMiB);
            cpu.push_back(start.cpuMs);
            mainCpu.push_back(start.mainCpuMs);
        }
        fs::remove_all(folder);
        std::printf("%s (%.1f MB on disk), load %s\n", journal.name.c_str(), fileMiB * 1.048576,
                    machineload::loadAverages().c_str());
        std::printf("  window %.0f ms, settled with the journal read %.0f ms; processor %.0f ms, of it the main "
                    "thread %.0f ms\n",
                    median(window), median(settled), median(cpu), median(mainCpu));
        std::printf("  peak %.0f MiB, %.0f MiB once settled\n", median(peak), median(rest));
        if (!journal.shape) {
            restWithout = median(rest);
            cpuWithout = median(cpu);
            mainCpuWithout = median(mainCpu);
            continue;
        }
        std::printf("  above the start over none: peak %.0f MiB (%.2f x the file), settled %.0f MiB (%.2f x the "
                    "file); processor %.0f ms, the main thread's %.0f ms\n",
                    median(peak) - restWithout, (median(peak) - restWithout) / fileMiB, median(rest) - restWithout,
                    (median(rest) - restWithout) / fileMiB, median(cpu) - cpuWithout, median(mainCpu) - mainCpuWithout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "ProgramStartBench draws on DISPLAY: start a virtual X display (Xvfb :N) and set it\n");
        return 2;
    }
    const int rounds = std::getenv("ROUNDS") ? std::max(1, std::atoi(std::getenv("ROUNDS"))) : 3;
    struct DataHome {
        DataHome() { fs::create_directories(dataHome()); }
        ~DataHome() { fs::remove_all(dataHome()); }
    } desktopData;
    std::printf("load average before: %s\n", machineload::loadAverages().c_str());
    // "journal" measures the start over a long journal alone.
    if (argc > 1 && std::string(argv[1]) == "journal")
        return journalStarts(rounds);

    const fs::path smallest = layMac(50);
    std::vector<double> emptyWindow, emptyRest;
    for (int round = 0; round < rounds; ++round) {
        const Start empty = startProgram("empty", smallest);
        if (empty.moments.contains("window"))
            emptyWindow.push_back(empty.moments.at("window")[0]);
        emptyRest.push_back(empty.restKiB / 1024);
    }
    std::printf("empty window of the module: first frame %.0f ms, %.0f MiB at rest\n", median(emptyWindow),
                median(emptyRest));

    for (const int count : {50, 500, 2000}) {
        const fs::path mac = layMac(count);
        const Roots roots = Roots::under(ItemPath(mac.string()));
        const auto disk = std::make_shared<DiskFileSystem>();
        const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
        std::vector<double> walk, scan, sizesWalk;
        std::size_t apps = 0;
        std::map<std::string, std::vector<std::array<double, 5>>> moments;
        std::vector<double> rest;
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::string> bundles;
            walk.push_back(millisecondsOf([&] {
                for (const auto& folder : roots.applications)
                    bare::walk(folder.string(), [](const struct stat&) {});
            }));
            scan.push_back(millisecondsOf([&] { apps = InstalledApps::scan(roots, *disk, reader).apps().size(); }));
            for (const auto& entry : fs::directory_iterator(roots.applications.front().string()))
                if (entry.path().extension() == ".app")
                    bundles.push_back(entry.path().string());
            sizesWalk.push_back(millisecondsOf([&] {
                for (const auto& bundle : bundles)
                    bare::walk(bundle, [](const struct stat&) {});
            }));
            const Start start = startProgram("quit", mac);
            for (const auto& [moment, figures] : start.moments)
                moments[moment].push_back(figures);
            rest.push_back(start.restKiB / 1024);
        }
        const auto figure = [&](const std::string& moment, std::size_t which) {
            std::vector<double> values;
            for (const auto& figures : moments[moment])
                values.push_back(figures[which]);
            return median(values);
        };
        const double window = figure("window", 0), list = figure("list", 0), settled = figure("settled", 0);
        std::printf("%d apps (%zu in the catalog), load %s\n", count, apps, machineload::loadAverages().c_str());
        std::printf("  bare walk %.1f ms, scan alone %.1f ms, sizes' walk %.1f ms\n", median(walk), median(scan),
                    median(sizesWalk));
        std::printf("  window %.0f ms, list %.0f ms, settled %.0f ms; %.0f MiB at rest\n", window, list, settled,
                    median(rest));
        std::printf("  until settled: %.0f publications, %.0f rows told, %.0f frames\n", figure("settled", 1),
                    figure("settled", 2), figure("settled", 3));
        std::printf("  list / (empty window + bare walk) = %.2f\n", list / (median(emptyWindow) + median(walk)));
        std::printf("  settled / (scan + sizes' walk) = %.2f, list to settled / (scan + sizes' walk) = %.2f\n",
                    settled / (median(scan) + median(sizesWalk)),
                    (settled - list) / (median(scan) + median(sizesWalk)));
        std::printf("  memory at rest / empty window = %.2f\n", median(rest) / median(emptyRest));
    }
    return journalStarts(rounds);
}
