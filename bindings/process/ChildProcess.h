#pragma once

#include "platform/base/Bytes.h"
#include "platform/base/Error.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// One system tool run as a child process: started with `posix_spawn` from an exact executable path
/// and an argument list, never through a shell, so no argument can change what runs. Each standard
/// stream is inherited, the null device or a pipe to this side; standard error may also share the
/// output pipe. The pipes are drained together, so a child that writes a lot to one of them never
/// stalls on the other.
///
/// A value owns its pipes and its child: when it goes, the pipes close and a child not yet waited
/// for is waited for, so none is left behind unreaped. One thread uses a value at a time.
class ChildProcess {
public:
    /// Where one standard stream of the child goes.
    enum class Stream : std::uint8_t {
        inherit,
        null,
        pipe,
        /// Standard error only: the same pipe as standard output, in the order the child writes.
        toOutput,
    };

    struct Launch {
        /// An absolute path; no search of PATH is made.
        std::string executable{};
        /// The arguments after the program's name, passed unchanged.
        std::vector<std::string> arguments{};
        /// Variables put over the inherited environment; a name given here replaces the inherited one.
        std::map<std::string, std::string> environment{};
        Stream input = Stream::inherit;
        Stream output = Stream::inherit;
        Stream error = Stream::inherit;
        /// The child leads a process group of its own, so that it can be ended together with
        /// whatever it starts (`signalGroup`).
        bool newGroup = false;
    };

    /// Why a child could not be started.
    struct StartError {
        int code = 0;
        /// The system's text for the code.
        std::string description{};
        friend bool operator==(const StartError&, const StartError&) = default;
    };

    /// How a child ended: by exiting with a code, or by a signal.
    struct Exit {
        int code = 0;
        /// The signal that ended the child; 0 when it exited.
        int signal = 0;
        /// One number as the Mac's process object reports it: the exit code, or the signal's number.
        int status() const { return signal != 0 ? signal : code; }
        friend bool operator==(const Exit&, const Exit&) = default;
    };

    /// What the piped streams carried.
    struct Output {
        platform::Bytes output{};
        platform::Bytes error{};
    };

    /// A run from start to end: what it wrote and how it ended.
    struct Finished {
        Exit exit{};
        platform::Bytes output{};
        platform::Bytes error{};
    };

    using Clock = std::chrono::steady_clock;

    /// Starts the child; a missing or unrunnable executable is a start error, not a child.
    static platform::Result<ChildProcess, StartError> start(const Launch& launch);
    /// Starts the child, closes its input, reads its piped streams to the end, then waits for it.
    static platform::Result<Finished, StartError> run(const Launch& launch);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    int pid() const { return pid_; }

    /// Writes all the bytes to the child's input pipe; false when there is no input pipe or the
    /// child closed its end. Never raises SIGPIPE in this process.
    bool write(const platform::Bytes& bytes);
    /// Closes the input pipe, so the child reads the end of its input.
    void closeInput();

    /// Hands the reading end of the output pipe to the caller, who reads and closes it from then on;
    /// -1 when the output is not piped or was handed on already.
    int releaseOutput();

    /// Reads every piped stream until each reaches its end, appending to `into`; with a deadline,
    /// stops there. True when every stream reached its end (at once when none is piped).
    bool read(Output& into, std::optional<Clock::time_point> until = std::nullopt);

    /// Waits for the child to end; once it has ended, answers the same again.
    Exit wait();
    /// How the child ended, without waiting; nothing while it runs.
    std::optional<Exit> ended();
    /// Waits for the child to end until the deadline; nothing when it still runs then.
    std::optional<Exit> wait(Clock::time_point until);
    /// How the child ended, without waiting and without taking its exit: an ended child keeps its
    /// pid, and its group stays its own, until `wait` or `ended` takes it.
    std::optional<Exit> endedKeepingPid() const;

    /// Sends a signal to the child while it is not yet waited for; false once it is, or on failure.
    bool signal(int number);
    /// Sends a signal to every process of the child's group (`Launch::newGroup`) while the child is
    /// not yet waited for; false once it is, or on failure.
    bool signalGroup(int number);

private:
    ChildProcess() = default;
    void release();

    int pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int error_ = -1;
    std::optional<Exit> exit_;
};

} // namespace uninstall
