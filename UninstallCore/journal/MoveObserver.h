#pragma once

#include "UninstallCore/journal/JournalEntry.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/Skip.h"
#include "UninstallCore/match/Kind.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/base/Error.h"
#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <span>
#include <vector>

namespace uninstall {

/// An item about to move, as the disk shows it right before: enough to find it again after a crash,
/// in its place or, by device and inode, in a Trash.
struct MovingItem {
    ItemPath path;
    std::int32_t device = 0;
    std::uint64_t fileID = 0;
    Kind kind = Kind::bundle;
    std::uint32_t owner = 0;
    std::uint16_t mode = 0;
    std::int64_t size = 0;
    /// It goes through the Trash for items that need administrator rights.
    bool viaHelper = false;

    /// The entry it gives once it lies at `trashed`.
    JournalEntry entry(const ItemPath& trashed) const;

    friend bool operator==(const MovingItem&, const MovingItem&) = default;
};

void to_json(platform::JSON& json, const MovingItem& item);
void from_json(const platform::JSON& json, MovingItem& item);

/// What a removal tells, in order, while it moves items, so that a record of it can outlive the
/// program: the run as it starts, each item right before it moves, what became of every item, and
/// the run as it ends. Called on the removal's thread, one call at a time.
class MoveObserver {
public:
    virtual ~MoveObserver() = default;

    /// Before anything moves: the run as it starts (its identity, purpose and apps, no items) and the
    /// Trash folders its items may land in. When it fails nothing moves: every item stays, `failed`
    /// with the error's description.
    virtual platform::Result<void> begin(const JournalRun& run, const std::vector<ItemPath>& trashFolders) = 0;
    /// Right before the item moves. When it fails the item stays, `failed` with the error's description.
    virtual platform::Result<void> moving(const MovingItem& item) = 0;
    /// The item went to the Trash.
    virtual void moved(const JournalEntry& entry) = 0;
    /// The item stayed, whether or not it was about to move.
    virtual void skipped(const Skip& skip) = 0;
    /// Items that stayed, told at once in their order (the rest of a removal stopped, say); by
    /// default each in turn.
    virtual void skippedAll(std::span<const Skip> skips)
    {
        for (const Skip& skip : skips)
            skipped(skip);
    }
    /// The run as the removal returns it.
    virtual void finished(const JournalRun& run) = 0;
};

} // namespace uninstall
