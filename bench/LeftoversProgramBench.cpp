// The leftovers area of the real program with thousands of leftovers of removed apps, as a user drives it.
//
// LeftoversProgramBench [program [demo-mac-program [shape]]]: by default the program and the demo Mac's program
// of this build; give those `scripts/run` builds to measure what a user runs. For each shape of data the
// demo Mac is laid anew in a folder of the run's own with leftovers added to its user's Library, every one
// last changed 60 days ago:
//   5000x1   5,000 removed apps, a settings file each;
//   20000x1  20,000 removed apps, a settings file each;
//   2000x10  2,000 removed apps, ten leftovers each in ten Library places.
// The program starts on a virtual X display of its own (Xvfb; UNINSTALL_BENCH_DISPLAY names its number, else
// the first free one is taken) with Full Disk Access shown as granted;
// Control+2 shows the leftovers area ("list": its pulse turns while the search runs, so its last frame is
// the list's), and once the window has drawn its last frame, these steps are taken by keys as a user would, each given
// until the window has drawn nothing for 1.5 seconds:
//   tickAll     Control+A in the list: every leftover ticked;
//   untickAll   Control+Shift+A;
//   tickAgain   Control+A once more;
//   remove      Return: the flow bar's Remove, up to its question on the screen;
//   cancel      Escape: the question goes.
// For each: "drawn", the milliseconds from the key to the last frame it caused (what the user waits for),
// and "block", the longest stretch without a frame from the key on (to its first frame, or between two of
// them) through which the program's main thread was at work at least half the time, as its times in /proc
// sampled every 50 ms tell: the window answers nothing then. Frames are those the scene graph says it
// rendered, told in the monotonic clock (Qt's "boot" time), as the keys are.
// Memory: the resident memory once the list shows and the memory has settled (the same to a MiB for 3
// seconds, 5 seconds at least after the window settled), less that of the demo Mac alone (13 leftovers)
// read the same way in the same run, per leftover, in KiB; and once more after the steps, settled the same
// way. The machine's load averages stand beside the figures.

#include "bench/MachineLoad.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "LeftoversProgramBench: %s\n", what.c_str());
    std::exit(2);
}

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

