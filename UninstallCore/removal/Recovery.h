#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/journal/MoveLog.h"
#include "platform/base/Error.h"
#include "platform/base/UUID.h"

#include <filesystem>
#include <optional>
#include <vector>

/// At a start, the removals that the program's end cut short: each move log left beside
/// `journal.json` becomes its run again and goes into the journal, so that no move is lost.
namespace uninstall::Recovery {

struct Outcome {
    /// The runs that were added or changed, in the order of their logs.
    std::vector<platform::UUID> runs;
    /// Why the journal could not be saved; the logs then stay for the next start.
    std::optional<platform::FileError> saveError;
    /// Where the logs that could not be read in full now lie, set aside beside the journal.
    std::vector<std::filesystem::path> setAside;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

/// Rebuilds the run of every move log in the journal file's folder, oldest first (a sweep's log after
/// the log of its removal, whatever the clock said), with `fs` telling where the items of moves cut
/// short lie (`MoveLog::Record::rebuilt`), and brings it into `journal`: a sweep's run is merged into the
/// run it belongs to (`Sweep::merge`), or kept as a run of its own when that run is gone from the
/// journal; a run already in the journal gains the entries and skips it lacks, any other is added. What
/// the journal holds already is never added twice, so a start that recovers the same logs again, after
/// one killed between its save and the logs' deletion, adds nothing. Each log is read line by line (`MoveLog::Reader`),
/// and what the journal holds already is passed over as it is read, so that recovering a log holds what the journal
/// must gain of it, not the log. A log is deleted only once the journal holding its run is saved; a log that holds no
/// move is deleted at once. A log that could not be read in full (a torn or garbled line, a first line that is no
/// header) gives what could be read, and is never deleted: once the journal is saved it is set aside
/// (`MoveLog::setAside`) and the program's log says where, while the items it names stay where they
/// are, in the Trash or not. A log that cannot be opened or read to its end is left where it is for a
/// later start.
Outcome recover(const JournalFile& file, Journal& journal, const FileSystem& fs);
/// The same with the logs listed beforehand (`MoveLog::pending`): a journal read while removals may
/// already run takes only the logs left before they could start, never the log of a removal running.
Outcome recover(const JournalFile& file, Journal& journal, const FileSystem& fs,
                const std::vector<std::filesystem::path>& logs);

} // namespace uninstall::Recovery
