#pragma once

#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/trash/Trash.h"

#include <cstdint>
#include <memory>
#include <set>

namespace uninstall {

/// The in-memory twin of the disk Trash: it moves items of a `MemoryFileSystem` into a Trash folder
/// of the same file system and back, so removal and put back run without touching the disk. It keeps
/// no state of its own; every step takes the file system's lock for that step only.
class MemoryTrash final : public Trash {
public:
    MemoryTrash(std::shared_ptr<MemoryFileSystem> fs, ItemPath folder, std::set<std::int32_t> noTrashDevices = {});

    const std::shared_ptr<MemoryFileSystem>& fs() const { return fs_; }
    const ItemPath& folder() const { return folder_; }
    /// Devices whose volumes have no Trash.
    const std::set<std::int32_t>& noTrashDevices() const { return noTrashDevices_; }

    /// The item exists on a device that has a Trash.
    bool canTrash(const ItemPath& path) const override;
    /// Fails with "volume read only" when the item cannot go to a Trash, and with the file system's
    /// error when the move itself fails (the item vanished, or the chosen name was taken meanwhile).
    platform::Result<ItemPath> move(const ItemPath& path) override;
    /// Fails with "no such file" when nothing is at the trashed path, with "file exists" when
    /// something is at the original path; nothing moves then.
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override;
    /// The Trash folder, whatever the path.
    std::optional<ItemPath> folderFor(const ItemPath& path) const override;

private:
    std::shared_ptr<MemoryFileSystem> fs_;
    ItemPath folder_;
    std::set<std::int32_t> noTrashDevices_;
};

} // namespace uninstall
