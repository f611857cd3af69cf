#pragma once

#include "TessaryKit/store/JSONFileStore.h"
#include "UninstallCore/journal/Journal.h"
#include "platform/base/Error.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace uninstall {

/// `journal.json`, and what its last load found there. A journal that could not be read is not
/// saved over: while the file found holds content that was neither read nor moved aside (no
/// permission, a folder in its place, a decoding failure whose file could not be moved), every save
/// writes nothing and fails, so the runs in it are never replaced by an empty journal. The move logs
/// of runs not yet saved lie in the same folder.
class JournalFile {
public:
    static constexpr const char* fileName = "journal.json";

    /// The file `journal.json` in `folder`; `subsystem` is what the store logs under. Touches nothing.
    JournalFile(std::filesystem::path folder, std::string subsystem);

    const std::filesystem::path& folder() const { return folder_; }
    /// What the store logs under.
    const std::string& subsystem() const { return store_.subsystem(); }
    std::filesystem::path url() const { return store_.url(); }

    /// The journal in the file: empty when the file is missing, unreadable or undecodable (an
    /// undecodable file is moved aside first). Remembers what it found for the saves that follow.
    Journal load();
    /// What the last load found; `missing` before the first.
    tessary::StoreLoad<Journal> lastLoad() const;
    /// A save would replace nothing that could not be read.
    bool canSave() const;
    /// Replaces the file with the journal; fails without writing while the file found by the last load
    /// could not be read, and with the store's error when writing fails. The text is the store's own
    /// text of the journal; each run's part of it is encoded once and kept while the run stays the same.
    platform::Result<void> save(const Journal& journal) const;
    /// Encodes a run that a later save is about to hold, on the caller's thread, so that the save only
    /// writes it. Any thread; touches no file.
    void prepare(const JournalRun& run) const;

private:
    /// The store, with its writing open to the journal's own assembly of the text.
    class Store : public tessary::JSONFileStore<Journal> {
    public:
        using JSONFileStore::JSONFileStore;
        using JSONFileStoreFile::writeText;
    };

    /// A run and its stored text, or the encoding error.
    struct Encoded {
        JournalRun run;
        platform::Result<std::string> text;
    };
    static platform::Result<std::string> encode(const JournalRun& run);

    std::filesystem::path folder_;
    Store store_;
    mutable std::mutex lock_;
    tessary::StoreLoad<Journal> lastLoad_;
    /// The runs of the last save and those prepared since, with their texts.
    mutable std::vector<Encoded> encoded_;
};

} // namespace uninstall
