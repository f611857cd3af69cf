#include "platform/files/FolderWatch.h"

#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>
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
// A link is replaced by removing it and making it anew, or by renaming another link over it.
constexpr std::uint32_t linkEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Links pointing at links end somewhere: as the system does, give up after this many.
constexpr int mostLinks = 40;

std::string watchedParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string lastPartOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Where the link at `path` points, as an absolute path; nothing when it is no link.
std::optional<std::string> linkTarget(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    std::array<char, 4096> buffer;
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size())
        return std::nullopt;
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    if (target.front() != '/')
        target = watchedParentOf(path) + "/" + target;
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    return target;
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
      watches_(std::move(other.watches_)),
      watched_(std::move(other.watched_))
{
    other.watches_.clear();
}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept
{
    if (this != &other) {
        closeAll();
        folder_ = std::move(other.folder_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        watches_ = std::move(other.watches_);
        watched_ = std::move(other.watched_);
        other.watches_.clear();
    }
    return *this;
}

FolderWatch::~FolderWatch() { closeAll(); }

void FolderWatch::closeAll()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    watches_.clear();
    watched_.clear();
}

void FolderWatch::removeWatches()
{
    for (const Watch& watch : watches_)
        ::inotify_rm_watch(descriptor_, watch.id);
    watches_.clear();
    watched_.clear();
}

bool FolderWatch::place()
{
    removeWatches();
    // Masks add up: a folder may hold a link on the path and be the nearest above its missing target.
    const auto add = [this](const std::string& path, std::uint32_t mask, Watch::Role role, std::string name) {
        const int id = ::inotify_add_watch(descriptor_, path.c_str(), mask | IN_MASK_ADD);
        if (id >= 0)
            watches_.push_back({.id = id, .role = role, .name = std::move(name)});
        return id >= 0;
    };
    std::string path = folder_;
    for (int links = 0; links < mostLinks; ++links) {
        const auto target = linkTarget(path);
        if (!target)
            break;
        add(watchedParentOf(path), linkEvents, Watch::Role::link, lastPartOf(path));
        path = *target;
    }
    if (add(path, folderEvents | IN_DONT_FOLLOW, Watch::Role::folder, {})) {
        watched_ = path;
        return true;
    }
    while (path != "/") {
        path = watchedParentOf(path);
        if (add(path, ancestorEvents, Watch::Role::above, {}))
            break;
    }
    return false;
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
                replace = true;
                continue;
            }
            const bool gone = event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED);
            const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
            for (const Watch& watch : watches_) {
                if (watch.id != event->wd)
                    continue;
                switch (watch.role) {
                case Watch::Role::folder:
                    // The watched folder leaving its path is a change of the path's entries too.
                    changed = true;
                    replace = replace || gone;
                    break;
                case Watch::Role::link:
                    replace = replace || gone || name == watch.name;
                    break;
                case Watch::Role::above:
                    // Something arrived above a missing folder: it may be the folder or a step toward it.
                    replace = true;
                    break;
                }
            }
        }
    }
    if (replace) {
        const std::string before = watched_;
        place();
        // Another folder behind the path, or none any more, lists other entries.
        if (watched_ != before)
            changed = true;
    }
    return changed;
}

} // namespace platform::files
