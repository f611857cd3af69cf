#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

/// A program started by a test as its own child: by its full path, with these arguments and no
/// shell, its standard output collected. Killed with SIGKILL if it still runs when the value goes.
class ChildRun {
public:
    /// Starts the program; `running()` is false when it could not start.
    ChildRun(const std::string& program, const std::vector<std::string>& arguments);
    ~ChildRun();
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }
    /// Waits up to `seconds` for the end; its exit status, or nothing when it still runs or was killed
    /// by a signal (then `signal()` says which).
    std::optional<int> wait(double seconds);
    /// Ends it with SIGKILL and collects it.
    void kill();
    std::optional<int> signal() const { return signal_; }
    /// What it wrote to standard output so far.
    const std::string& output();
    /// All it wrote to standard output, once every process that holds it open has closed it (a program
    /// it started and left running too), or `seconds` have passed.
    const std::string& outputToEnd(double seconds);

private:
    /// Reads what is waiting; false once every writer has closed the output.
    bool read();

    pid_t pid_ = -1;
    int output_ = -1;
    std::string collected_;
    std::optional<int> status_;
    std::optional<int> signal_;
};

/// Runs the program to its end (at most 30 s) and gives its exit status and output; status -1 when
/// it did not end by itself.
std::pair<int, std::string> runToEnd(const std::string& program, const std::vector<std::string>& arguments);

} // namespace testsupport
