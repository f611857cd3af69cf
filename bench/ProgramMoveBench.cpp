// The real program uninstalling one big app, as a user does it: the longest time its window could draw no
// frame, the time from Stop to the result drawn, and what the program holds once the work has ended.
//
// For each count (1,000, 25,000, 50,000 and 100,000 by default, or those given as arguments) the demo Mac
// is laid in a home of the run's own with Notesmith grown by that many preference files of its own, each
// an item of its removal. The program (UNINSTALL_PROGRAM, or the one named by PROGRAM, such as the build
// `scripts/run` makes) starts on it on a virtual X display of its own, told to choose Notesmith, and once
// it rests the benchmark plays these scenes:
//   full             Uninstall (Control+Backspace), and the move to its end; it also times the looks at
//                    the items before the first of them moves (the preview);
//   put-back         Put Back Last Removal (Control+Z) of the full move's run, pressed once the result
//                    screen offers it (its sweep has ended);
//   stop-at-once     Uninstall, then Stop as soon as the bar shows it;
//   stop-in-preview  Uninstall, then Stop halfway through the preview as the full move timed it; the
//                    line says whether it stopped before the first item moved;
//   stop-at-half     Uninstall, then Stop once half of the items are in the Trash, which the benchmark
//                    counts from the Trash folder's change notices (inotify), never listing it.
// After each Stop scene Done (Return) leaves the result, and what moved is put back before the next; each
// put back is a scene of its own (put-back-once, put-back-preview, put-back-half).
// Through every scene the window is asked for a frame every 20 ms (an expose, as a window uncovered gets),
// which its main thread draws between two of its jobs. Each scene gives the longest gap between two frames
// the program drew (its scene graph's own record of each frame, read from its error output): the longest
// time its window stood frozen, give or take the 20 ms; for the Stop scenes the time from the click on
// Stop to the first frame of the result screen, seen on the display (Back drawn in the header), with the
// processor time the program took meanwhile; the processor time the program took from the scene's start
// until three seconds after it came to rest (quiet for six seconds, longer than a move waits before its
// sweep); its peak resident memory during the scene; its resident memory three seconds after the rest;
// and what the run added to the journal's files (for a put back, what the run it put back added). The
// goals beside them: what the program held at rest right before the run (before the run it put back),
// read three seconds after it came to rest, plus one and a half times that growth; and the same from what
// it held at rest once started. The display is UNINSTALL_BENCH_DISPLAY's number when it is set. The load
// average is printed with each line.

#include "bench/MachineLoad.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "ProgramMoveBench: %s\n", what.c_str());
    std::exit(2);
}

/// Seconds on the monotonic clock, the one the program's messages are stamped with.
double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int run(const std::string& command) { return std::system(command.c_str()); }

std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const size_t read = fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, read);
        pclose(pipe);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

/// A child process started with `environment` added to ours, its output to `log`.
pid_t start(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
            const fs::path& log, int outputTo = -1)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const auto name = text.substr(0, text.find('='));
        if (!environment.contains(name))
            variables.push_back(text);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    for (const auto& variable : variables)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outputTo >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputTo, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        fail("cannot start " + arguments.front());
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

/// The CPU time a process took so far, in clock ticks.
long ticks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            utime = std::atol(field.c_str());
        if (i == 13)
            stime = std::atol(field.c_str());
    }
    return utime + stime;
}

/// Waits until the process has taken at most a tenth of a core for `quiet` seconds, at most `limit`:
/// the frames the benchmark asks for cost a few percent.
bool rests(pid_t pid, double quiet, double limit)
{
    const double end = now() + limit;
    std::vector<std::pair<double, long>> samples{{now(), ticks(pid)}};
    while (now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long current = ticks(pid);
        if (current < 0)
            return false;
        samples.emplace_back(now(), current);
        const auto first = std::find_if(samples.begin(), samples.end(),
                                        [&](const auto& sample) { return sample.first >= now() - quiet; });
        if (first == samples.begin() || samples.back().first - samples.front().first < quiet)
            continue;
        const auto& from = *(first - 1);
        const double used = double(current - from.second) / double(sysconf(_SC_CLK_TCK));
        if (used <= 0.1 * (samples.back().first - from.first))
            return true;
    }
    return false;
}

