#pragma once

#include "UninstallCore/filesystem/Node.h"
#include "platform/base/Bytes.h"
#include "platform/json/JSONFwd.h"
#include "platform/plist/Plist.h"
#include "platform/time/Date.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

/// One item of a folder as the folder's listing names it: its name and kind, learnt without looking
/// at the item itself.
struct FolderEntry {
    std::string name;
    Node::Kind kind = Node::Kind::file;
    friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

/// A folder kept open while what lies below it is read, so that each item is reached from the
/// folder and not again by its whole path. `below` is a path of plain names joined by "/" (no "."
/// or ".." parts); each call answers as the file system's call of the same name answers for `path()`
/// appended with it, provided nothing on the way is renamed while the folder is kept. One thread at a
/// time uses a kept folder.
class KeptFolder {
public:
    explicit KeptFolder(ItemPath path) : path_(std::move(path)) {}
    virtual ~KeptFolder() = default;
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;

    const ItemPath& path() const { return path_; }
    /// What `entries` of `path()` gives.
    virtual std::optional<std::vector<FolderEntry>> entries() const = 0;
    /// The folder at `below`, kept in turn.
    virtual std::unique_ptr<KeptFolder> keep(std::string_view below) const = 0;
    /// What `read` of the path below gives.
    virtual std::optional<platform::Bytes> read(std::string_view below, std::int64_t limit) const = 0;
    /// What `plist` of the path below gives.
    std::optional<platform::PlistDictionary> plist(std::string_view below) const;

private:
    ItemPath path_;
};

/// How the core reads the disk. No operation throws and each may be called from any thread;
/// what cannot be read is nothing, an empty list, false or 0.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    /// The node of exactly this path, a link reported as a link; nothing when absent or unreadable.
    virtual std::optional<Node> node(const ItemPath& path) const = 0;
    /// The items directly inside a folder, hidden names included, sorted by path; empty when the path
    /// is absent, not a folder (a link to one included) or cannot be listed.
    virtual std::vector<Node> children(const ItemPath& path) const = 0;
    /// A folder, not a link, whose listing can be read.
    virtual bool canList(const ItemPath& path) const = 0;
    /// Allocated bytes: a file's or link's own, a folder's total of the files below it; 0 when absent.
    virtual std::int64_t size(const ItemPath& path) const = 0;
    /// At most `limit` leading bytes of a regular file; nothing for folders, links, absent or unreadable paths.
    virtual std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const = 0;
    /// The target of the link at the path; a relative target is appended to the link's parent unresolved.
    virtual std::optional<ItemPath> linkTarget(const ItemPath& path) const = 0;
    /// True only when the path is known to lie on a volume that is not local.
    virtual bool isNetwork(const ItemPath& path) const = 0;

    // Built on the seven operations above.

    /// The names and kinds of the items `children` would list, in its order; nothing exactly when
    /// `canList` is false, so an empty folder tells itself from one that cannot be listed. Made of
    /// `canList` and `children` unless a file system's listing itself gives each item's kind: then it
    /// is one call per folder, with no look at each item, so an item removed since may still be named.
    virtual std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const;
    /// What `entries` gives, held where a file system keeps its listings, so that a kept listing is
    /// read without a copy; nothing exactly when `entries` gives nothing. Made of `entries` unless a
    /// file system keeps its listings.
    virtual std::shared_ptr<const std::vector<FolderEntry>> sharedEntries(const ItemPath& path) const;
    /// The nodes of the named entries of the folder, in the names' order, each as `node` gives it of
    /// the folder's path appended with the name; those that cannot be looked at are left out. Made of
    /// `node` unless a file system can look at a folder's entries through the open folder.
    virtual std::vector<Node> nodes(const ItemPath& folder, const std::vector<std::string>& names) const;
    /// `children` shows every entry of the folder: false when the folder cannot be listed, or when the
    /// listing leaves out an entry it cannot name or examine. `canList` unless a file system can leave
    /// entries out of its listings.
    virtual bool listsWhole(const ItemPath& path) const;
    /// The newest of `from` and the modification dates of the items below the folder, all the way
    /// down, each folder listed as `children` lists it (so links are not followed); nothing once more
    /// than `mostEntries` items are counted. Made of `children` unless a file system can walk a folder
    /// without making each item's node.
    virtual std::optional<platform::Date> newestChange(const ItemPath& folder, platform::Date from,
                                                       int mostEntries) const;

    /// The folder kept for reads below it. Made of `entries` and `read` of whole paths unless a file
    /// system can keep a folder open; a folder that cannot be listed is kept all the same, and what
    /// lies below it is then read by its whole path.
    virtual std::unique_ptr<KeptFolder> keep(const ItemPath& folder) const;

    static constexpr std::int64_t plistLimit = 4'194'304;
    static constexpr std::int64_t jsonLimit = 16'777'216;

    /// The first 4 MiB parsed as a property list whose top level is a dictionary; nothing otherwise.
    std::optional<platform::PlistDictionary> plist(const ItemPath& path) const;
    /// The first 16 MiB parsed as JSON whose top level is an object or an array; nothing otherwise.
    std::optional<platform::JSON> json(const ItemPath& path) const;
    /// Something is there, a dangling link included.
    bool exists(const ItemPath& path) const;
    /// A folder, not a link to one.
    bool isFolder(const ItemPath& path) const;
    /// Some ancestor of at least three parts is a symbolic link; shallower links ("/var", "/tmp",
    /// a link directly in a user folder) never count. Looks at each ancestor with `node` unless a file
    /// system can tell it at once.
    virtual bool hasLinkAbove(const ItemPath& path) const;
};

using FileSystemRef = std::shared_ptr<const FileSystem>;

} // namespace uninstall
