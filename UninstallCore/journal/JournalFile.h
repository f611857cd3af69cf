#pragma once

#include "TessaryKit/store/JSONFileStore.h"
#include "UninstallCore/journal/Journal.h"
#include "platform/base/Error.h"
#include "platform/json/JSONFwd.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace uninstall {

/// `journal.json`, the runs changed since it was last written whole, and what the last load found
/// there. A save writes what changed: each run added or changed since goes as one line at the end of
/// `journal-changes.jsonl`, which names the `journal.json` it continues (by its size and the hash of
/// its text), so that a log left behind by a later whole write is never read into another journal.
/// Once the log holds more than the journal itself, the save writes `journal.json` whole and the log
/// goes. A line torn by the program's end is passed over and never loses the lines before it; the next
/// save writes in its place.
///
/// A journal that could not be read is not saved over: while the file found holds content that was
/// neither read nor moved aside (no permission, a folder in its place, a decoding failure whose file
/// could not be moved), every save writes nothing and fails, so the runs in it are never replaced by
/// an empty journal. The move logs of runs not yet saved lie in the same folder.
///
/// Changes are deleted only once the journal holds every run in them. Changes that continue no
/// `journal.json` read (another file took its place, it was moved aside as undecodable, or it is
/// gone) may hold the only record of a run: they are kept aside in the same folder as
/// "journal-changes.unreadable-<yyyyMMdd-HHmmss>.jsonl", as an undecodable journal is, and the log
/// says so. When no `journal.json` is in place (gone, or just moved aside), their runs also go into the
/// journal that takes its place, which holds none of them, and which is written at once; the changes go
/// aside only once it is, and while it cannot be written they stay where they are, so that the next
/// start takes the runs in again. Changes that continue the journal read but hold a line that cannot
/// be read other than a torn last one (a line damaged, say) are kept aside the same way, whole, before
/// anything could replace them; the runs of their other lines go into the journal, which is written at
/// once, and the changes go aside only once it is: while it cannot be written (a full disk), they stay
/// where they are for the next save or the next start. Changes whose
/// first line, where their header belongs, cannot be read continue no journal that can be told: the runs
/// in them under the ids the journal lacks go into it, the journal's own run staying for each id it
/// holds, and the changes are kept aside the same way. A torn last line that is dropped is logged.
class JournalFile {
public:
    static constexpr const char* fileName = "journal.json";
    static constexpr const char* changesName = "journal-changes.jsonl";

    /// The file `journal.json` in `folder`; `subsystem` is what the store logs under. Touches nothing.
    JournalFile(std::filesystem::path folder, std::string subsystem);

    const std::filesystem::path& folder() const { return folder_; }
    /// What the store logs under.
    const std::string& subsystem() const { return store_.subsystem(); }
    std::filesystem::path url() const { return store_.url(); }
    std::filesystem::path changesURL() const { return folder_ / changesName; }

    /// The journal in the files: `journal.json` with the changes that continue it; empty when the file
    /// is missing, unreadable or undecodable (an undecodable file is moved aside first). The file is
    /// read a block at a time and each entry and skip is decoded as soon as its text is read (`decode`),
    /// so a block and the parsed form of one entry are held beside the journal, however large its runs.
    /// Remembers what it found for the saves that follow. Any thread, one load at a time.
    Journal load();
    /// What the last load found; `missing` before the first.
    tessary::StoreLoad<Journal> lastLoad() const;
    /// A save would replace nothing that could not be read.
    bool canSave() const;
    /// Writes what the journal changed since the last load or save: the runs added or changed, as lines
    /// at the end of the changes (synced to the disk); or the whole journal in place of `journal.json`
    /// when the files hold no journal this one follows from, or the changes grew larger than it. Fails
    /// without writing while the file found by the last load could not be read, with the coder's error
    /// for a run it cannot write, and with the system's error when writing fails.
    platform::Result<void> save(const Journal& journal) const;
    /// Encodes a run that a later save is about to hold, on the caller's thread, so that the save only
    /// writes it. Any thread; touches no file.
    void prepare(const JournalRun& run) const;
    /// Where the last load kept changes aside; nothing when it kept none.
    std::optional<std::filesystem::path> changesKeptAs() const;

    /// The first line of changes that continue a `journal.json` of this text.
    static std::string changesHeader(std::string_view journalText);