/// A child process with its environment, its output read line by line on a thread of its own.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          std::function<void(const std::string&)> line)
        : line_(std::move(line))
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            fail("no pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            fail("no fork");
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], 1);
            ::dup2(pipeEnds[1], 2);
            ::close(pipeEnds[0]);
            ::close(pipeEnds[1]);
            ::setpgid(0, 0);
            std::vector<char*> argv;
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            for (const std::string& variable : environment)
                ::putenv(const_cast<char*>(variable.c_str()));
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        reader_ = std::thread([this, fd = pipeEnds[0]] {
            std::string pending;
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                pending.append(buffer, static_cast<std::size_t>(got));
                for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                    if (line_)
                        line_(pending.substr(0, end));
                    pending.erase(0, end + 1);
                }
            }
            ::close(fd);
        });
    }
    ~Child()
    {
        ::kill(-pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reader_.join();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const
    {
        int status = 0;
        return ::waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    std::function<void(const std::string&)> line_;
    pid_t pid_ = -1;
    std::thread reader_;
};

/// What a command printed.
std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

/// Lays the demo Mac in `base`/Mac and `add` leftovers in its user's Library; the Mac's folder.
fs::path layMac(const std::string& demoMac, const fs::path& base, const std::function<void(const fs::path&)>& add)
{
    fs::remove_all(base);
    // The program takes a Mac in a folder only from below its home's fixture cache.
    const fs::path mac = base / "home/Library/Caches/Tessary/uninstall-fixtures/bench/Mac";
    fs::create_directories(mac.parent_path());
    if (std::system(("'" + demoMac + "' '" + mac.string() + "' >/dev/null").c_str()) != 0)
        fail("the demo Mac could not be laid");
    // The user's Library: where the demo's leftover of a gone app lies.
    fs::path library;
    for (const auto& entry : fs::recursive_directory_iterator(mac))
        if (entry.path().filename() == "com.example.goneapp.plist") {
            library = entry.path().parent_path().parent_path();
            break;
        }
    if (library.empty())
        fail("the demo Mac has no user's Library");
    add(library);
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 60);
    for (const char* place : {"Preferences", "Caches", "Application Support", "Saved Application State", "HTTPStorages",
                              "WebKit", "Cookies", "Logs", "Application Scripts", "Containers"})
        if (fs::exists(library / place))
            for (auto it = fs::recursive_directory_iterator(library / place); it != fs::recursive_directory_iterator();
                 ++it)
                fs::last_write_time(it->path(), when);
    return mac;
}

void touch(const fs::path& path, std::size_t bytes = 64)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

struct Shape {
    const char* name;
    int apps;
    int each;
};

std::string goneID(int app) { return "com.gone" + std::to_string(app) + ".tool"; }

void addLeftovers(const fs::path& library, const Shape& shape)
{
    static const char* const places[] = {"Caches",
                                         "Application Support",
                                         "Saved Application State",
                                         "HTTPStorages",
                                         "WebKit",
                                         "Logs",
                                         "Application Scripts",
                                         "Containers",
                                         "Cookies"};
    for (int app = 0; app < shape.apps; ++app) {
        const std::string id = goneID(app);
        touch(library / "Preferences" / (id + ".plist"));
        for (int i = 1; i < shape.each; ++i) {
            const std::string place = places[(i - 1) % std::size(places)];
            if (place == "Cookies")
                touch(library / place / (id + ".binarycookies"));
            else if (place == "Saved Application State")
                touch(library / place / (id + ".savedState") / "windows.plist");
            else
                touch(library / place / id / "data");
        }
    }
}

/// The program on a Mac, on a display of its own, with the frames it draws.
class Program {
public:
    Program(const std::string& program, const fs::path& base, const fs::path& mac)
    {
        // The display: the caller's UNINSTALL_BENCH_DISPLAY, as the benchmarks of `DemoProgram.h` take it, or
        // the first free one, told by Xvfb.
        const char* chosen = std::getenv("UNINSTALL_BENCH_DISPLAY");
        int displayPipe[2];
        if (::pipe(displayPipe) != 0)
            fail("no pipe");
        server_ = ::fork();
        if (server_ == 0) {
            ::setpgid(0, 0);
            const std::string fd = std::to_string(displayPipe[1]);
            ::close(displayPipe[0]);
            // It says which displays it tried before the free one.
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            if (chosen && *chosen) {
                const std::string display = std::string(":") + chosen;
                ::execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24",
                         "-nolisten", "tcp", static_cast<char*>(nullptr));
            }
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(displayPipe[1]);
        std::string number;
        char c;
        while (::read(displayPipe[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(displayPipe[0]);
        if (number.empty())
            fail("the virtual display gave no number");
        display_ = ":" + number;

        const fs::path home = base / "home";
        fs::create_directories(home / "config");
        fs::create_directories(home / "data");
        fs::create_directories(home / "cache");
        fs::create_directories(home / "runtime");
        fs::permissions(home / "runtime", fs::perms::owner_all);
        std::vector<std::string> environment = {
            "DISPLAY=" + display_,
            "HOME=" + home.string(),
            "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_RUNTIME_DIR=" + (home / "runtime").string(),
            "QT_QPA_PLATFORM=xcb",
            "LIBGL_ALWAYS_SOFTWARE=1",
            "QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true",
            "QT_MESSAGE_PATTERN=%{time boot} %{category} %{message}",
        };
        program_ = std::make_unique<Child>(std::vector<std::string>{program, "--roots", mac.string(), "--appearance",
                                                                    "aqua", "--full-disk-access", "on"},
                                           environment, [this](const std::string& line) { heard(line); });
        window_ = output("DISPLAY=" + display_ + " timeout 120 xdotool search --sync --onlyvisible --pid " +
                         std::to_string(program_->pid()) + " 2>/dev/null | head -n 1");
        if (window_.empty())
            fail("the program showed no window; it said:\n" + said());
    }
    ~Program()
    {
        program_.reset();
        ::kill(-server_, SIGTERM);
        int status = 0;
        ::waitpid(server_, &status, 0);
    }

    void keys(const std::string& keys) const
    {
        if (std::system(
                ("DISPLAY=" + display_ + " xdotool windowfocus --sync " + window_ + " key " + keys + " >/dev/null 2>&1")
                    .c_str()) != 0)
            fail("xdotool failed");
    }

    /// Waits until no frame came for `quiet` seconds while the main thread rested (at most `limit`); the
    /// time of the last frame. A main thread at work draws no frame either: its time tells it apart.
    double settle(double quiet = 1.5, double limit = 600)
    {
        const double start = secondsNow();
        std::vector<std::pair<double, long>> busy{{start, mainThreadTicks()}};
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!program_->running())
                fail("the program ended; it said:\n" + said());
            const double now = secondsNow();
            busy.emplace_back(now, mainThreadTicks());
            samples_.push_back(busy.back());
            while (busy.size() > 2 && busy[1].first <= now - quiet)
                busy.erase(busy.begin());
            // At most a tenth of the quiet time at work: clock ticks are hundredths of a second.
            const bool rested = busy.front().first <= now - quiet &&
                                busy.back().second - busy.front().second <= static_cast<long>(quiet * 10);
            const double last = lastFrame();
            if (rested && now - std::max(last, start) >= quiet)
                return last;
            if (now - start > limit)
                fail("the window never settled");
        }
    }

    /// The program's main thread's time at work so far, in clock ticks.
    long mainThreadTicks() const
    {
        std::ifstream stat("/proc/" + std::to_string(program_->pid()) + "/task/" + std::to_string(program_->pid()) +
                           "/stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the bracketed name: utime and stime are the 12th and 13th of them.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        long ticks = 0;
        for (int at = 1; at <= 13 && fields >> field; ++at)
            if (at >= 12)
                ticks += std::stol(field);
        return ticks;
    }

    double lastFrame()
    {
        std::lock_guard lock(mutex_);
        return lastFrame_;
    }
    long frames()
    {
        std::lock_guard lock(mutex_);
        return frames_;
    }

    /// A key pressed and waited out: the milliseconds to its last frame, and the longest stretch without a
    /// frame from the key on (to its first frame, or between two of them) through which the main thread
    /// was at work at least half the time: a window that draws nothing while its main thread rests is
    /// waiting, not stuck.
    std::pair<double, double> step(const std::string& keys)
    {
        const double pressed = secondsNow();
        {
            std::lock_guard lock(mutex_);
            frameTimes_.clear();
            recording_ = true;
        }
        samples_ = {{pressed, mainThreadTicks()}};
        this->keys(keys);
        const double last = settle();
        std::vector<double> frames;
        {
            std::lock_guard lock(mutex_);
            recording_ = false;
            frames = std::move(frameTimes_);
        }
        if (last < pressed)
            return {0, 0};
        // The main thread's ticks at a moment, from the samples around it: before `at` for a start, after
        // it for an end, so that a stretch is never counted short.
        const auto ticksAt = [&](double at, bool end) {
            long ticks = end ? samples_.back().second : samples_.front().second;
            for (const auto& [when, count] : samples_) {
                if (!end && when <= at)
                    ticks = count;
                if (end && when >= at)
                    return count;
            }
            return ticks;
        };
        double block = 0;
        double from = pressed;
        frames.push_back(last);
        for (const double frame : frames) {
            if (frame <= from)
                continue;
            const double busy = static_cast<double>(ticksAt(frame, true) - ticksAt(from, false)) / 100;
            if (busy >= (frame - from) / 2)
                block = std::max(block, frame - from);
            from = frame;
        }
        return {(last - pressed) * 1000, block * 1000};
    }

    double residentMiB() const
    {
        std::ifstream status("/proc/" + std::to_string(program_->pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::stod(line.substr(6)) / 1024;
        fail("no VmRSS");
    }

    /// The resident memory once it settles: the same to a MiB for 3 seconds, and 5 seconds at least
    /// after the window settled, so that what the program frees on other threads, and gives back to
    /// the system once it rests after work, is gone. A window at rest can still be freeing what a step
    /// dropped: read at once, the same shape read 107 MiB in one run and 228 MiB in another.
    double settledResidentMiB(double limit = 120)
    {
        const double start = secondsNow();
        std::vector<std::pair<double, double>> samples;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (!program_->running())
                fail("the program ended; it said:\n" + said());
            const double now = secondsNow();
            samples.emplace_back(now, residentMiB());
            std::erase_if(samples, [&](const auto& sample) { return sample.first < now - 3; });
            const auto [low, high] = std::minmax_element(
                samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
            if (now - start >= 5 && high->second - low->second <= 1)
                return samples.back().second;
            if (now - start > limit)
                fail("the program's memory never settled");
        }
    }

private:
    std::string said()
    {
        std::lock_guard lock(mutex_);
        return said_;
    }

    void heard(const std::string& line)
    {
        if (line.find("qt.scenegraph") == std::string::npos) {
            std::lock_guard lock(mutex_);
            if (said_.size() < 20'000)
                said_ += line + "\n";
        }
        // "<seconds since boot> qt.scenegraph.time.renderloop Frame rendered ..." or "... Frame prepared".
        if (line.find("qt.scenegraph.time.renderloop") == std::string::npos || line.find("Frame ") == std::string::npos)
            return;
        const double at = std::strtod(line.c_str(), nullptr);
        std::lock_guard lock(mutex_);
        lastFrame_ = std::max(lastFrame_, at);
        ++frames_;
        if (recording_)
            frameTimes_.push_back(at);
    }

    pid_t server_ = -1;
    std::string display_;
    std::string window_;
    std::unique_ptr<Child> program_;
    std::mutex mutex_;
    double lastFrame_ = 0;
    long frames_ = 0;
    std::string said_;
    // While a step is measured: its frames, and the main thread's time at work as sampled.
    bool recording_ = false;
    std::vector<double> frameTimes_;
    std::vector<std::pair<double, long>> samples_;
};

} // namespace

int main(int argc, char* argv[])
{
    // An empty argument keeps the default.
    const auto given = [&](int at, const char* otherwise) {
        return argc > at && argv[at][0] != '\0' ? std::string(argv[at]) : std::string(otherwise);
    };
    const std::string program = given(1, UNINSTALL_PROGRAM);
    const std::string demoMac = given(2, UNINSTALL_DEMO_MAC_PROGRAM);
    const fs::path base = fs::temp_directory_path() / ("uninstall-leftovers-program-bench-" + std::to_string(getpid()));

    double baseline = 0;
    {
        const fs::path mac = layMac(demoMac, base / "demo", [](const fs::path&) {});
        Program shown(program, base / "demo", mac);
        shown.keys("ctrl+2");
        shown.settle(2.0);
        baseline = shown.settledResidentMiB();
    }
    std::printf("demo Mac alone: %.1f MiB resident with the leftovers area shown (load %s)\n", baseline,
                machineload::loadAverages().c_str());

    const Shape shapes[] = {{"5000x1", 5000, 1}, {"20000x1", 20000, 1}, {"2000x10", 2000, 10}};
    for (const Shape& shape : shapes) {
        if (argc > 3 && std::string(argv[3]) != shape.name)
            continue;
        const int items = shape.apps * shape.each + 13;
        const fs::path folder = base / shape.name;
        const fs::path mac = layMac(demoMac, folder, [&](const fs::path& library) { addLeftovers(library, shape); });
        Program shown(program, folder, mac);
        const auto [listDrawn, listBlock] = shown.step("ctrl+2");
        const double resident = shown.settledResidentMiB();
        std::printf("%-8s %6d items: list %7.0f ms drawn, block %6.0f ms; %7.1f MiB, %6.1f KiB an item (load %s)\n",
                    shape.name, items, listDrawn, listBlock, resident, (resident - baseline) * 1024 / items,
                    machineload::loadAverages().c_str());
        const std::pair<const char*, const char*> steps[] = {{"tickAll", "ctrl+a"},
                                                             {"untickAll", "ctrl+shift+a"},
                                                             {"tickAgain", "ctrl+a"},
                                                             {"remove", "Return"},
                                                             {"cancel", "Escape"}};
        for (const auto& [name, keys] : steps) {
            const auto [drawn, block] = shown.step(keys);
            std::printf("%-8s %-10s drawn %7.0f ms, block %6.0f ms (load %s)\n", shape.name, name, drawn, block,
                        machineload::loadAverages().c_str());
        }
        std::printf("%-8s after the steps: %.1f MiB\n", shape.name, shown.settledResidentMiB());
        std::fflush(stdout);
        fs::remove_all(folder);
    }
    fs::remove_all(base);
    return 0;
}
