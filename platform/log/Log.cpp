/*
 * Turns each message into a dated entry, keeps it in a bounded in-memory queue, and hands it to
 * the current sink, or writes it to standard error when none is set. A single mutex guards the
 * sink and the queue together.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform {

namespace {

std::mutex sinkLock;
log::Sink currentSink;
std::deque<LogEntry> kept;

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return "debug";
    case LogLevel::info:
        return "info";
    case LogLevel::notice:
        return "notice";
    case LogLevel::error:
        return "error";
    case LogLevel::fault:
        return "fault";
    }
    return "notice";
}

} // namespace

Logger::Logger(std::string subsystem, std::string category)
    : subsystem_(std::move(subsystem)), category_(std::move(category))
{
}

void Logger::log(LogLevel level, std::string_view message) const
{
    // The time is taken before the lock, so entries from two threads can be kept in a slightly
    // different order than their dates.
    const LogEntry entry{Date::now(), subsystem_, category_, level, std::string(message)};
    log::Sink sink;
    {
        std::lock_guard guard(sinkLock);
        // The sink is copied under the lock but called after its release: the mutex is not
        // recursive, so a sink that logs would otherwise deadlock.
        sink = currentSink;
        kept.push_back(entry);
        // Each call adds one entry, so dropping one restores the limit.
        if (kept.size() > log::recentLimit)
            kept.pop_front();
    }
    if (sink) {
        sink(entry);
        return;
    }
    const std::string text = log::line(entry) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
}

namespace log {

Sink setSink(Sink sink)
{
    std::lock_guard guard(sinkLock);
    // The swap leaves the previous sink in the parameter, ready to return.
    std::swap(sink, currentSink);
    return sink;
}

std::vector<LogEntry> recent()
{
    std::lock_guard guard(sinkLock);
    return {kept.begin(), kept.end()};
}

void visitRecent(const std::function<void(const LogEntry&)>& visitor)
{
    std::lock_guard guard(sinkLock);
    for (const LogEntry& entry : kept)
        visitor(entry);
}

std::string line(const LogEntry& entry)
{
    std::string text = Date{entry.date}.iso8601().value_or("(no date)");
    text.append(" ").append(entry.subsystem).append(" [").append(entry.category).append("] ");
    text.append(levelName(entry.level)).append(": ").append(entry.message);
    return text;
}

} // namespace log

} // namespace platform
