#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/journal/JournalEntry.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/trash/Trash.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace uninstall {

/// Returns the entries of a journal run from the Trash to where they were, the item moved last
/// first. Never overwrites: an entry whose place is taken stays in the Trash, and so does anything
/// at its trashed path that is not the item that moved (another inode). Entries that moved with
/// administrator rights go back together through the root Trash, or stay for the user to drag back
/// in Finder. Keeps no state, never fails as a whole and throws nothing.
///
/// Put back twice, a run gives back what the first time left: its returned entries are `alreadyBack`,
/// the item that moved being at its place (its inode), and an entry whose place another item took is
/// `occupied`.
class PutBack {
public:
    enum class Why : std::uint8_t {
#define PUT_BACK_WHY(name, text) name,
#include "UninstallCore/removal/PutBackWhy.def"
#undef PUT_BACK_WHY
    };

    struct Refused {
        JournalEntry entry;
        Why why = Why::failed;
        friend bool operator==(const Refused&, const Refused&) = default;
    };

    struct [[nodiscard]] Result {
        /// Those put back one by one, last entry first, then those of the batch.
        std::vector<JournalEntry> restored;
        /// In the same order.
        std::vector<Refused> refused;

        /// Something came back: only then does the run count as put back.
        bool countsAsPutBack() const { return !restored.empty(); }

        friend bool operator==(const Result&, const Result&) = default;
    };

    PutBack(FileSystemRef fs, TrashRef trash, TrashRef rootTrash = nullptr);

    /// Only the run's entries are looked at.
    Result run(const JournalRun& run) const;
    /// Whether the entry still lies where it landed in the Trash: something at its trashed path, with
    /// the same file identifier, or anything for an entry recorded without one.
    bool inTrash(const JournalEntry& entry) const;

private:
    FileSystemRef fs_;
    TrashRef trash_;
    TrashRef rootTrash_;
};

std::string_view rawValue(PutBack::Why why);
/// The reason with exactly this case name; nothing for any other text.
std::optional<PutBack::Why> putBackWhyNamed(std::string_view raw);

void to_json(platform::JSON& json, PutBack::Why why);
void from_json(const platform::JSON& json, PutBack::Why& why);

} // namespace uninstall