std::size_t entriesIn(const fs::path& folder)
{
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        ++count;
    return count;
}

/// The items moved into and out of a Trash folder since the watch began, counted from the folder's change
/// notices on a thread of its own: cheap for the program, whatever the folder holds. Should the notices
/// overflow, the folder is listed once to count again.
class TrashWatch {
public:
    explicit TrashWatch(fs::path folder) : folder_(std::move(folder)), base_(entriesIn(folder_))
    {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0 || inotify_add_watch(fd_, folder_.c_str(), IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE) < 0)
            fail("cannot watch the Trash");
        reader_ = std::thread([this] { read(); });
    }
    ~TrashWatch()
    {
        running_ = false;
        reader_.join();
        close(fd_);
    }
    /// What the folder holds beyond what it held when the watch began.
    long added() const { return in_.load() - out_.load(); }
    long movedIn() const { return in_.load(); }
    long movedOut() const { return out_.load(); }

private:
    void read()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        while (running_) {
            pollfd ready{fd_, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0)
                continue;
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_Q_OVERFLOW) {
                    const long now = long(entriesIn(folder_)) - long(base_);
                    in_ = out_.load() + now;
                } else if (event->mask & (IN_MOVED_TO | IN_CREATE)) {
                    ++in_;
                } else if (event->mask & (IN_MOVED_FROM | IN_DELETE)) {
                    ++out_;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    fs::path folder_;
    std::size_t base_;
    int fd_ = -1;
    std::atomic<long> in_{0};
    std::atomic<long> out_{0};
    std::atomic<bool> running_{true};
    std::thread reader_;
};

/// A value of /proc/<pid>/status in kibibytes ("VmRSS", "VmHWM").
long statusKiB(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(key + ":"))
            return std::atol(line.c_str() + key.size() + 1);
    return -1;
}

/// The size of the journal's files, the journal and the changes that continue it, in MiB: the program keeps
/// them in the Application Support folder of the Mac's user whose Trash is `trash`; 0 while there are none.
double journalMiB(const fs::path& trash)
{
    double bytes = 0;
    std::error_code error;
    for (fs::directory_iterator folder(trash.parent_path() / "Library/Application Support", error), end;
         !error && folder != end; folder.increment(error))
        for (const char* name : {"journal.json", "journal-changes.jsonl"}) {
            std::error_code sized;
            if (const auto size = fs::file_size(folder->path() / name, sized); !sized)
                bytes += double(size);
        }
    return bytes / (1024.0 * 1024.0);
}

/// Starts the process's peak resident memory again from what it holds now.
void resetPeak(pid_t pid) { std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5"; }

/// The display: exposes that ask the window for a frame every 20 ms, as a window uncovered asks, and
/// looks at what the window shows.
class Display {
public:
    Display(const std::string& name, xcb_window_t window) : name_(name), window_(window)
    {
        connection_ = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            fail("cannot reach the display " + name);
        const auto geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr);
        if (!geometry)
            fail("the window has no geometry");
        width_ = geometry->width;
        height_ = geometry->height;
        std::free(geometry);
        sender_ = std::thread([this] { send(); });
    }
    ~Display()
    {
        running_ = false;
        sender_.join();
        xcb_disconnect(connection_);
    }

    int width() const { return width_; }
    int height() const { return height_; }

    /// A strip of pixels one high, `y` from the window's top: what the window shows there.
    std::vector<uint8_t> strip(int y, int x, int width) const { return area(x, y, width, 1); }

    /// How many pixels of the area are of the accent's green, as links and Done are drawn: Put Back adds
    /// its word to the result card once it is offered.
    long green(int x, int y, int width, int height) const
    {
        const auto pixels = area(x, y, width, height);
        long count = 0;
        // Blue, green, red and a pad byte a pixel.
        for (std::size_t at = 0; at + 3 < pixels.size(); at += 4)
            if (pixels[at + 1] > pixels[at + 2] + 30 && pixels[at + 1] > pixels[at] + 30)
                ++count;
        return count;
    }

private:
    std::vector<uint8_t> area(int x, int y, int width, int height) const
    {
        xcb_connection_t* connection = xcb_connect(name_.c_str(), nullptr);
        std::vector<uint8_t> pixels;
        const auto reply = xcb_get_image_reply(connection,
                                               xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, int16_t(x),
                                                             int16_t(y), uint16_t(width), uint16_t(height), ~0U),
                                               nullptr);
        if (reply) {
            const uint8_t* data = xcb_get_image_data(reply);
            pixels.assign(data, data + xcb_get_image_data_length(reply));
            std::free(reply);
        }
        xcb_disconnect(connection);
        return pixels;
    }

    void send()
    {
        while (running_) {
            xcb_expose_event_t expose{};
            expose.response_type = XCB_EXPOSE;
            expose.window = window_;
            expose.width = uint16_t(width_);
            expose.height = uint16_t(height_);
            xcb_send_event(connection_, 0, window_, XCB_EVENT_MASK_EXPOSURE, reinterpret_cast<const char*>(&expose));
            xcb_flush(connection_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::atomic<bool> running_{true};
    std::thread sender_;
};

/// The frames the program drew, as its scene graph records them on its error output.
std::vector<double> framesOf(const fs::path& log)
{
    std::vector<double> frames;
    std::ifstream file(log);
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("frame rendered") == std::string::npos && line.find("Frame rendered") == std::string::npos &&
            line.find("Frame prepared") == std::string::npos)
            continue;
        double at = 0;
        if (std::sscanf(line.c_str(), " %lf", &at) == 1)
            frames.push_back(at);
    }
    return frames;
}

