#include "UninstallCore/removal/Recovery.h"

#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Sweep.h"

#include <algorithm>

namespace uninstall::Recovery {

namespace {

/// What of the rebuilt run the held run does not hold yet, as a run to merge.
JournalRun missingFrom(const JournalRun& held, const JournalRun& rebuilt)
{
    JournalRun missing = rebuilt;
    missing.entries.clear();
    missing.skipped.clear();
    for (const auto& entry : rebuilt.entries)
        if (std::find(held.entries.begin(), held.entries.end(), entry) == held.entries.end())
            missing.entries.push_back(entry);
    for (const auto& skip : rebuilt.skipped)
        if (std::find(held.skipped.begin(), held.skipped.end(), skip) == held.skipped.end())
            missing.skipped.push_back(skip);
    return missing;
}

} // namespace

Outcome recover(const JournalFile& file, Journal& journal, const FileSystem& fs)
{
    Outcome outcome;
    std::vector<std::filesystem::path> settled;
    for (const MoveLog::Record& record : MoveLog::pending(file.folder())) {
        settled.push_back(record.file);
        if (!record.header)
            continue;
        const JournalRun rebuilt = record.rebuilt(fs);
        if (rebuilt.entries.empty() && rebuilt.skipped.empty())
            continue;
        const auto& target = record.header->target;
        JournalRun* held = journal.run(target ? *target : rebuilt.id);
        if (!held && target)
            held = journal.run(rebuilt.id);
        if (held) {
            const JournalRun missing = missingFrom(*held, rebuilt);
            if (missing.entries.empty() && missing.skipped.empty())
                continue;
            Sweep::merge(missing, *held);
            outcome.runs.push_back(held->id);
        } else {
            // A sweep whose run is gone from the journal keeps its items as a run of its own.
            journal.add(rebuilt);
            outcome.runs.push_back(rebuilt.id);
        }
    }
    if (settled.empty())
        return outcome;
    if (!outcome.runs.empty()) {
        if (auto saved = file.save(journal); !saved) {
            outcome.saveError = saved.error();
            return outcome;
        }
    }
    for (const auto& log : settled)
        MoveLog::remove(log);
    return outcome;
}

} // namespace uninstall::Recovery
