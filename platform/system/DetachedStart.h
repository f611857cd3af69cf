#pragma once

#include "platform/base/Error.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::process {

/// Where a program started on its own writes its standard output and error.
enum class DetachedOutput : std::uint8_t {
    /// This process's own, so that what it says shows where this process's output shows.
    shared,
    /// /dev/null: it holds no file of this process at all, as an app the system opens.
    discarded,
};

/// Starts a program to run on its own, as a desktop starts what the user opens: by its full path, with
/// these arguments and no shell, in a session of its own, reading nothing (standard input is
/// /dev/null) and holding none of this process's files but, when shared, standard output and error.
/// Returns once it runs; it is never waited for, and never left as a zombie: a thread of this process
/// collects its end. The error when it cannot start (no such program, not executable): then nothing ran.
Result<void> startDetached(const std::string& program, const std::vector<std::string>& arguments,
                           DetachedOutput output = DetachedOutput::shared);

/// A program started as `startDetached` starts it, which the starter may end again. It outlives the
/// starter as any detached program does; until it ends, its process id stays its own, so `end` never
/// signals another process. Safe from any thread.
class DetachedRun {
public:
    /// Starts the program; the error when it cannot start.
    static Result<std::shared_ptr<DetachedRun>> start(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      DetachedOutput output = DetachedOutput::shared);

    /// Whether it still runs.
    bool running() const;
    /// Asks it to end (SIGTERM) while it runs; nothing once it has ended.
    void end();

    struct State;
    explicit DetachedRun(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

/// Whether `name` is an executable file, found in one of the folders of `searchPath` (a PATH value) when
/// it holds no "/": its full path, or nothing.
std::optional<std::string> findExecutable(const std::string& name, const std::string& searchPath);

} // namespace platform::process