double longestGap(const std::vector<double>& frames, double from, double to)
{
    double longest = 0;
    double last = from;
    for (const double frame : frames) {
        if (frame < from)
            continue;
        if (frame > to)
            break;
        longest = std::max(longest, frame - last);
        last = frame;
    }
    return std::max(longest, to - last) * 1000;
}

struct Scene {
    std::string name;
    double longestFrameGap = 0;
    std::optional<double> stopToResult;
    /// The processor time the program took meanwhile, in ms.
    std::optional<double> stopProcessor;
    double seconds = 0;
    /// Processor seconds of the program from the scene's start to the reading after its rest.
    double processor = 0;
    /// Resident memory in MiB: the peak during the scene, and three seconds after the rest.
    double peak = 0;
    double after = 0;
    /// For the Stop in the preview: whether the press came before the first item moved.
    std::optional<bool> beforeTheMove;
    /// What the run added to the journal's file, in MiB; for a put back, what the run it put back added.
    double journalGrowth = 0;
    /// What the program held at rest right before the run, read as `after` is; for a put back, before the
    /// run it put back.
    double restBefore = 0;
};

class Program {
public:
    Program(const fs::path& home, const fs::path& mac, const std::string& program) : home_(home)
    {
        // A display of its own: Xvfb says its number once it listens.
        int fds[2];
        if (pipe(fds) != 0)
            fail("no pipe");
        // The caller's UNINSTALL_BENCH_DISPLAY, as the other program benchmarks take it, else the first free one.
        std::vector<std::string> server{"Xvfb"};
        if (const char* chosen = std::getenv("UNINSTALL_BENCH_DISPLAY"); chosen && *chosen)
            server.push_back(std::string(":") + chosen);
        for (std::string argument : std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                             "1280x900x24", "-nolisten", "tcp"})
            server.push_back(std::move(argument));
        server_ = start(server, {}, home / "xvfb.log", -1);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            fail("the virtual display gave no number");
        display_ = ":" + number;
        log_ = home / "program.log";
        const std::map<std::string, std::string> environment = {
            {"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / "config").string()},
            {"XDG_DATA_HOME", (home / "data").string()},
            {"XDG_CACHE_HOME", (home / "cache").string()},
            {"XDG_RUNTIME_DIR", (home / "runtime").string()},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home / "no-bus").string()},
            {"DISPLAY", display_},
            {"QT_QPA_PLATFORM", "xcb"},
            {"QT_LOGGING_RULES", "qt.scenegraph.time.renderloop=true"},
            {"QT_MESSAGE_PATTERN", "%{time boot} %{category} %{message}"},
        };
        for (const char* folder : {"config", "data", "cache", "runtime"})
            fs::create_directories(home / folder);
        fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        environment_ = environment;
        arguments_ = {program,        "--roots", mac.string(),        "--full-disk-access", "on",
                      "--appearance", "light",   "--uninstall-named", "Notesmith"};
        program_ = start(arguments_, environment, log_);
        const std::string found =
            output("DISPLAY=" + display_ + " timeout 120 xdotool search --sync --onlyvisible --pid " +
                   std::to_string(program_) + " 2>/dev/null | head -1");
        if (found.empty())
            fail("the program showed no window; it said:\n" + output("tail -20 " + quoted(log_.string())));
        window_ = std::stoul(found);
        screen_ = std::make_unique<Display>(display_, xcb_window_t(window_));
    }
    ~Program()
    {
        screen_.reset();
        stop(program_);
        stop(server_);
    }

    pid_t pid() const { return program_; }
    Display& screen() { return *screen_; }
    const fs::path& log() const { return log_; }

    void keys(const std::string& keys) const
    {
        run("DISPLAY=" + display_ + " xdotool windowfocus --sync " + std::to_string(window_) + " key " + keys +
            " >/dev/null 2>&1");
    }
    void click(int x, int y) const
    {
        run("DISPLAY=" + display_ + " xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) +
            " " + std::to_string(y) + " click 1 >/dev/null 2>&1");
    }
    /// Notesmith chosen again, by a second start that hands its request to the program.
    void choose() const
    {
        const pid_t second = start(arguments_, environment_, home_ / "second.log");
        waitpid(second, nullptr, 0);
    }
    void picture(const fs::path& file) const
    {
        run("DISPLAY=" + display_ + " import -window root " + quoted(file.string()) + " >/dev/null 2>&1");
    }

