#include "platform/files/FolderWatch.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>

namespace platform::files {

std::optional<std::vector<std::string>> entryNames(const std::string& folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing)
        return std::nullopt;
    std::vector<std::string> names;
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    // A listing cut short by an error would report entries as gone that are still there.
    if (errno != 0)
        return std::nullopt;
    return names;
}

namespace {

constexpr std::uint32_t folderEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Above a missing folder only the making or arrival of a folder on its path matters, and the loss of
// the folder watched instead.
constexpr std::uint32_t ancestorEvents = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

std::string watchedParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

FolderWatch::FolderWatch(std::string folder) : folder_(std::move(folder))
{
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ >= 0)
        place();
}

FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : folder_(std::move(other.folder_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      watch_(std::exchange(other.watch_, -1)),
      onFolder_(other.onFolder_)
{
}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept
{
    if (this != &other) {
        closeAll();
        folder_ = std::move(other.folder_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        watch_ = std::exchange(other.watch_, -1);
        onFolder_ = other.onFolder_;
    }
    return *this;
}

FolderWatch::~FolderWatch() { closeAll(); }

void FolderWatch::closeAll()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    watch_ = -1;
}

bool FolderWatch::place()
{
    if (watch_ >= 0)
        ::inotify_rm_watch(descriptor_, watch_);
    watch_ = -1;
    onFolder_ = false;
    std::string path = folder_;
    std::uint32_t mask = folderEvents;
    while (true) {
        watch_ = ::inotify_add_watch(descriptor_, path.c_str(), mask);
        if (watch_ >= 0) {
            onFolder_ = path == folder_;
            return onFolder_;
        }
        if (path == "/")
            return false;
        path = watchedParentOf(path);
        mask = ancestorEvents;
    }
}

bool FolderWatch::takeChanges()
{
    if (descriptor_ < 0)
        return false;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    bool changed = false;
    bool replace = false;
    while (true) {
        const ssize_t length = ::read(descriptor_, buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            if (event->wd != watch_)
                continue;
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                // The watched folder left its path: what lies there now is watched instead.
                replace = true;
                changed = changed || onFolder_;
            } else if (onFolder_) {
                changed = true;
            } else {
                // Something arrived above a missing folder: it may be the folder or a step toward it.
                replace = true;
            }
        }
    }
    if (replace) {
        const bool wasOnFolder = onFolder_;
        if (place() && !wasOnFolder)
            changed = true;
    }
    return changed;
}

} // namespace platform::files
