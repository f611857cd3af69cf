// The program's memory across uninstalls put back: whether what it holds at rest grows with each
// uninstall and put back of the same app.
//
// rounds/<appearance>: the program on the demo Mac, on a virtual X display of its own, settles, and its
// resident memory (VmRSS of /proc) is read at rest. Then ten rounds, each by keys as a user would: Pixel
// Forge is chosen through the Find field, uninstalled (the Uninstall key), and once it lies in the Mac's
// Trash, put back (Put Back the last removal); once it is back in the Applications folder and the window
// has settled, the memory is read again. Each step is checked on the disk: a round whose app did not go
// to the Trash or did not come back fails the run, and no figure of it is reported.
//
// Counters, in MiB: "rssAtRest" before the first round, "rss1" .. "rss10" after each round, "growth"
// the memory after the tenth round less that after the first (the goal: none worth naming); "load" is
// the machine's load average over the last minute when the last round ended. The time is that of the
// ten rounds.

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

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 10;
constexpr const char* appName = "Pixel Forge";

/// Waits until `done` holds, asking every 100 ms; false when it still did not after `milliseconds`.
bool waitUntil(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

/// The program on the demo Mac, with the app the rounds move and put back.
class RoundsProgram : public demoprogram::DemoProgram {
public:
    explicit RoundsProgram(const std::string& appearance) : DemoProgram(appearance)
    {
        if (!fs::exists(installed()))
            failHere("the demo Mac has no " + installed().string());
        for (const auto& user : fs::directory_iterator(mac() / "Users"))
            if (fs::is_directory(user.path() / ".Trash"))
                trash_ = user.path() / ".Trash";
        if (trash_.empty())
            failHere("the demo Mac has no Trash");
    }

    /// Waits until the program has taken no more than a tick of CPU time in each of two seconds running,
    /// then lets the window rest two seconds more.
    void settle()
    {
        int quiet = 0;
        long last = ticks();
        const bool settled = waitUntil(
            [&] {
                QThread::sleep(1);
                const long now = ticks();
                quiet = now - last <= 1 ? quiet + 1 : 0;
                last = now;
                return quiet >= 2;
            },
            120000);
        if (!settled)
            failHere("the program did not come to rest");
        QThread::sleep(2);
    }

    /// One uninstall of the app and its put back, each checked on the disk.
    void round(int number)
    {
        const std::string which = "round " + std::to_string(number) + ": ";
        choose();
        keys({QStringLiteral("ctrl+BackSpace")});
        if (!waitUntil([&] { return !fs::exists(installed()) && inTrash(); }, 60000))
            failHere(which + "the uninstall did not move " + appName + " to the Trash");
        // The move has ended on the disk; the result screen comes with its end.
        settle();
        keys({QStringLiteral("ctrl+z")});
        if (!waitUntil([&] { return fs::exists(installed() / "Contents/Info.plist") && !inTrash(); }, 60000))
            failHere(which + "the put back did not bring " + appName + " back from the Trash");
        settle();
    }

private:
    fs::path installed() const { return mac() / "Applications" / (std::string(appName) + ".app"); }

    /// Whether a copy of the app lies in the Trash, under its own name or one the Trash gave it.
    bool inTrash() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(trash_, error))
            if (entry.path().filename().string().starts_with(appName) && entry.path().extension() == ".app")
                return true;
        return false;
    }

    /// Chooses the app through the Find field, whatever the field held from a round before.
    void choose()
    {
        keys({QStringLiteral("ctrl+f")});
        keys({QStringLiteral("ctrl+a")});
        xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QString::fromLatin1(appName)});
        QThread::sleep(1);
        keys({QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("Down"), QStringLiteral("Down")});
        QThread::sleep(1);
    }

    fs::path trash_;
};

void BM_rounds(benchmark::State& state, const std::string& appearance)
{
    for (auto _ : state) {
        RoundsProgram program(appearance);
        program.settle();
        state.counters["rssAtRest"] = program.residentMiB();
        std::vector<double> after;
        const auto start = std::chrono::steady_clock::now();
        for (int number = 1; number <= rounds; ++number) {
            program.round(number);
            after.push_back(program.residentMiB());
            std::fprintf(stderr, "round %d: %.1f MiB\n", number, after.back());
        }
        for (int number = 1; number <= rounds; ++number)
            state.counters["rss" + std::to_string(number)] = after[number - 1];
        state.counters["growth"] = after.back() - after.front();
        state.counters["load"] = machineload::loadAverage();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("rounds/light", [](benchmark::State& state) { BM_rounds(state, "light"); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