    /// The journal of a `journal.json`'s text, read as a load reads it: each run's entries and skips
    /// decoded as soon as their text is read, so that reading takes time and memory after the entries
    /// whatever the runs' sizes. The coder's value of the text; throws the coder's `DecodingError`
    /// where the coder would. Any thread.
    static Journal decode(std::string_view text);
    /// The text a whole write of the journal holds, which is the store's text of it; the coder's error
    /// for a run it cannot write. Any thread.
    static platform::Result<std::string> storedText(const Journal& journal);
    /// What a text of changes holds, read as a load reads it.
    struct Changes {
        /// Whether the first line is a header, which names the `journal.json` they continue.
        bool header = false;
        /// The runs of the lines after it, in their order.
        std::vector<JournalRun> runs;
        /// The lines that could not be read, but for an empty line and a torn last one.
        std::size_t unread = 0;
    };
    static Changes readChanges(std::string_view text);
    /// Moves a file of the journal's folder that could not be read in full aside in that folder, as an
    /// undecodable journal is kept: its name with the last extension dropped, then
    /// ".unreadable-<yyyyMMdd-HHmmss>." and `extension`. Never replaces a file. Where it went, or the
    /// system's error when it stays where it is.
    static platform::Result<std::filesystem::path> setAside(const std::filesystem::path& file,
                                                            std::string_view extension);

private:
    /// The store, with its reading and writing open to the journal's own reading and assembly.
    class Store : public tessary::JSONFileStore<Journal> {
    public:
        using JSONFileStore::JSONFileStore;
        using JSONFileStoreFile::describe;
        using JSONFileStoreFile::quarantine;
        using JSONFileStoreFile::readBytes;
        using JSONFileStoreFile::writeText;
    };

    /// A run prepared and its stored text, or the encoding error.
    struct Encoded {
        JournalRun run;
        platform::Result<std::string> text;
    };
    /// What the files hold of a run: enough to tell that it changed, not the run.
    struct Held {
        platform::UUID id;
        std::size_t hash = 0;
        friend bool operator==(const Held&, const Held&) = default;
    };
    /// The `journal.json` a changes log continues.
    struct Base {
        std::uint64_t bytes = 0;
        std::uint64_t hash = 0;
        friend bool operator==(const Base&, const Base&) = default;
    };

    static platform::Result<std::string> encode(const JournalRun& run);
    static Held heldOf(const JournalRun& run);
    static std::vector<Held> heldOf(const Journal& journal);
    static Base baseOf(std::string_view text);
    /// The stored text of a run, the prepared one when it is the same run.
    platform::Result<std::string> textOf(const JournalRun& run, std::vector<Encoded>& prepared) const;
    platform::Result<void> writeWhole(const Journal& journal, std::vector<Encoded>& prepared) const;
    /// Adds the lines to the changes, the header first when none continue the file.
    platform::Result<void> append(const std::vector<std::string>& lines) const;
    static bool continuesBase(const platform::JSON& header, const Base& base);
    /// Moves the changes aside and logs it, `why` saying what of them the journal holds.
    void keepAside(const std::string& why) const;
    /// Logs that a last line of the changes, torn by the program's end, is dropped, and whether a move
    /// log may bring back what it held.
    void toldTorn(std::size_t bytes) const;
    static std::string headerOf(const Base& base);

    std::filesystem::path folder_;
    Store store_;
    mutable std::mutex lock_;
    tessary::StoreLoad<Journal> lastLoad_;
    /// Runs prepared and not saved yet.
    mutable std::vector<Encoded> prepared_;
    /// Whether `held_`, `base_` and `changesBytes_` tell what the files hold: after a load that read
    /// them, or a save.
    mutable bool known_ = false;
    /// The runs the files hold, in their order.
    mutable std::vector<Held> held_;
    mutable Base base_;
    /// The bytes of the changes that continue `journal.json`; 0 when there are none.
    mutable std::uint64_t changesBytes_ = 0;
    /// The changes file in place holds runs the journal may lack and could not be kept aside: saves
    /// write the journal whole and leave it where it is.
    mutable bool keepChanges_ = false;
    mutable std::optional<std::filesystem::path> changesKeptAs_;
    /// The changes in place go aside, told so, once a whole write holds the runs the load took in from
    /// them: the load could not write it.
    mutable std::optional<std::string> asideOnceWritten_;
};

} // namespace uninstall
