/*
 * Plays a disk out of maps: entries_ holds each item's node, content and link target by path, and
 * kids_ holds the paths directly inside each folder. Listings need both, so whatever adds, moves
 * or removes an item must change the two together; store and move do so. Public methods take the
 * lock, while store, createFoldersAbove and deviceFor take none and rely on the caller holding it.
 * Dates are counted back from the fixed now_, never from the clock.
 */
#include "UninstallCore/filesystem/MemoryFileSystem.h"

#include "platform/system/ProcessInfo.h"
#include "platform/text/Unicode.h"

#include <algorithm>

namespace uninstall {

using platform::Bytes;
using platform::Date;

namespace {

constexpr double secondsPerDay = 86'400;
constexpr std::uint16_t folderMode = 0755;
constexpr std::uint16_t fileMode = 0644;
// Days of age for folders made only because something was put below them.
constexpr double implicitFolderAge = 30;

} // namespace

MemoryFileSystem::MemoryFileSystem(Date now) : now_(now) {}

// Rounds up to whole blocks, with one block as the least: 0 and 4096 bytes both give 4096, and
// 4097 gives 8192.
std::int64_t MemoryFileSystem::allocation(std::int64_t bytes)
{
    constexpr std::int64_t block = 4096;
    if (bytes <= block)
        return block;
    return (bytes + block - 1) / block * block;
}

std::int32_t MemoryFileSystem::deviceFor(const ItemPath& path) const
{
    std::int32_t device = 1;
    // Below the depth of any path, so that a device set for the root itself can match.
    int deepest = -1;
    for (const auto& [root, number] : devices_) {
        // The deepest matching root wins, whatever the map's order: with "/v" as 2 and "/v/w" as
        // 3, "/v/w/x" gets 3. A path below no root keeps device 1.
        if (path.isSameOrInside(root) && root.depth() > deepest) {
            deepest = root.depth();
            device = number;
        }
    }
    return device;
}

// Replaces whatever entry the path had and gives the item a new number, as a newly made file would
// have. The caller must hold the lock.
void MemoryFileSystem::store(const ItemPath& path, Node::Kind kind, Bytes data, std::optional<std::string> target,
                             std::int64_t bytes, Date date, std::uint32_t owner, std::uint16_t mode)
{
    // Both dates start equal; rewrite later changes only the modified one.
    Node node{path, kind, bytes, ++nextID_, date, date, owner, mode, deviceFor(path)};
    // The root has no parent to be listed in.
    if (!path.isRoot())
        kids_[path.parent()].insert(path);
    entries_[path] = Entry{std::move(node), std::move(data), std::move(target)};
}

void MemoryFileSystem::createFoldersAbove(const ItemPath& path)
{
    std::vector<ItemPath> missing;
    // Stops at the nearest ancestor that exists. With only "/a" there, "/a/b/c/d" collects
    // "/a/b/c" and then "/a/b".
    for (ItemPath folder = path.parent(); !folder.isRoot() && !entries_.contains(folder); folder = folder.parent())
        missing.push_back(folder);
    const Date date = now_.adding(-implicitFolderAge * secondsPerDay);
    // Backwards, so that each outer folder is stored, and numbered, before the one inside it.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        store(*it, Node::Kind::folder, {}, std::nullopt, 0, date, platform::process::userID(), folderMode);
}

ItemPath MemoryFileSystem::addFolder(std::string_view text, std::optional<std::uint32_t> owner, double age)
{
    const ItemPath path(text);
    std::lock_guard guard(lock_);
    createFoldersAbove(path);
    // A path that already has an entry is left as it is, and `owner` and `age` then have no
    // effect.
    if (!entries_.contains(path))
        store(path, Node::Kind::folder, {}, std::nullopt, 0, now_.adding(-age * secondsPerDay),
              owner.value_or(platform::process::userID()), folderMode);
    return path;
}

ItemPath MemoryFileSystem::addFile(const ItemPath& path, Bytes data, std::optional<std::uint32_t> owner, double age)
{
    std::lock_guard guard(lock_);
    createFoldersAbove(path);
    // Taken before the call below, since the order in which arguments are evaluated is not fixed
    // and `data` might already be moved from.
    const auto length = static_cast<std::int64_t>(data.size());
    store(path, Node::Kind::file, std::move(data), std::nullopt, length, now_.adding(-age * secondsPerDay),
          owner.value_or(platform::process::userID()), fileMode);
    return path;
}

ItemPath MemoryFileSystem::addFile(std::string_view path, std::string_view text, std::optional<std::uint32_t> owner,
                                   double age)
{
    return addFile(ItemPath(path), platform::bytesOf(text), owner, age);
}

void MemoryFileSystem::addPlist(std::string_view path, const platform::PlistDictionary& values, double age)
{
    auto data = platform::plist::xml(platform::PlistValue(values));
    addFile(ItemPath(path), data.value_or(Bytes{}), std::nullopt, age);
}

ItemPath MemoryFileSystem::addLink(std::string_view text, std::string_view target, double age)
{
    const ItemPath path(text);
    std::lock_guard guard(lock_);
    createFoldersAbove(path);
    // A link's length is that of its target text, so a link to "/a/b" has 4 bytes.
    store(path, Node::Kind::link, platform::bytesOf(target), std::string(target),
          static_cast<std::int64_t>(target.size()), now_.adding(-age * secondsPerDay), platform::process::userID(),
          fileMode);
    return path;
}

// The node claims `bytes` while the content stays empty, so large files cost no memory: 1,000,000
// bytes count as 1,003,520 in size, yet read gives no bytes.
ItemPath MemoryFileSystem::addSized(std::string_view text, std::int64_t bytes, double age)
{
    const ItemPath path(text);
    std::lock_guard guard(lock_);
    createFoldersAbove(path);
    store(path, Node::Kind::file, {}, std::nullopt, bytes, now_.adding(-age * secondsPerDay),
          platform::process::userID(), fileMode);
    return path;
}

void MemoryFileSystem::write(std::string_view text, std::string_view content)
{
    const ItemPath path(text);
    std::lock_guard guard(lock_);
    store(path, Node::Kind::file, platform::bytesOf(content), std::nullopt, static_cast<std::int64_t>(content.size()),
          now_, platform::process::userID(), fileMode);
}

// Changes an existing entry in place, so its number, owner and mode stay, unlike write, which
// stores a new item. An absent path stays absent.
void MemoryFileSystem::rewrite(std::string_view text, std::string_view content)
{
    const ItemPath path(text);
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return;
    found->second.data = platform::bytesOf(content);
    found->second.node.bytes = static_cast<std::int64_t>(content.size());
    found->second.node.modified = now_;
}

void MemoryFileSystem::markUnlistable(std::string_view path)
{
    std::lock_guard guard(lock_);
    // Kept by path and not in the entry, so a folder can be marked before it is added. Its node
    // and size are still answered.
    unlistable_.insert(ItemPath(path));
}

void MemoryFileSystem::setMode(const ItemPath& path, std::uint16_t mode)
{
    std::lock_guard guard(lock_);
    // Drops the file type bits and keeps the permission bits with set-user-ID, set-group-ID and
    // sticky: 0100644 becomes 0644.
    if (const auto found = entries_.find(path); found != entries_.end())
        found->second.node.mode = mode & 07777;
}

void MemoryFileSystem::markNetwork(const ItemPath& path)
{
    std::lock_guard guard(lock_);
    network_.insert(path);
}

void MemoryFileSystem::setDevice(const ItemPath& path, std::int32_t device)
{
    std::lock_guard guard(lock_);
    // The map serves items stored later through deviceFor; the loop below updates those already
    // there.
    devices_[path] = device;
    for (auto& [key, entry] : entries_)
        if (key.isSameOrInside(path))
            entry.node.device = device;
}

// Makes every check before the first change, so a refused move leaves the tree untouched, without
// stray folders above the destination. Moving an item onto itself is refused as already existing.
platform::Result<void> MemoryFileSystem::move(const ItemPath& source, const ItemPath& destination)
{
    std::lock_guard guard(lock_);
    if (!entries_.contains(source))
        return platform::FileError::noSuchFile();
    if (entries_.contains(destination))
        return platform::FileError::fileExists();
    // A real rename refuses this too: the subtree would have to contain itself.
    if (destination.isInside(source))
        return platform::FileError::writeUnknown("The item can’t be moved into itself.");
    // Nor can an item go below a file or a link: a real rename fails there, and here the item would
    // be filed where no listing reaches it.
    ItemPath above = destination.parent();
    // Finds the nearest ancestor that exists. For "/a/f/x/y" with a file at "/a/f", the walk stops
    // at "/a/f" and the move is refused.
    while (!above.isRoot() && !entries_.contains(above))
        above = above.parent();
    if (!above.isRoot() && !entries_.at(above).node.isFolder())
        return platform::FileError::writeUnknown("A file stands where a folder should be.");
    createFoldersAbove(destination);

    // The paths are collected first because the next loop erases from entries_, which must not
    // happen while iterating over it.
    std::vector<ItemPath> moving;
    for (const auto& [key, entry] : entries_)
        if (key.isSameOrInside(source))
            moving.push_back(key);
    // Entries wait here until all old paths are gone, so that taking out and putting back do not
    // mix.
    std::vector<std::pair<ItemPath, Entry>> moved;
    moved.reserve(moving.size());
    for (const auto& old : moving) {
        auto entry = std::move(entries_.at(old));
        entries_.erase(old);
        if (!old.isRoot()) {
            auto siblings = kids_.find(old.parent());
            if (siblings != kids_.end())
                siblings->second.erase(old);
        }
        // Moving "/a/b" to "/c/d" turns "/a/b/e/f" into "/c/d/e/f". The part below is always
        // present here, as every path but the source itself lies inside it.
        const ItemPath renamed = old == source ? destination : destination.appending(*old.partsBelow(source));
        // Only the path changes; number, dates, owner and mode travel with the item, as in a
        // rename.
        entry.node.path = renamed;
        moved.emplace_back(renamed, std::move(entry));
    }
    for (auto& [path, entry] : moved) {
        if (!path.isRoot())
            kids_[path.parent()].insert(path);
        entries_[path] = std::move(entry);
    }
    return {};
}

std::vector<ItemPath> MemoryFileSystem::allPaths() const
{
    std::lock_guard guard(lock_);
    std::vector<ItemPath> paths;
    paths.reserve(entries_.size());
    for (const auto& [path, entry] : entries_)
        paths.push_back(path);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<std::string> MemoryFileSystem::text(std::string_view path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(ItemPath(path));
    if (found == entries_.end() || found->second.node.kind != Node::Kind::file)
        return std::nullopt;
    return platform::unicode::repaired(platform::textOf(found->second.data));
}

std::optional<Node> MemoryFileSystem::node(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return std::nullopt;
    return found->second.node;
}

std::vector<Node> MemoryFileSystem::children(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    std::vector<Node> result;
    const auto found = entries_.find(path);
    // The same three conditions decide entries and canList and must stay alike, or an unlistable
    // folder would be told apart differently by each.
    if (found == entries_.end() || !found->second.node.isFolder() || unlistable_.contains(path))
        return result;
    const auto listed = kids_.find(path);
    if (listed == kids_.end())
        return result;
    for (const auto& child : listed->second) {
        const auto entry = entries_.find(child);
        if (entry != entries_.end())
            result.push_back(entry->second.node);
    }
    return result;
}

// Tests and lists under one hold of the lock, so the answer describes a single state; canList
// followed by children could see a change in between.
std::optional<std::vector<FolderEntry>> MemoryFileSystem::entries(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end() || !found->second.node.isFolder() || unlistable_.contains(path))
        return std::nullopt;
    std::vector<FolderEntry> result;
    if (const auto listed = kids_.find(path); listed != kids_.end()) {
        for (const auto& child : listed->second)
            if (const auto entry = entries_.find(child); entry != entries_.end())
                result.push_back({child.name(), entry->second.node.kind});
    }
    return result;
}

bool MemoryFileSystem::canList(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    return found != entries_.end() && found->second.node.isFolder() && !unlistable_.contains(path);
}

std::int64_t MemoryFileSystem::size(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end())
        return 0;
    // A file or link asked for directly counts its own blocks.
    if (!found->second.node.isFolder())
        return allocation(found->second.node.bytes);
    std::int64_t total = 0;
    std::vector<ItemPath> stack{path};
    std::set<ItemPath> seen;
    while (!stack.empty()) {
        const ItemPath folder = std::move(stack.back());
        stack.pop_back();
        // Each folder is counted once, which also guarantees that the walk ends.
        if (!seen.insert(folder).second)
            continue;
        const auto listed = kids_.find(folder);
        if (listed == kids_.end())
            continue;
        for (const auto& child : listed->second) {
            const auto entry = entries_.find(child);
            if (entry == entries_.end())
                continue;
            // Links below the folder add nothing and are not followed, and folders add only their
            // files: files of 1 and 5000 bytes give 4096 + 8192 = 12288.
            if (entry->second.node.kind == Node::Kind::file)
                total += allocation(entry->second.node.bytes);
            else if (entry->second.node.isFolder())
                stack.push_back(child);
        }
    }
    return total;
}

std::optional<Bytes> MemoryFileSystem::read(const ItemPath& path, std::int64_t limit) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end() || found->second.node.kind != Node::Kind::file)
        return std::nullopt;
    const auto& data = found->second.data;
    // Clamped while still signed, so a negative limit gives no bytes instead of a huge count. For
    // a 10-byte file, limit 4 gives the first 4 bytes and limit 50 all 10.
    const auto count =
        static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(data.size())));
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count));
}

std::optional<ItemPath> MemoryFileSystem::linkTarget(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto found = entries_.find(path);
    if (found == entries_.end() || !found->second.target)
        return std::nullopt;
    const std::string& target = *found->second.target;
    // The test for empty comes first, since an empty string has no front character to read.
    if (!target.empty() && target.front() == '/')
        return ItemPath(target);
    // A link "/a/l" with target "b/c" gives "/a/b/c".
    return path.parent().appending(target);
}

bool MemoryFileSystem::isNetwork(const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    for (const auto& root : network_)
        if (path.isSameOrInside(root))
            return true;
    return false;
}

} // namespace uninstall
