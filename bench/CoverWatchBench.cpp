// What the on-screen watcher costs the real program while another program's windows change under a
// compositor: the watcher works out whether the program's window is covered from the windows below the
// screen's root, and each change of any of them may change that.
//
// cover/<windows>: the program on the demo Mac, on a virtual X display of its own with a window manager
// (openbox) and a compositing manager (xcompmgr), beside <windows> small windows of another client
// (override-redirect, so that the manager leaves them as they are; each one a window straight below the
// root, as a program's top-level window is). Once the window has settled, the program's CPU time is read
// from /proc over 15 seconds twice: first while nothing changes ("restCpuPercent"), then while the other
// client moves one of its windows every 5 ms ("cpuPercent", the figure to quote: the share of one core the
// program took then). "moves" counts the moves made in that time, which says that they were, and "load"
// is the machine's load average over the last minute when the round ended.

#include "bench/DemoProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int measuredSeconds = 15;
constexpr auto moveEvery = std::chrono::milliseconds(5);

/// The display the program runs on, as its environment names it.
std::string displayOf(qint64 program)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(program));
    if (!environ.open(QIODevice::ReadOnly))
        demoprogram::fail("the program's environment could not be read");
    for (const QByteArray& entry : environ.readAll().split('\0'))
        if (entry.startsWith("DISPLAY="))
            return entry.mid(8).toStdString();
    demoprogram::fail("the program names no display");
}

/// Another client of the program's display with many small windows, one of which it moves on a thread of
/// its own while asked to.
class OtherWindows {
public:
    OtherWindows(const std::string& display, int count)
    {
        connection_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            demoprogram::fail("the other client could not reach the display");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        // Laid on a grid over the screen, 12 points apart: none covers the program's window whole.
        const int columns = screen->width_in_pixels / 12;
        for (int index = 0; index < count; ++index) {
            const xcb_window_t window = xcb_generate_id(connection_);
            const std::uint32_t values[] = {screen->white_pixel, 1};
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root,
                              std::int16_t(12 * (index % columns)), std::int16_t(12 * (index / columns % 70)), 8, 8, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
            xcb_map_window(connection_, window);
            windows_.push_back(window);
        }
        sync();
        width_ = screen->width_in_pixels;
    }
    ~OtherWindows()
    {
        stop();
        xcb_disconnect(connection_);
    }
    OtherWindows(const OtherWindows&) = delete;
    OtherWindows& operator=(const OtherWindows&) = delete;

    void start()
    {
        moving_ = true;
        mover_ = std::thread([this] {
            auto next = std::chrono::steady_clock::now();
            for (int step = 0; moving_; ++step) {
                const std::uint32_t place[] = {std::uint32_t(step * 3 % (width_ - 40)),
                                               std::uint32_t(200 + step % 300)};
                xcb_configure_window(connection_, windows_.front(), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                xcb_flush(connection_);
                ++moves_;
                next += moveEvery;
                std::this_thread::sleep_until(next);
            }
        });
    }
    void stop()
    {
        moving_ = false;
        if (mover_.joinable())
            mover_.join();
        sync();
    }
    long moves() const { return moves_; }

private:
    void sync() { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

    xcb_connection_t* connection_ = nullptr;
    std::vector<xcb_window_t> windows_;
    int width_ = 0;
    std::thread mover_;
    std::atomic<bool> moving_ = false;
    std::atomic<long> moves_ = 0;
};

/// A program of the desktop started on the program's display, ended with the benchmark.
class DesktopProgram {
public:
    DesktopProgram(const std::string& display, const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display));
        process_.setProcessEnvironment(environment);
        process_.start(program, arguments);
        if (!process_.waitForStarted())
            demoprogram::fail(program.toStdString() + " did not start");
    }
    ~DesktopProgram()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

private:
    QProcess process_;
};

double shareOfACore(const demoprogram::DemoProgram& program)
{
    const long before = program.ticks();
    QThread::sleep(measuredSeconds);
    const long after = program.ticks();
    if (!program.running())
        program.failHere("the program ended while it was measured");
    return static_cast<double>(after - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / measuredSeconds;
}

void BM_cover(benchmark::State& state)
{
    const int count = int(state.range(0));
    demoprogram::DemoProgram program("light");
    const std::string display = displayOf(program.processId());
    DesktopProgram manager(display, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    DesktopProgram compositor(display, QStringLiteral("xcompmgr"), {});
    OtherWindows others(display, count);
    // The apps' list loads and the compositor takes every window on.
    QThread::sleep(8);
    double rest = 0;
    double moving = 0;
    long moves = 0;
    for (auto _ : state) {
        rest = shareOfACore(program);
        const long before = others.moves();
        others.start();
        moving = shareOfACore(program);
        others.stop();
        moves = others.moves() - before;
        state.SetIterationTime(2 * measuredSeconds);
    }
    state.counters["cpuPercent"] = moving * 100;
    state.counters["restCpuPercent"] = rest * 100;
    state.counters["moves"] = double(moves);
    state.counters["load"] = machineload::loadAverage();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("cover", BM_cover)
        ->Arg(200)
        ->Arg(2000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
