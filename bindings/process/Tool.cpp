#include "bindings/process/Tool.h"

#include "bindings/process/ChildProcess.h"
#include "platform/base/Bytes.h"
#include "platform/text/Unicode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>

namespace uninstall {

namespace {

using Clock = ChildProcess::Clock;

/// What the tool wrote so far, appended by the reader thread and read once the run is over.
class OutputBox {
public:
    void append(const std::uint8_t* bytes, std::size_t count)
    {
        const std::lock_guard guard(lock_);
        data_.insert(data_.end(), bytes, bytes + count);
    }
    std::string text()
    {
        const std::lock_guard guard(lock_);
        return platform::unicode::repaired(std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size()));
    }

private:
    std::mutex lock_;
    platform::Bytes data_;
};

/// Drains the output pipe on a thread of its own as the bytes arrive. Told to finish, it takes what
/// is in the pipe already and stops, even while something the tool started still holds the pipe open.
class Reader {
public:
    Reader(int pipe, OutputBox& box) : pipe_(pipe), box_(box)
    {
        if (::pipe2(wake_, O_CLOEXEC) != 0)
            wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { loop(); });
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader()
    {
        finish();
        for (int fd : {pipe_, wake_[0], wake_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    void finish()
    {
        if (!thread_.joinable())
            return;
        if (wake_[1] >= 0) {
            const char byte = 1;
            while (::write(wake_[1], &byte, 1) < 0 && errno == EINTR) {
            }
        }
        thread_.join();
    }

private:
    /// One read; false at the pipe's end or on an error.
    bool readOnce()
    {
        std::uint8_t buffer[64 * 1024];
        const ssize_t count = ::read(pipe_, buffer, sizeof buffer);
        if (count > 0) {
            box_.append(buffer, std::size_t(count));
            return true;
        }
        return count < 0 && errno == EINTR;
    }

    void loop()
    {
        if (pipe_ < 0)
            return;
        pollfd fds[2] = {{pipe_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        const nfds_t count = wake_[0] >= 0 ? 2 : 1;
        while (true) {
            const int ready = ::poll(fds, count, -1);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return;
            if (fds[0].revents != 0) {
                if (!readOnce())
                    return;
                continue;
            }
            if (count == 2 && fds[1].revents != 0)
                break;
        }
        // Told to finish: what the tool wrote is in the pipe already. A writer that outlived it and
        // keeps writing gets a bounded share.
        for (int reads = 0; reads < 256; ++reads) {
            pollfd data{pipe_, POLLIN, 0};
            if (::poll(&data, 1, 0) <= 0 || !readOnce())
                return;
        }
    }

    int pipe_;
    int wake_[2] = {-1, -1};
    OutputBox& box_;
    std::thread thread_;
};

/// Waits, without taking the exit, until the child ended or the deadline passed. Short naps that
/// grow: a tool that ends at once is seen at once, a long one costs few wakings.
std::optional<ChildProcess::Exit> endedBy(const ChildProcess& child, Clock::time_point until)
{
    auto nap = std::chrono::microseconds(100);
    while (true) {
        if (auto exit = child.endedKeepingPid())
            return exit;
        const auto now = Clock::now();
        if (now >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::min<Clock::duration>(nap, until - now));
        nap = std::min(nap * 2, std::chrono::microseconds(10'000));
    }
}

Clock::time_point deadlineAfter(double seconds)
{
    const auto now = Clock::now();
    if (!(seconds > 0))
        return now;
    // A limit beyond a few years is no limit; the clamp keeps the sum from overflowing.
    const double bounded = std::min(seconds, 1e8);
    return now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bounded));
}

} // namespace

void Tool::Running::stop()
{
    const std::lock_guard guard(lock_);
    stopped_ = true;
    // Under the lock: the run takes the tool's exit under the same lock, so the pid is still the
    // tool's own here.
    if (pid_ && !reaped_)
        ::kill(-*pid_, SIGTERM);
}

bool Tool::Running::stopped() const
{
    const std::lock_guard guard(lock_);
    return stopped_;
}

std::optional<int> Tool::Running::pid() const
{
    const std::lock_guard guard(lock_);
    return pid_;
}

std::optional<Tool::Result> Tool::run(const std::string& executable, const std::vector<std::string>& arguments,
                                      double limit, const Options& options)
{
    Running own;
    Running* running = options.running ? options.running : &own;
    const std::stop_callback onStop(options.stop, [running] { running->stop(); });
    auto started = ChildProcess::start({.executable = executable,
                                        .arguments = arguments,
                                        .environment = options.environment,
                                        .input = ChildProcess::Stream::null,
                                        .output = ChildProcess::Stream::pipe,
                                        .error = ChildProcess::Stream::toOutput,
                                        .newGroup = true});
    if (!started)
        return std::nullopt;
    ChildProcess child = std::move(started).value();
    const auto deadline = deadlineAfter(limit);
    OutputBox box;
    Reader reader(child.releaseOutput(), box);

    bool stopNow = false;
    {
        const std::lock_guard guard(running->lock_);
        running->pid_ = child.pid();
        running->reaped_ = false;
        stopNow = running->stopped_;
    }
    if (stopNow)
        child.signalGroup(SIGTERM);

    const auto reap = [&] {
        const std::lock_guard guard(running->lock_);
        const auto exit = child.wait();
        running->reaped_ = true;
        return exit;
    };

    if (endedBy(child, deadline)) {
        reader.finish();
        const auto exit = reap();
        return Result{exit.status(), box.text()};
    }
    child.signalGroup(SIGTERM);
    (void)endedBy(child, deadlineAfter(grace));
    // Whether the tool ended in its grace or not: nothing it started outlives a time-out.
    child.signalGroup(SIGKILL);
    reader.finish();
    (void)reap();
    return std::nullopt;
}

} // namespace uninstall
