/*
 * Puts a run's entries back in two passes. The first walks the entries backwards, refuses those
 * whose place is taken or whose trashed item is gone or different, and restores the ordinary ones
 * at once. Those moved through the helper are collected and handed to the root Trash in one call
 * at the end. Each entry ends up in exactly one of the two result lists.
 */
#include "UninstallCore/removal/PutBack.h"

#include "platform/json/CaseNames.h"
#include "platform/json/JSON.h"

namespace uninstall {

// clang-format off
static constexpr auto putBackWhyNames = platform::caseNames<PutBack::Why>("Why", {
#define PUT_BACK_WHY(name, text) text,
#include "UninstallCore/removal/PutBackWhy.def"
#undef PUT_BACK_WHY
});
// clang-format on

PLATFORM_CASE_CODEC(PutBack::Why, putBackWhyNames, putBackWhyNamed)

PutBack::PutBack(FileSystemRef fs, TrashRef trash, TrashRef rootTrash)
    : fs_(std::move(fs)), trash_(std::move(trash)), rootTrash_(std::move(rootTrash))
{
}

PutBack::Result PutBack::run(const JournalRun& run) const
{
    Result result;
    std::vector<JournalEntry> batch;
    for (auto entry = run.entries.rbegin(); entry != run.entries.rend(); ++entry) {
        // Checked first, so a second run reports `alreadyBack` rather than `notInTrash`. An entry
        // with file identifier 0 cannot be recognised and counts as `occupied`.
        if (const auto there = fs_->node(entry->original)) {
            // The item itself, back by another way or by an earlier put back, or never gone.
            const bool itself = entry->fileID != 0 && there->fileID == entry->fileID;
            result.refused.push_back({*entry, itself ? Why::alreadyBack : Why::occupied});
            continue;
        }
        if (!inTrash(*entry)) {
            result.refused.push_back({*entry, Why::notInTrash});
            continue;
        }
        if (entry->viaHelper) {
            if (rootTrash_)
                batch.push_back(*entry);
            else
                result.refused.push_back({*entry, Why::inFinder});
            continue;
        }
        bool back = false;
        // A throw leaves `back` false, so this entry is refused and the loop goes on.
        try {
            back = trash_->putBack(entry->trashed, entry->original).ok();
        } catch (...) {
        }
        if (back)
            result.restored.push_back(*entry);
        else
            result.refused.push_back({*entry, Why::failed});
    }

    if (rootTrash_ && !batch.empty()) {
        std::vector<Trash::Pair> pairs;
        for (const auto& entry : batch)
            pairs.push_back({entry.trashed, entry.original});
        std::vector<platform::Result<void>> outcomes;
        try {
            outcomes = rootTrash_->putBackAll(pairs);
        } catch (...) {
            outcomes.clear();
        }
        for (std::size_t i = 0; i < batch.size(); ++i) {
            // Outcomes pair with the batch by index, and a missing one counts as a failure: with
            // three entries and two outcomes, the third is refused. After a throw the list is
            // empty, so all are.
            if (i < outcomes.size() && outcomes[i])
                result.restored.push_back(batch[i]);
            else
                result.refused.push_back({batch[i], Why::inFinder});
        }
    }
    return result;
}

bool PutBack::inTrash(const JournalEntry& entry) const
{
    const auto trashed = fs_->node(entry.trashed);
    return trashed && (entry.fileID == 0 || entry.fileID == trashed->fileID);
}

} // namespace uninstall
