#pragma once

#include "UninstallCore/filesystem/FileSystem.h"

namespace uninstall {

/// The real disk. Keeps no state and takes no lock; never follows a link of its own accord and
/// never reports failure but by an empty answer. Caching is the business of CachedFileSystem.
class DiskFileSystem final : public FileSystem {
public:
    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    /// Allocated blocks; a folder's total is summed by a walk with an explicit stack and one open
    /// folder at a time. Hard links count once per link; unopenable folders count nothing.
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    /// The folder open as a listing opens it, a link refused: its listing and the reads below it go
    /// from the open folder. One thread at a time uses it.
    std::unique_ptr<KeptFolder> keep(const ItemPath& folder) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    /// NFS, SMB/CIFS, AFS, Ceph and network FUSE mounts; false when it cannot be told.
    bool isNetwork(const ItemPath& path) const override;
    /// False when a name in the folder is not UTF-8 or too long for a path, or an entry cannot be
    /// examined, as in a folder that may be read but not searched.
    bool listsWhole(const ItemPath& path) const override;
    /// One listing of the folder and nothing more: the kinds come from the listing itself, and only an
    /// item whose kind the file system leaves out of it is looked at.
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;
    /// Each entry looked at through the open folder; a folder that does not open as one, a link to one
    /// included, has each entry looked at by its path.
    std::vector<Node> nodes(const ItemPath& folder, const std::vector<std::string>& names) const override;
    /// Each item looked at relative to its open folder, no node made and no listing sorted.
    std::optional<platform::Date> newestChange(const ItemPath& folder, platform::Date from,
                                               int mostEntries) const override;
    /// One walk of the kernel's that refuses every link below the second level, in place of a look at
    /// each ancestor; the looks where that walk cannot answer (a folder that may not be searched).
    bool hasLinkAbove(const ItemPath& path) const override;
};

} // namespace uninstall