private:
    fs::path home_;
    fs::path log_;
    std::map<std::string, std::string> environment_;
    std::vector<std::string> arguments_;
    std::string display_;
    pid_t server_ = -1;
    pid_t program_ = -1;
    unsigned long window_ = 0;
    std::unique_ptr<Display> screen_;
};

/// The demo Mac with Notesmith grown by `count` preference files of its own.
fs::path layMac(const fs::path& home, int count, const std::string& demoMac)
{
    const fs::path mac = home / "Library/Caches/Tessary/uninstall-fixtures/move/Mac";
    fs::create_directories(mac.parent_path());
    if (run(quoted(demoMac) + " " + quoted(mac.string()) + " >/dev/null") != 0)
        fail("the demo Mac could not be laid");
    const fs::path preferences = mac / "Users";
    fs::path user;
    for (const auto& entry : fs::directory_iterator(preferences))
        if (fs::exists(entry.path() / "Library/Preferences"))
            user = entry.path();
    if (user.empty())
        fail("the demo Mac has no user with preferences");
    const fs::path folder = user / "Library/Preferences";
    for (int i = 0; i < count; ++i)
        std::ofstream(folder / ("com.example.notesmith.part" + std::to_string(i) + ".plist")) << "<plist/>";
    return mac;
}

fs::path trashOf(const fs::path& mac)
{
    for (const auto& entry : fs::directory_iterator(mac / "Users"))
        if (fs::exists(entry.path() / ".Trash"))
            return entry.path() / ".Trash";
    fail("the demo Mac has no Trash");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string program = std::getenv("PROGRAM") ? std::getenv("PROGRAM") : UNINSTALL_PROGRAM;
    const std::string demoMac =
        std::getenv("DEMO_MAC_PROGRAM") ? std::getenv("DEMO_MAC_PROGRAM") : UNINSTALL_DEMO_MAC_PROGRAM;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {1'000, 25'000, 50'000, 100'000};
    const char* pictures = std::getenv("PICTURES");

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("program: %s\nload average before: %s\n", program.c_str(), machineload::loadAverages().c_str());
    std::printf("%-8s %-17s %14s %-36s %9s %8s %8s %9s %11s %8s %8s %8s  %s\n", "items", "scene", "longest gap",
                "Stop->result (cpu)", "seconds", "cpu s", "peak MiB", "after MiB", "journal MiB", "rest MiB",
                "goal MiB", "goal/start", "load");
    for (const int count : counts) {
        const fs::path home = fs::temp_directory_path() / ("uninstall-move-bench-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path mac = layMac(home, count, demoMac);
        const fs::path trash = trashOf(mac);
        std::fprintf(stderr, "%d items: Mac laid, starting the program\n", count);
        // The program ends before its Mac goes.
        auto started = std::make_unique<Program>(home, mac, program);
        Program& shown = *started;
        std::fprintf(stderr, "%d items: window shown\n", count);
        if (!rests(shown.pid(), 2.0, 600))
            fail("the program never rested after its start");
        // What it holds at rest, read as after each scene: three seconds after it came to rest.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double atRest = double(statusKiB(shown.pid(), "VmRSS")) / 1024.0;
        Display& screen = shown.screen();
        const TrashWatch watch(trash);
        // A result screen shows Back at the left of the header, where the area's title stands otherwise.
        const auto header = [&] { return screen.strip(52, 90, 80); };
        // The bar's button at its right, where Stop stands while work runs.
        const auto foot = [&] { return screen.strip(screen.height() - 37, screen.width() - 120, 110); };
        // The middle of the result card, where Put Back joins Done once the run's sweep has ended.
        const auto card = [&] {
            return screen.green(screen.width() / 2 - 200, 150, 450, std::max(100, screen.height() - 300));
        };
        // The card as the result first drew it, once it stood still.
        long cardAtResult = 0;
        const auto until = [](const std::function<bool()>& done, double seconds, int pauseMs = 5) {
            const double limit = now() + seconds;
            while (now() < limit) {
                if (done())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            }
            return false;
        };
        // Read three seconds after the program came to rest: what it holds once the work has ended.
        const auto settle = [&](Scene& measured, const std::string& name, double from, long ticksFrom) {
            // Quiet for longer than a move's sweep waits before it starts, which would pass for rest, and than
            // a background job at a low priority may wait for a processor on a busy machine.
            if (!rests(shown.pid(), 6.0, 900))
                fail(name + ": the program never rested after its work");
            const double to = now();
            measured.longestFrameGap = longestGap(framesOf(shown.log()), from, to);
            measured.seconds = to - from;
            if (pictures)
                shown.picture(fs::path(pictures) / (name + "-" + std::to_string(count) + ".png"));
            std::this_thread::sleep_for(std::chrono::seconds(3));
            measured.processor = double(ticks(shown.pid()) - ticksFrom) / double(sysconf(_SC_CLK_TCK));
            measured.peak = double(statusKiB(shown.pid(), "VmHWM")) / 1024.0;
            measured.after = double(statusKiB(shown.pid(), "VmRSS")) / 1024.0;
        };

        enum class StopAt { never, once, inPreview, atHalf };
        // Measured by the full move, for the Stop in the preview.
        double previewSeconds = 0;
        std::vector<Scene> scenes;
        const auto scene = [&](const std::string& name, StopAt stopAt) {
            Scene measured;
            measured.name = name;
            // At rest before the run, read as after it: three seconds after the program came to rest.
            std::this_thread::sleep_for(std::chrono::seconds(3));
            measured.restBefore = double(statusKiB(shown.pid(), "VmRSS")) / 1024.0;
            resetPeak(shown.pid());
            const long ticksFrom = ticks(shown.pid());
            const auto before = header();
            const auto bar = foot();
            const long inBefore = watch.movedIn();
            const long added = watch.added();
            const double journalBefore = journalMiB(trash);
            const double from = now();
            shown.keys("ctrl+BackSpace");
            // The busy line with its Stop takes the button's place.
            if (!until([&] { return foot() != bar; }, 120))
                fail(name + ": the bar never showed the work");
            const double busy = now();
            if (stopAt == StopAt::never) {
                if (until([&] { return watch.movedIn() > inBefore; }, 600, 1))
                    previewSeconds = now() - busy;
            }
            double stopped = 0;
            long ticksAtStop = 0;
            if (stopAt != StopAt::never) {
                if (stopAt == StopAt::inPreview) {
                    std::this_thread::sleep_for(std::chrono::duration<double>(previewSeconds / 2));
                } else if (stopAt == StopAt::atHalf) {
                    until([&] { return watch.added() - added >= count / 2; }, 600, 1);
                }
                // Stop lies at the right of the bar at the foot of the window.
                stopped = now();
                ticksAtStop = ticks(shown.pid());
                shown.click(screen.width() - 46, screen.height() - 37);
            }
            // The result screen takes the bar's place.
            if (!until([&] { return header() != before; }, 900))
                fail(name + ": no result drawn");
            const double drawn = now();
            if (stopAt != StopAt::never) {
                measured.stopToResult = (drawn - stopped) * 1000;
                measured.stopProcessor = double(ticks(shown.pid()) - ticksAtStop) * 1000 / double(sysconf(_SC_CLK_TCK));
            }
            // The Stop came in the preview when nothing went to the Trash.
            if (stopAt == StopAt::inPreview)
                measured.beforeTheMove = watch.movedIn() == inBefore;
            long last = card();
            for (int still = 0; still < 3;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const long next = card();
                still = next == last ? still + 1 : 0;
                last = next;
            }
            cardAtResult = last;
            settle(measured, name, from, ticksFrom);
            measured.journalGrowth = journalMiB(trash) - journalBefore;
            return measured;
        };
        // The Put Back of the run shown: pressed once the result offers it, as a put back of a run whose
        // sweep still runs is refused by design.
        const auto putBack = [&](const std::string& name, const Scene& ofRun) {
            Scene measured;
            measured.name = name;
            measured.journalGrowth = ofRun.journalGrowth;
            measured.restBefore = ofRun.restBefore;
            const long left = watch.added();
            // Put Back adds a word of the accent's colour to the card.
            if (left > 0 && !until([&] { return card() > cardAtResult + 60; }, 900, 20))
                fail(name + ": the result never offered Put Back");
            resetPeak(shown.pid());
            const long ticksFrom = ticks(shown.pid());
            const long outBefore = watch.movedOut();
            const double from = now();
            if (left > 0) {
                shown.keys("ctrl+z");
                if (!until([&] { return watch.movedOut() - outBefore >= left; }, 900, 20))
                    fail(name + ": items stayed in the Trash");
            }
            settle(measured, name, from, ticksFrom);
            // Done leaves the result screen for the next scene.
            shown.keys("Return");
            rests(shown.pid(), 1.0, 60);
            return measured;
        };
        const auto back = [&](const std::string& name) {
            scenes.push_back(putBack(name, scenes.back()));
            // The app list reloads with Notesmith back: choose it again.
            shown.choose();
            rests(shown.pid(), 1.5, 600);
        };

        std::fprintf(stderr, "%d items: the program rests\n", count);
        scenes.push_back(scene("full", StopAt::never));
        scenes.push_back(putBack("put-back", scenes.back()));
        shown.choose();
        rests(shown.pid(), 1.5, 600);
        scenes.push_back(scene("stop-at-once", StopAt::once));
        back("put-back-once");
        scenes.push_back(scene("stop-in-preview", StopAt::inPreview));
        back("put-back-preview");
        scenes.push_back(scene("stop-at-half", StopAt::atHalf));
        back("put-back-half");
        for (const Scene& measured : scenes) {
            std::string stop = measured.stopToResult ? std::to_string(int(*measured.stopToResult)) + " ms (" +
                                                           std::to_string(int(*measured.stopProcessor)) + " ms)"
                                                     : "-";
            if (measured.beforeTheMove)
                stop += *measured.beforeTheMove ? " (before the move)" : " (moving already)";
            // Once a run has ended the program holds at most what it held at rest and half as much again as
            // the run added to the journal's file: at rest right before the run, and at rest once started.
            std::printf("%-8d %-17s %11.0f ms %-36s %9.1f %8.1f %8.0f %9.1f %11.1f %8.1f %8.1f %8.1f  %s\n", count,
                        measured.name.c_str(), measured.longestFrameGap, stop.c_str(), measured.seconds,
                        measured.processor, measured.peak, measured.after, measured.journalGrowth, measured.restBefore,
                        measured.restBefore + 1.5 * measured.journalGrowth, atRest + 1.5 * measured.journalGrowth,
                        machineload::loadAverages().c_str());
        }
        std::printf("%-8d at rest: %.1f MiB; preview of the full move: %.2f s\n", count, atRest, previewSeconds);
        std::fflush(stdout);
        started.reset();
        fs::remove_all(home);
    }
    return 0;
}
