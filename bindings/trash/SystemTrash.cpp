#include "bindings/trash/SystemTrash.h"

#include "UninstallCore/trash/TrashNames.h"
#include "platform/base/Fatal.h"
#include "platform/files/Files.h"
#include "platform/files/TrashFolder.h"
#include "platform/system/ProcessInfo.h"

#include <cerrno>
#include <sys/stat.h>

namespace uninstall {

namespace {

/// Another mover may take the chosen name between the choice and the move; the move then fails
/// without replacing anything and the next free name is tried.
constexpr int nameAttempts = 8;

bool exists(const ItemPath& path)
{
    struct stat info {};
    return ::lstat(path.string().c_str(), &info) == 0;
}

platform::Result<ItemPath> moveInto(const ItemPath& path, const ItemPath& folder)
{
    // The item's own name is free most of the time: the move itself finds out, and only when it is
    // taken are the names asked for one by one.
    ItemPath landing = folder.appending(path.name());
    for (int attempt = 1;; ++attempt) {
        auto moved = platform::files::moveWithoutReplacing(path.string(), landing.string());
        if (moved)
            return landing;
        if (moved.error().posixCode == EROFS)
            return platform::FileError::volumeReadOnly();
        if (moved.error().posixCode != EEXIST || attempt == nameAttempts)
            return moved.error();
        landing = TrashNames::free(path.name(), folder, FolderTrash::isTaken);
    }
}

} // namespace

SystemTrash::SystemTrash(Roots roots, bool testHost)
    : roots_(std::move(roots)), testHost_(testHost), uid_(platform::process::userID())
{
}

bool SystemTrash::isStill(const Volume& volume) const
{
    struct stat folder {};
    return ::lstat(volume.folder.string().c_str(), &folder) == 0 && S_ISDIR(folder.st_mode) &&
           folder.st_ino == volume.folderInode && folder.st_dev == volume.folderDevice && folder.st_uid == uid_;
}

std::optional<SystemTrash::Volume> SystemTrash::volumeOf(const ItemPath& path, bool checked,
                                                         std::uint64_t* device) const
{
    struct stat item {};
    if (::lstat(path.string().c_str(), &item) != 0)
        return std::nullopt;
    if (device)
        *device = item.st_dev;
    std::optional<Volume> known;
    {
        const std::lock_guard guard(lock_);
        if (const auto found = volumes_.find(item.st_dev); found != volumes_.end())
            known = found->second;
    }
    if (known && !checked)
        return known;
    if (known && isStill(*known))
        return known;

    const auto readOnly = platform::files::isOnReadOnlyVolume(path.string());
    if (!readOnly)
        return std::nullopt;
    // The folder above "System" is the Mac's top: a Mac laid out below a folder never reaches past it.
    auto found =
        platform::files::trashFolder(path.string(), roots_.home.string(), uid_, roots_.system.parent().string());
    struct stat folder {};
    if (!found || ::lstat(found.value().c_str(), &folder) != 0)
        return std::nullopt;
    Volume volume{ItemPath(found.value()), folder.st_dev, folder.st_ino, *readOnly};
    const std::lock_guard guard(lock_);
    volumes_[item.st_dev] = volume;
    return volume;
}

bool SystemTrash::answer(const ItemPath& path, const std::optional<Volume>& volume, std::uint64_t device) const
{
    const bool takes = volume && !volume->readOnly;
    const std::lock_guard guard(lock_);
    if (takes)
        asked_.emplace(path.string(), device);
    else
        asked_.reset();
    return takes;
}

bool SystemTrash::canTrash(const ItemPath& path) const
{
    // Only an answer: the folder is looked at again when something goes into it.
    std::uint64_t device = 0;
    const auto volume = volumeOf(path, false, &device);
    return answer(path, volume, device);
}

bool SystemTrash::canTrashFound(const ItemPath& path, const Node& found) const
{
    // The item was looked at a moment ago: its device names the volume, when exactly one volume
    // known so far carries that number as a node gives it.
    std::optional<Volume> known;
    std::uint64_t device = 0;
    int matching = 0;
    {
        const std::lock_guard guard(lock_);
        for (const auto& [number, volume] : volumes_)
            if (static_cast<std::int32_t>(number) == found.device && ++matching == 1) {
                known = volume;
                device = number;
            }
    }
    if (matching != 1)
        return canTrash(path);
    return answer(path, known, device);
}

std::optional<SystemTrash::Volume> SystemTrash::askedVolume(const ItemPath& path) const
{
    std::optional<Volume> known;
    {
        const std::lock_guard guard(lock_);
        if (!asked_ || asked_->first != path.string())
            return std::nullopt;
        if (const auto found = volumes_.find(asked_->second); found != volumes_.end() && !found->second.readOnly)
            known = found->second;
        asked_.reset();
    }
    if (!known || !isStill(*known))
        return std::nullopt;
    return known;
}

std::optional<ItemPath> SystemTrash::folderFor(const ItemPath& path) const
{
    const auto volume = volumeOf(path);
    if (!volume || volume->readOnly)
        return std::nullopt;
    return volume->folder;
}

platform::Result<ItemPath> SystemTrash::move(const ItemPath& path)
{
    if (testHost_)
        platform::fatal("the user's Trash may not be used inside a test host");
    // Right after `canTrash` said yes for the item, its own name in its volume's folder is tried
    // first; a failed rename changed nothing, and the whole way below answers as it always does.
    if (const auto asked = askedVolume(path)) {
        ItemPath landing = asked->folder.appending(path.name());
        if (platform::files::moveWithoutReplacing(path.string(), landing.string()))
            return landing;
    }
    const auto volume = volumeOf(path);
    if (!volume || volume->readOnly)
        return platform::FileError::volumeReadOnly();
    return moveInto(path, volume->folder);
}

platform::Result<void> SystemTrash::putBack(const ItemPath& trashed, const ItemPath& original)
{
    if (testHost_)
        platform::fatal("the user's Trash may not be used inside a test host");
    return moveBack(trashed, original);
}

platform::Result<void> SystemTrash::moveBack(const ItemPath& trashed, const ItemPath& original)
{
    // The move itself refuses anything at `original`, a dangling link included, so a look before it
    // would add nothing; only when a name on either side is missing is there more to tell.
    auto moved = platform::files::moveWithoutReplacing(trashed.string(), original.string());
    if (moved || moved.error().posixCode != ENOENT)
        return moved;
    if (exists(original))
        return platform::FileError::fileExists();
    if (!exists(trashed))
        return moved;
    // A folder gone from above `original` is made again.
    if (auto made = platform::files::createFolders(original.parent().string()); !made)
        return made.error();
    return platform::files::moveWithoutReplacing(trashed.string(), original.string());
}

FolderTrash::FolderTrash(ItemPath folder) : folder_(std::move(folder)) {}

bool FolderTrash::isTaken(const ItemPath& candidate) { return exists(candidate); }

bool FolderTrash::canTrash(const ItemPath& path) const
{
    struct stat item {};
    struct stat folder {};
    if (::lstat(path.string().c_str(), &item) != 0 || ::stat(folder_.string().c_str(), &folder) != 0)
        return false;
    const auto readOnly = platform::files::isOnReadOnlyVolume(path.string());
    return readOnly && !*readOnly && item.st_dev == folder.st_dev;
}

platform::Result<ItemPath> FolderTrash::move(const ItemPath& path)
{
    if (!canTrash(path))
        return platform::FileError::volumeReadOnly();
    return moveInto(path, folder_);
}

platform::Result<void> FolderTrash::putBack(const ItemPath& trashed, const ItemPath& original)
{
    return SystemTrash::moveBack(trashed, original);
}

std::optional<ItemPath> FolderTrash::folderFor(const ItemPath&) const { return folder_; }

} // namespace uninstall
