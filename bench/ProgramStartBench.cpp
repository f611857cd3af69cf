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

#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bench/AppsLayout.h"
#include "bench/BareWalk.h"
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
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace uninstall;

namespace {

fs::path fixtureCache() { return fs::path(std::getenv("HOME")) / "Library/Caches/Tessary/uninstall-fixtures"; }

/// The Mac of `count` apps, laid once: the demo Mac and added bundles.
fs::path layMac(int count)
{
    const fs::path base = fixtureCache() / ("bench-start-" + std::to_string(count));
    const fs::path mac = base / "Mac";
    if (fs::exists(base / ".complete"))
        return mac;
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string lay = std::string(UNINSTALL_DEMO_MAC_PROGRAM) + " '" + mac.string() + "' >/dev/null";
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
                                "' UNINSTALL_PROBE=" + probe + " " + UNINSTALL_PROGRAM + " --roots '" + mac.string() +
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

} // namespace

int main()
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
    return 0;
}
