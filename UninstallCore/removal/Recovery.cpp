#include "UninstallCore/removal/Recovery.h"

#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Sweep.h"
#include "platform/log/Log.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace uninstall::Recovery {

namespace {

/// The values of a list, looked up by their hash: a run may hold hundreds of thousands of entries, all
/// of which its log may hold again.
template <typename T>
class HeldValues {
public:
    explicit HeldValues(const std::vector<T>& values) : values_(values.size())
    {
        for (const T& value : values)
            values_.insert(&value);
    }
    bool contains(const T& value) const { return values_.contains(&value); }

private:
    struct Hash {
        std::size_t operator()(const T* value) const { return std::hash<T>{}(*value); }
    };
    struct Equal {
        bool operator()(const T* a, const T* b) const { return *a == *b; }
    };
    std::unordered_set<const T*, Hash, Equal> values_;
};

/// What of the rebuilt run the held run does not hold yet, as a run to merge: the rebuilt run without
/// what the held one holds, which goes without a copy of the whole run being made.
JournalRun missingFrom(const JournalRun& held, JournalRun rebuilt)
{
    const HeldValues<JournalEntry> entries(held.entries);
    std::erase_if(rebuilt.entries, [&](const JournalEntry& entry) { return entries.contains(entry); });
    const HeldValues<Skip> skips(held.skipped);
    std::erase_if(rebuilt.skipped, [&](const Skip& skip) { return skips.contains(skip); });
    return rebuilt;
}

/// Keeps a log that could not be read in full where no start reads it again, and says so: it may be the
/// only record of what its run moved.
void setAside(const MoveLog::Record& record, const std::string& subsystem, Outcome& outcome)
{
    const std::string name = record.file.filename().string();
    std::string what = record.header ? std::to_string(record.unread) + " of its lines could not be read"
                                     : std::string("its first line is no header, so no run could be rebuilt from it");
    what += "; the items it names stay where they are";
    const platform::Logger log(subsystem, "store");
    auto moved = MoveLog::setAside(record.file);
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
                const std::vector<MoveLog::Record>& records)
{
    Outcome outcome;
    std::vector<std::filesystem::path> settled;
    std::vector<const MoveLog::Record*> damaged;
    for (const MoveLog::Record& record : records) {
        if (record.unread > 0)
            damaged.push_back(&record);
        else
            settled.push_back(record.file);
        if (!record.header)
            continue;
        JournalRun rebuilt = record.rebuilt(fs);
        if (rebuilt.entries.empty() && rebuilt.skipped.empty())
            continue;
        const auto& target = record.header->target;
        JournalRun* held = journal.run(target ? *target : rebuilt.id);
        if (!held && target)
            held = journal.run(rebuilt.id);
        if (held) {
            const JournalRun missing = missingFrom(*held, std::move(rebuilt));
            if (missing.entries.empty() && missing.skipped.empty())
                continue;
            Sweep::merge(missing, *held);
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
    for (const MoveLog::Record* record : damaged)
        setAside(*record, file.subsystem(), outcome);
    return outcome;
}

} // namespace uninstall::Recovery
