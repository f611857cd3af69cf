#include "TessaryUI/MacCalls/Opener.h"

#include "TessaryUI/MacCalls/CallsLog.h"
#include "TessaryUI/MacCalls/Desk.h"
#include "platform/resources/MainBundle.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace tessary::ui {

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The program of an application bundle: its information file's "CFBundleExecutable" in Contents/MacOS.
std::optional<std::string> bundleProgram(const fs::path& bundle)
{
    const auto name = platform::bundleProgramName((bundle / "Contents/Info.plist").string());
    if (!name)
        return std::nullopt;
    return (bundle / "Contents/MacOS" / *name).string();
}

// The processes that run the program, as its links resolve: the system tells each program's path
// resolved. A helper or login item that runs from elsewhere in the same bundle is another program.
std::vector<int> runningAs(const fs::path& program)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(program, error);
    if (error)
        return {};
    std::vector<int> pids;
    for (const auto& running : platform::process::runningPrograms())
        if (running.path == resolved.string())
            pids.push_back(running.pid);
    return pids;
}

// The thread that opens what the application hands it, one job after another. It is never ended: it
// may still be starting a program while the process exits.
class OpenThread {
public:
    static OpenThread& shared()
    {
        static OpenThread* const thread = new OpenThread;
        return *thread;
    }

    void post(std::function<void()> job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
    }

private:
    OpenThread()
    {
        std::thread([this] { run(); }).detach();
    }

    [[noreturn]] void run()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !jobs_.empty(); });
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
};

} // namespace

Opener::Opener(std::optional<std::string> program) : program_(std::move(program)) {}

Opener Opener::fromPath()
{
    const auto path = platform::process::environment("PATH");
    return Opener(platform::process::findExecutable("xdg-open", path.value_or("")));
}

bool Opener::open(const platform::URL& url) const
{
    const auto log = callsLog();
    if (url.scheme().empty()) {
        log.error("not opened: \"" + url.string() + "\" is no absolute URL");
        return false;
    }
    if (auto path = url.filePath()) {
        while (path->size() > 1 && path->back() == '/')
            path->pop_back();
        std::error_code error;
        if (endsWith(*path, ".app") && fs::is_directory(*path, error)) {
            const auto program = bundleProgram(*path);
            if (!program) {
                log.error("not opened: " + *path + " names no program of its own");
                return false;
            }
            // An app that runs is brought up, as the Mac brings it up, never started a second time.
            if (const auto running = runningAs(*program); !running.empty()) {
                const auto desk = Desk::installed();
                if (!desk || !desk->bringUp(running))
                    log.notice("not brought up: " + *path + " runs with no window to bring up");
                return true;
            }
            if (auto started = platform::process::startDetached(*program, {}); !started) {
                log.error("not opened: " + started.error().localizedDescription());
                return false;
            }
            return true;
        }
    }
    if (!program_) {
        log.error("not opened: no opener (xdg-open) for " + url.string());
        return false;
    }
    if (auto started = platform::process::startDetached(*program_, {url.string()}); !started) {
        log.error("not opened: " + started.error().localizedDescription());
        return false;
    }
    return true;
}

void Opener::openSoon(const platform::URL& url) const
{
    OpenThread::shared().post([opener = *this, url] { (void)opener.open(url); });
}

} // namespace tessary::ui
