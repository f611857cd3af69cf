#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::files {

/// The names of a folder's entries, hidden ones included, in no particular order; nothing when the
/// folder cannot be listed (missing, not a folder, no permission).
std::optional<std::vector<std::string>> entryNames(const std::string& folder);

/// Tells when the entries of one folder may have changed: an entry made, deleted or renamed into or out
/// of it, and the folder itself made, deleted or renamed. A folder that is missing is waited for
/// through the nearest folder above it that exists, so the watch follows the path, not the folder that
/// first lay there. When the path is a symbolic link, the link itself is watched too, so a link made,
/// removed or pointed elsewhere moves the watch to the folder it names now (a missing one waited for
/// as above). What changes deeper inside is not seen. Move-only; the watch ends when it goes.
class FolderWatch {
public:
    explicit FolderWatch(std::string folder);
    FolderWatch(FolderWatch&& other) noexcept;
    FolderWatch& operator=(FolderWatch&& other) noexcept;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();

    /// A descriptor that turns readable when changes wait to be read; -1 when no watch could start.
    int descriptor() const { return descriptor_; }
    /// Reads every change that waits, without blocking; true when one of them may concern the
    /// folder's entries.
    bool takeChanges();

private:
    // What one inotify watch stands for. Two may share a watch when they lie on one folder.
    struct Watch {
        enum class Role {
            /// The folder whose entries are reported.
            folder,
            /// The folder holding a link on the path: only changes of the link's name count.
            link,
            /// The nearest folder above a missing one.
            above,
        };
        int id = -1;
        Role role = Role::folder;
        std::string name;
    };

    // Watches the links on the path and the folder they lead to when it exists, else the nearest folder
    // above it; true when the folder itself is watched.
    bool place();
    void removeWatches();
    void closeAll();

    std::string folder_;
    int descriptor_ = -1;
    std::vector<Watch> watches_;
    // The folder watched, the path's links followed; empty while it is missing.
    std::string watched_;
};

} // namespace platform::files
