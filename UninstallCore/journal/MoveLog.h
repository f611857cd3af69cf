#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/MoveObserver.h"
#include "platform/base/Bytes.h"
#include "platform/base/UUID.h"
#include "platform/files/AppendFile.h"
#include "platform/time/Date.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace uninstall {

/// The record of one removal while it runs, kept beside `journal.json` until the run is saved there,
/// so that no move is lost when the program dies or is quit in the middle of a removal: a header
/// (the run's identity, purpose and apps, its Trash folders, and for a sweep the run it belongs to),
/// then before each move a line with the item as it is on the disk, and after it the entry or the
/// skip. One JSON object a line, each line one write, or the lines of many skips told at once in a few. At the next
/// start the runs of the logs left behind are rebuilt and go into the journal (`Recovery`).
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

    /// The lines of a log read one at a time, from its file a block at a time or from its text in
    /// memory: a reading holds one block and the line it reads, whatever the log's size.
    class Reader {
    public:
        /// The log's file, opened for reading; nothing when it is no regular file or cannot be opened.
        static std::optional<Reader> open(const std::filesystem::path& file);
        /// The text of a log, which must outlive the reader.
        explicit Reader(std::string_view text);
        Reader(Reader&&) noexcept;
        Reader& operator=(Reader&&) noexcept;
        ~Reader();

        /// The first line that holds anything, when it is a header; read first, before any other line.
        /// Nothing when it is no header: the log was cut before its run began, so nothing of it moved,
        /// and its lines are only counted as unread.
        std::optional<Header> header();
        /// The next line after the header that could be read; nothing at the end. A line that cannot be
        /// read (the torn last line of a crash, or a line of another shape) is passed over and counted.
        std::optional<Line> next();
        /// The lines passed over so far that held anything: every one of a log without a header.
        std::size_t unread() const { return unread_; }
        /// Reading stopped at an error of the system rather than at the file's end.
        bool failed() const { return failed_; }

    private:
        struct File;
        explicit Reader(std::unique_ptr<File> file);
        /// The next line's text, without its line feed; nothing at the end.
        std::optional<std::string_view> nextText();

        std::unique_ptr<File> file_;
        std::string_view text_;
        /// A line that ran across the end of a block.
        std::string carried_;
        bool headerRead_ = false;
        bool headed_ = false;
        std::size_t unread_ = 0;
        bool failed_ = false;
    };

    /// The run of a log rebuilt from its lines taken in order, holding only what the run must gain: the
    /// entries and skips that the run already held in the journal lacks, and the items whose move began
    /// and whose end has not come yet.
    class Rebuilding {
    public:
        /// For the log of `header`; `held` is the run of the journal that the log's run goes into, whose
        /// entries and skips are left out. It must not change while the rebuilding lives.
        explicit Rebuilding(const Header& header, const JournalRun* held = nullptr);
        Rebuilding(Rebuilding&&) noexcept;
        ~Rebuilding();

        void take(Line line);
        /// The run as the log tells it, dated when it finished, else when it began, with each
        /// unfinished item settled by what lies on the disk now (`Record::rebuilt`), and without what
        /// `held` holds: what the held run must gain, or the whole run where there is none.
        JournalRun finish(const FileSystem& fs) &&;

    private:
        struct State;
        std::unique_ptr<State> state_;
    };

    /// What a log holds: its header and every line that could be read, in order.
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
        /// in one of the Trash folders, and recorded by no entry of the log, moved there and becomes an
        /// entry; any other stays `notFound`.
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
    /// The skips' lines in writes of many whole lines each, so that the rest of a big removal stopped
    /// costs a few calls to the system; a kill in the middle of one tears only its last line, which a
    /// reading passes over. A skip the coder refuses (a path that is no UTF-8) loses its line alone.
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

    /// The header and the lines of a log's content, all held; a line that cannot be read (the torn last
    /// line of a crash) is passed over.
    static Record read(const platform::Bytes& data);
    /// Every log left in the folder, by name, none of them opened; a log set aside is not one.
    static std::vector<std::filesystem::path> pending(const std::filesystem::path& folder);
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
