#pragma once

// The program's log, in the shape of the Mac's unified log: every entry carries the subsystem (the
// program's bundle identifier) and a category. Entries go to standard error, one line each, unless a
// sink has been set in their place (a test); the newest entries of the run are kept besides, for the
// support report.

#include "platform/time/Date.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { debug, info, notice, error, fault };

struct LogEntry {
    Date date;
    std::string subsystem;
    std::string category;
    LogLevel level = LogLevel::notice;
    std::string message;

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

/// Writes entries under one subsystem and category. Cheap to make; safe from any thread.
class Logger {
public:
    Logger(std::string subsystem, std::string category);

    void log(LogLevel level, std::string_view message) const;
    void notice(std::string_view message) const { log(LogLevel::notice, message); }
    void error(std::string_view message) const { log(LogLevel::error, message); }

private:
    std::string subsystem_;
    std::string category_;
};

namespace log {

using Sink = std::function<void(const LogEntry&)>;

/// Sends every later entry to the sink (standard error again when it is empty); the previous sink.
Sink setSink(Sink sink);

/// How many entries of the run `recent` keeps: the newest.
inline constexpr std::size_t recentLimit = 1000;

/// The newest entries of this run, oldest first, whatever sink they went to.
std::vector<LogEntry> recent();

/// Hands each of `recent`'s entries to the visitor in the same order, without copying them. The
/// visitor runs while the log is held: it must not log, and other threads' entries wait for it.
void visitRecent(const std::function<void(const LogEntry&)>& visitor);

/// The line an entry is written as: "<ISO 8601 time> <subsystem> [<category>] <level>: <message>".
std::string line(const LogEntry& entry);

} // namespace log

} // namespace platform
