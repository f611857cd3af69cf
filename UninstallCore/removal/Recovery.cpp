#include "UninstallCore/removal/Recovery.h"

#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Sweep.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace uninstall::Recovery {

namespace {

/// A log that could not be read in full.
struct Damaged {
    std::filesystem::path file;
    bool headed = false;
    std::size_t unread = 0;
};

/// A log left, with its header when its first line is one.
struct Left {
    std::filesystem::path file;
    std::optional<MoveLog::Header> header;
};

/// The logs that can be opened, by the time their runs began (logs without a header first), then by name;
/// but a sweep's log goes after the log of the removal it belongs to, whatever the clock said when each
/// began, so that the sweep's items join that removal's run.
std::vector<Left> inOrder(const std::vector<std::filesystem::path>& logs)
{
    std::vector<Left> left;
    for (const auto& log : logs)
        if (auto reader = MoveLog::Reader::open(log))
            left.push_back({log, reader->header()});
    // When the removal of each run began; the latest, should two logs name the same run.
    std::map<platform::UUID, platform::Date> began;
    for (const Left& log : left)
        if (log.header && !log.header->target) {
            const auto [at, added] = began.emplace(log.header->run, log.header->started);
            if (!added)
                at->second = std::max(at->second, log.header->started);
        }
    struct Key {
        /// When it began, or when the removal it sweeps after began when that is later.
        platform::Date after;
        /// A sweep after the removal of its own log.
        bool sweeps = false;
        platform::Date started;
    };
    const auto keyOf = [&](const Left& log) {
        if (!log.header)
            return Key{platform::Date::distantPast(), false, platform::Date::distantPast()};
        Key key{log.header->started, false, log.header->started};
        if (log.header->target)
            if (const auto removal = began.find(*log.header->target); removal != began.end()) {
                key.after = std::max(key.after, removal->second);
                key.sweeps = true;
            }
        return key;
    };
    std::sort(left.begin(), left.end(), [&](const Left& a, const Left& b) {
        const Key ka = keyOf(a), kb = keyOf(b);
        if (ka.after != kb.after)
            return ka.after < kb.after;
        if (ka.sweeps != kb.sweeps)
            return kb.sweeps;
        if (ka.started != kb.started)
            return ka.started < kb.started;
        return a.file < b.file;
    });
    return left;
}

/// The run of the journal that a log's run goes into: for a sweep, the run of its removal while the
/// journal holds it, else the run of its own that an earlier recovery made of it when its removal was
/// gone; for any other log, its own. A run under an id that a sweep's log of this start names as its own
/// is no sweep's removal: a recovery may make it of that log, and a start that recovers the same logs
/// again would find it where the first found none. So each log goes where it went at every start.
JournalRun* heldFor(Journal& journal, const MoveLog::Header& header, const std::set<platform::UUID>& sweeps)
{
    if (header.target && !sweeps.contains(*header.target))
        if (JournalRun* removal = journal.run(*header.target))
            return removal;
    return journal.run(header.run);
}

/// Keeps a log that could not be read in full where no start reads it again, and says so: it may be the
/// only record of what its run moved.
void setAside(const Damaged& damaged, const std::string& subsystem, Outcome& outcome)
{
    const std::string name = damaged.file.filename().string();
    std::string what = damaged.headed ? std::to_string(damaged.unread) + " of its lines could not be read"
                                      : std::string("its first line is no header, so no run could be rebuilt from it");
    what += "; the items it names stay where they are";
    const platform::Logger log(subsystem, "store");
    auto moved = MoveLog::setAside(damaged.file);
    if (!moved) {
        log.error("The move log " + name + " could not be read in full (" + what +
                  ") and stays in place: " + moved.error().localizedDescription());
        return;
    }
    log.error("The move log " + name + " could not be read in full (" + what + "); it is kept as " +
              moved.value().filename().string());
    outcome.setAside.push_back(std::move(moved).value());
}

} // namespace

Outcome recover(const JournalFile& file, Journal& journal, const FileSystem& fs)
{
    return recover(file, journal, fs, MoveLog::pending(file.folder()));
}

Outcome recover(const JournalFile& file, Journal& journal, const FileSystem& fs,
                const std::vector<std::filesystem::path>& logs)
{
    Outcome outcome;
    std::vector<std::filesystem::path> settled;
    std::vector<Damaged> damaged;
    const std::vector<Left> left = inOrder(logs);
    std::set<platform::UUID> sweeps;
    for (const Left& log : left)
        if (log.header && log.header->target)
            sweeps.insert(log.header->run);
    for (const Left& log : left) {
        auto reader = MoveLog::Reader::open(log.file);
        if (!reader)
            continue;
        const auto header = reader->header();
        JournalRun* held = header ? heldFor(journal, *header, sweeps) : nullptr;
        // What the held run lacks, as a run to merge; the whole run where none is held; nothing of a log
        // without a header.
        JournalRun rebuilt;
        if (header) {
            MoveLog::Rebuilding rebuilding(*header, held);
            while (auto line = reader->next())
                rebuilding.take(std::move(*line));
            rebuilt = std::move(rebuilding).finish(fs);
        }
        if (reader->failed())
            continue;
        if (reader->unread() > 0)
            damaged.push_back({.file = log.file, .headed = header.has_value(), .unread = reader->unread()});
        else
            settled.push_back(log.file);
        if (rebuilt.entries.empty() && rebuilt.skipped.empty())
            continue;
        if (held) {
            Sweep::merge(rebuilt, *held);
            outcome.runs.push_back(held->id);
        } else {
            // A sweep whose run is gone from the journal keeps its items as a run of its own.
            outcome.runs.push_back(rebuilt.id);
            journal.add(std::move(rebuilt));
        }
    }
    if (settled.empty() && damaged.empty())
        return outcome;
    if (!outcome.runs.empty()) {
        if (auto saved = file.save(journal); !saved) {
            outcome.saveError = saved.error();
            return outcome;
        }
    }
    for (const auto& log : settled)
        MoveLog::remove(log);
    for (const Damaged& log : damaged)
        setAside(log, file.subsystem(), outcome);
    return outcome;
}

} // namespace uninstall::Recovery
