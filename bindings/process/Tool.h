#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace uninstall {

/// Runs one command-line tool as a child process with a time limit, collects what it writes to
/// standard output and standard error as one text, and lets another thread stop it. The tools of an
/// update install (unpacking, the assessment, Homebrew) run through it.
///
/// The child starts without a shell, with the null device as input and one pipe for both output
/// streams, which a reader thread drains as the bytes arrive, so a tool that writes a lot never
/// stalls. It leads a process group of its own, and every signal of a time-out or a stop goes to
/// that group, so what the tool started ends with it. Every child is reaped before `run` returns.
class Tool {
public:
    /// How a run ended: the status as the Mac's process object reports it (the exit code, or the
    /// number of the signal that ended it) and the output, decoded as UTF-8 with every invalid
    /// sequence replaced.
    struct [[nodiscard]] Result {
        std::int32_t status = 0;
        std::string output;
        friend bool operator==(const Result&, const Result&) = default;
    };

    /// The handle through which another thread stops a run. Make a fresh one for each run that may
    /// be stopped; a stop asked before the tool starts ends it right after it starts.
    class Running {
    public:
        /// Asks the run to end: SIGTERM to the tool's group. The run then ends as the tool does and
        /// answers its status and output.
        void stop();
        bool stopped() const;
        /// The tool's pid once it started; it stays when the run ends.
        std::optional<int> pid() const;

    private:
        friend class Tool;
        mutable std::mutex lock_;
        std::optional<int> pid_;
        bool stopped_ = false;
        /// Set under the lock when the tool's exit is taken: from then on its pid is no longer its
        /// own, and nothing may be sent to it.
        bool reaped_ = false;
    };

    /// What a run takes besides the tool, its arguments and its time limit, each part optional.
    struct Options {
        /// Put over this process's environment.
        std::map<std::string, std::string> environment{};
        /// The handle through which another thread stops the run.
        Running* running = nullptr;
        /// The caller's own cancellation: a stop requested through it, before or during the run,
        /// stops the tool as `Running::stop` does.
        std::stop_token stop{};
    };

    /// Runs the tool and waits for it, at most `limit` seconds. A tool still running then gets
    /// SIGTERM, 2 seconds of grace and SIGKILL, and the answer is nothing, as it is when the tool
    /// cannot start.
    [[nodiscard]] static std::optional<Result>
    run(const std::string& executable, const std::vector<std::string>& arguments, double limit, const Options& options);

    /// The grace between SIGTERM and SIGKILL after a time-out.
    static constexpr double grace = 2.0;
};

} // namespace uninstall
