#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/MoveObserver.h"
#include "platform/base/Bytes.h"
#include "platform/base/UUID.h"
#include "platform/files/AppendFile.h"
#include "platform/time/Date.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace uninstall {

/// The record of one removal while it runs, kept beside `journal.json` until the run is saved there,
/// so that no move is lost when the program dies or is quit in the middle of a removal: a header
/// (the run's identity, purpose and apps, its Trash folders, and for a sweep the run it belongs to),
/// then before each move a line with the item as it is on the disk, and after it the entry or the
/// skip. One JSON object a line, each line one write, or the lines of many skips told at once in one. At the next start
/// the runs of the logs left behind are rebuilt and go into the journal (`Recovery`).
class MoveLog final : public MoveObserver {
public:
    /// The first line.
    struct Header {
        platform::UUID run;
        Purpose purpose = Purpose::uninstall;
        std::vector<std::string> appNames;
        std::vector<std::string> appIDs;
        std::optional<std::vector<std::optional<std::string>>> appTeams;
        /// Where the run's items may land.
        std::vector<ItemPath> trashFolders;
        /// The run a sweep's items are merged into.
        std::optional<platform::UUID> target;
        /// When the removal began.
        platform::Date started;
        friend bool operator==(const Header&, const Header&) = default;
    };

    /// The last line of a run that ended, with its date.
    struct Finished {
        platform::Date date;
        friend bool operator==(const Finished&, const Finished&) = default;
    };

    /// One line after the header.
    using Line = std::variant<MovingItem, JournalEntry, Skip, Finished>;

    /// What a log file holds: its header and every line that could be read, in order.
    struct Record {
        std::filesystem::path file;
        /// Absent when the first line is no header: the log was cut before its run began, so nothing
        /// of it moved.
        std::optional<Header> header;
        std::vector<Line> lines;
        /// The lines that could not be read: torn, of another shape, or every line of a log whose first
        /// line is no header. Such a log is never deleted: what it says may be the only record of items
        /// in the Trash.
        std::size_t unread = 0;

        /// The run as far as the log tells it: the header's identity, purpose and apps, the entries
        /// and skips in their order, dated when it finished, else when it began.
        JournalRun run() const;
        /// The items whose move began and whose end was never written: where the program stopped.
        std::vector<MovingItem> unfinished() const;
        /// The run with each unfinished item settled by what lies on the disk now: an item still at
        /// its path with its inode never moved and is left out; one found by device and inode directly
        /// in one of the Trash folders moved there and becomes an entry; any other stays `notFound`.
        JournalRun rebuilt(const FileSystem& fs) const;
    };

    /// A log for one run in `folder`, which must exist; `target` for a sweep merged into that run.
    /// Opens nothing before `begin`, and leaves no file when `begin` fails.
    explicit MoveLog(std::filesystem::path folder, std::optional<platform::UUID> target = std::nullopt);

    /// "moves-<RUN ID>.log".
    static std::string fileName(const platform::UUID& run);
    /// The file, once the run has begun.
    std::optional<std::filesystem::path> file() const;

    platform::Result<void> begin(const JournalRun& run, const std::vector<ItemPath>& trashFolders) override;
    platform::Result<void> moving(const MovingItem& item) override;
    void moved(const JournalEntry& entry) override;
    void skipped(const Skip& skip) override;
    /// The skips' lines in one write, so that the rest of a big removal stopped costs one call to the
    /// system; a kill in the middle of it tears only its last line, which a reading passes over. A
    /// skip the coder refuses (a path that is no UTF-8) loses its line alone.
    void skippedAll(std::span<const Skip> skips) override;
    void finished(const JournalRun& run) override;

    /// Deletes the log once its run is saved in `journal.json`, never before.
    void discard();

    /// The line before an item's move and the line of its entry, without their line breaks: the
    /// text the JSON coder gives `{"moving": item}` and `{"entry": entry}`, written straight for
    /// paths of ASCII alone, which are most; any other goes through the coder, which refuses a path
    /// that is no valid UTF-8 by throwing.
    static std::string movingLine(const MovingItem& item);
    static std::string entryLine(const JournalEntry& entry);
    /// The line of a skip, as the coder gives `{"skip": skip}`, written straight as `entryLine` is.
    static std::string skipLine(const Skip& skip);

    /// The header and the lines of a log's content; a line that cannot be read (the torn last line
    /// of a crash) is passed over.
    static Record read(const platform::Bytes& data);
    /// Every log left in the folder, by the time its run began (logs without a header first), then by
    /// name. A file that cannot be read is left out, and left where it is for a later start; a log set
    /// aside is not one.
    static std::vector<Record> pending(const std::filesystem::path& folder);
    /// Moves a log that could not be read in full aside in its folder, under a name no later start
    /// reads as a log: "moves-<RUN ID>.unreadable-<yyyyMMdd-HHmmss>.log", as an unreadable journal is
    /// kept. Where it went, or the system's error when it stays where it is.
    static platform::Result<std::filesystem::path> setAside(const std::filesystem::path& file);
    /// Deletes a log file; failures are dropped.
    static void remove(const std::filesystem::path& file);

private:
    void write(const platform::JSON& line);
    void write(const std::string& text);

    std::filesystem::path folder_;
    std::optional<platform::UUID> target_;
    mutable std::mutex lock_;
    std::optional<platform::files::AppendFile> file_;
};

} // namespace uninstall
