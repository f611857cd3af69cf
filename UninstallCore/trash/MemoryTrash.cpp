#include "UninstallCore/trash/MemoryTrash.h"

#include "UninstallCore/trash/TrashNames.h"

namespace uninstall {

MemoryTrash::MemoryTrash(std::shared_ptr<MemoryFileSystem> fs, ItemPath folder, std::set<std::int32_t> noTrashDevices)
    : fs_(std::move(fs)), folder_(std::move(folder)), noTrashDevices_(std::move(noTrashDevices))
{
}

bool MemoryTrash::canTrash(const ItemPath& path) const
{
    const auto node = fs_->node(path);
    return node && !noTrashDevices_.contains(node->device);
}

platform::Result<ItemPath> MemoryTrash::move(const ItemPath& path)
{
    if (!canTrash(path))
        return platform::FileError::volumeReadOnly();
    // Choosing the name and moving are two steps: a writer in between makes the move fail with
    // "file exists" rather than overwrite.
    const ItemPath landing =
        TrashNames::free(path.name(), folder_, [this](const ItemPath& candidate) { return fs_->exists(candidate); });
    if (auto moved = fs_->move(path, landing); !moved)
        return moved.error();
    return landing;
}

platform::Result<void> MemoryTrash::putBack(const ItemPath& trashed, const ItemPath& original)
{
    return fs_->move(trashed, original);
}

std::optional<ItemPath> MemoryTrash::folderFor(const ItemPath&) const { return folder_; }

} // namespace uninstall
