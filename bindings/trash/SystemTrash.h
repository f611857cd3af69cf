#pragma once

#include "TessaryKit/testing/TestHost.h"
#include "UninstallCore/roots/Roots.h"
#include "UninstallCore/trash/Trash.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace uninstall {

/// The user's Trash on this machine, for items that need no administrator rights: an item on the home
/// folder's volume goes to the home's ".Trash" (`Roots::trash`), any other to "<volume>/.Trashes/<uid>"
/// (`platform::files::trashFolder`, which makes a missing folder and never goes through a link). An
/// item lands under the first free name there and comes back with a plain move; neither direction
/// ever replaces anything. Calls may come from any thread.
///
/// Each volume's Trash folder is looked up once and remembered with its inode; before anything goes
/// into it or its path is given out, one look checks that the folder is still that folder (not a
/// link, not another one made in its place), and it is looked up again when it is not. `canTrash`
/// answers from what is remembered, and a move of the item it was just asked about goes to that
/// volume's folder without looking at the item again: the rename itself refuses an item that has
/// gone or lies on another volume now, and then the move takes the whole way.
class SystemTrash final : public Trash {
public:
    /// `testHost` set makes every move and put back stop the program, so that no test moves the
    /// user's own files.
    explicit SystemTrash(Roots roots, bool testHost = tessary::TestHost::isActive);

    /// The item is there, its volume is writable and has a Trash folder for the user, made when missing.
    bool canTrash(const ItemPath& path) const override;
    /// `canTrash` with the item's volume taken from `found` when that volume's Trash folder is known.
    bool canTrashFound(const ItemPath& path, const Node& found) const override;
    /// Fails with "volume read only" (642) when the item cannot go to a Trash, and with the system's
    /// error when the move itself fails; nothing moves then.
    platform::Result<ItemPath> move(const ItemPath& path) override;
    /// `moveBack`.
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override;
    /// The Trash folder of the item's volume, made when missing as `canTrash` makes it.
    std::optional<ItemPath> folderFor(const ItemPath& path) const override;

    /// Moves an item out of a Trash to where it was: "file exists" (516) when anything is at
    /// `original`, a dangling link included, and nothing moves; a missing folder above `original` is
    /// made again first.
    static platform::Result<void> moveBack(const ItemPath& trashed, const ItemPath& original);

private:
    struct Volume {
        ItemPath folder;
        std::uint64_t folderDevice = 0;
        std::uint64_t folderInode = 0;
        bool readOnly = false;
    };
    /// The Trash folder for the item, checked now unless `checked` is false and it is known already;
    /// nothing when the item is gone or its volume has none.
    std::optional<Volume> volumeOf(const ItemPath& path, bool checked = true, std::uint64_t* device = nullptr) const;
    /// Whether the remembered folder is still that folder.
    bool isStill(const Volume& volume) const;
    /// The writable volume `canTrash` last found for exactly this path, checked now; forgotten once asked.
    std::optional<Volume> askedVolume(const ItemPath& path) const;
    /// Remembers the answer of `canTrash` for the path on the volume of the device.
    bool answer(const ItemPath& path, const std::optional<Volume>& volume, std::uint64_t device) const;

    Roots roots_;
    bool testHost_;
    unsigned uid_;
    mutable std::mutex lock_;
    /// By the device of the items.
    mutable std::map<std::uint64_t, Volume> volumes_;
    /// The path `canTrash` last answered yes for, and its item's device.
    mutable std::optional<std::pair<std::string, std::uint64_t>> asked_;
};

/// A folder that stands in for the Trash, for a Mac laid out below a folder: items move into it under
/// the first free name, on the same volume only. Nothing is remembered between calls.
class FolderTrash final : public Trash {
public:
    explicit FolderTrash(ItemPath folder);

    const ItemPath& folder() const { return folder_; }

    /// The item is there (a link itself counts), the folder is there, and both lie on one writable volume.
    bool canTrash(const ItemPath& path) const override;
    /// Fails with "volume read only" (642) when the item cannot go to the folder, and with the
    /// system's error when the move fails.
    platform::Result<ItemPath> move(const ItemPath& path) override;
    /// `SystemTrash::moveBack`.
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override;
    /// The folder.
    std::optional<ItemPath> folderFor(const ItemPath& path) const override;

    /// A name in the folder is taken by anything there, a dangling link included.
    static bool isTaken(const ItemPath& candidate);

private:
    ItemPath folder_;
};

} // namespace uninstall
