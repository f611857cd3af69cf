/*
 * Picks the folder an item is trashed into, making what is missing, and tells whether an item's
 * volume can be written. The device number of the item, compared with those of the home folder and
 * of the folders above it, decides the place. From the home folder or the volume's top the code
 * then goes down through open descriptors: each level is made and opened relative to the one
 * before and checked before the next. Failures come back as errors in the Result, and the
 * descriptors close on return, so the caller gets only a path.
 */
#include "platform/files/TrashFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform::files {

namespace {

// Purely textual, links not resolved: "/a/b" gives "/a". In "/a" the slash is at 0, where substr
// would give an empty string, so the root is answered instead.
std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string itemName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root already ends in a slash; joining it like the others would give "//name".
std::string below(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

FileError systemError(int code, const std::string& path)
{
    // One sentence, as a skip's detail stands in parentheses of its own where it is shown.
    if (code == ENOSPC || code == EDQUOT)
        return FileError{FileError::fileWriteOutOfSpace,
                         std::string("The Trash folder “")
                             .append(itemName(path))
                             .append("” couldn’t be made because there isn’t enough space."),
                         code};
    // ENOENT gets an error of its own kind, the rest share the general write error with the
    // system's text in parentheses.
    FileError error =
        code == ENOENT
            ? FileError::noSuchFile(std::string("The file “").append(itemName(path)).append("” doesn’t exist."))
            : FileError::writeUnknown(std::string("The Trash folder “")
                                          .append(itemName(path))
                                          .append("” couldn’t be made. (")
                                          .append(std::strerror(code))
                                          .append(")"));
    error.posixCode = code;
    return error;
}

FileError notYours(const std::string& path)
{
    return {FileError::fileWriteNoPermission,
            std::string("“").append(path).append("” is not a Trash folder of yours, so nothing is moved there."), 0};
}

/// An open folder descriptor, closed when it goes.
class Folder {
public:
    explicit Folder(int descriptor = -1) : descriptor_(descriptor) {}
    ~Folder()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    // The source is left at -1, so the descriptor is closed once only, by its last holder.
    Folder(Folder&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
    Folder& operator=(Folder&& other) noexcept
    {
        // After the swap the other object holds the old descriptor and closes it when it goes.
        std::swap(descriptor_, other.descriptor_);
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    int descriptor() const { return descriptor_; }
    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

/// The folder `name` inside the open folder `parent` (whose path is `path`), made with `mode` when
/// missing and opened without following a link. With `owner` set it must belong to that user.
Result<Folder> openOwnFolder(const Folder& parent, const std::string& path, const std::string& name, mode_t mode,
                             std::optional<unsigned> owner)
{
    const std::string full = below(path, name);
    // Making comes first and EEXIST counts as success, so no separate test for existence is
    // needed. The mask drops the sticky bit, which the fchmod below sets: 01777 is made as 0777,
    // which a umask of 022 cuts to 0755, then becomes 01777.
    const bool made = ::mkdirat(parent.descriptor(), name.c_str(), mode & 0777) == 0;
    if (!made && errno != EEXIST)
        return systemError(errno, full);
    Folder folder(::openat(parent.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return errno == ELOOP || errno == ENOTDIR ? notYours(full) : systemError(errno, full);
    struct stat info {};
    // Asks the open descriptor, not the path, so the owner checked is that of the very folder used
    // afterwards.
    if (::fstat(folder.descriptor(), &info) != 0)
        return systemError(errno, full);
    if (owner && info.st_uid != *owner)
        return notYours(full);
    // The creation mode passes through the umask; a folder made here gets exactly its mode.
    if (made && ::fchmod(folder.descriptor(), mode) != 0)
        return systemError(errno, full);
    return folder;
}

// Unlike openOwnFolder this follows a link, so a home folder reached through one still works.
Result<Folder> openFolder(const std::string& path)
{
    Folder folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return systemError(errno, path);
    return folder;
}

} // namespace

Result<std::string> trashFolder(const std::string& item, const std::string& home, unsigned uid,
                                const std::string& macTop)
{
    struct stat itemInfo {};
    // A link is judged by the volume it lies on itself, not by that of its target.
    if (::lstat(item.c_str(), &itemInfo) != 0)
        return systemError(errno, item);
    struct stat homeInfo {};
    // When home cannot be read, the item is treated like one on another volume.
    if (::stat(home.c_str(), &homeInfo) == 0 && homeInfo.st_dev == itemInfo.st_dev) {
        auto homeFolder = openFolder(home);
        if (!homeFolder)
            return homeFolder.error();
        auto trash = openOwnFolder(homeFolder.value(), home, ".Trash", 0700, uid);
        if (!trash)
            return trash.error();
        return below(home, ".Trash");
    }

    // The volume's top: the highest folder above the item that still lies on the item's volume.
    std::string root = parentOf(item);
    struct stat info {};
    if (::stat(root.c_str(), &info) != 0)
        return systemError(errno, root);
    // An item whose parent is on another device is itself the top of a mounted volume, so it is
    // refused with EXDEV.
    if (info.st_dev != itemInfo.st_dev)
        return systemError(EXDEV, item);
    // With a volume mounted at /mnt/usb, the item /mnt/usb/a/b starts at /mnt/usb/a, climbs to
    // /mnt/usb and stops there, as /mnt has another device number. macTop is compared as text, so
    // it must be spelled as parentOf yields it.
    while (root != "/" && root != macTop) {
        const std::string up = parentOf(root);
        if (::stat(up.c_str(), &info) != 0 || info.st_dev != itemInfo.st_dev)
            break;
        root = up;
    }
    auto top = openFolder(root);
    if (!top)
        return top.error();
    // No owner is demanded here, since whichever user came first made this folder.
    auto shared = openOwnFolder(top.value(), root, ".Trashes", 01777, std::nullopt);
    if (!shared)
        return shared.error();
    const std::string sharedPath = below(root, ".Trashes");
    auto own = openOwnFolder(shared.value(), sharedPath, std::to_string(uid), 0700, uid);
    if (!own)
        return own.error();
    return below(sharedPath, std::to_string(uid));
}

std::optional<bool> isOnReadOnlyVolume(const std::string& item)
{
    struct stat info {};
    if (::lstat(item.c_str(), &info) != 0)
        return std::nullopt;
    struct statvfs volume {};
    // The parent is asked because statvfs follows links and would report the target's volume for
    // an item that is a link.
    if (::statvfs(parentOf(item).c_str(), &volume) != 0)
        return std::nullopt;
    return (volume.f_flag & ST_RDONLY) != 0;
}

} // namespace platform::files
