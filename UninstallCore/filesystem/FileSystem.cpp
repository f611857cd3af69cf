/*
 * Builds the richer questions (plists, JSON, ancestor links, newest date) out of the primitive
 * operations. The calls go through the virtual methods of the same object, so an override of node,
 * children or read also changes what is built on it. Failures travel up as nothing, false or an
 * empty list.
 */
#include "UninstallCore/filesystem/FileSystem.h"

#include "platform/json/JSON.h"

namespace uninstall {

bool FileSystem::listsWhole(const ItemPath& path) const { return canList(path); }

std::optional<std::vector<FolderEntry>> FileSystem::entries(const ItemPath& path) const
{
    // Asked first because children gives the same empty list for an empty folder and for one that
    // cannot be listed.
    if (!canList(path))
        return std::nullopt;
    std::vector<FolderEntry> result;
    for (const Node& child : children(path))
        result.push_back({child.path.name(), child.kind});
    return result;
}

namespace {

/// A folder kept by its path alone: each read below it goes by the whole path.
class PathKeptFolder final : public KeptFolder {
public:
    PathKeptFolder(const FileSystem& fs, ItemPath path) : KeptFolder(std::move(path)), fs_(fs) {}

    std::optional<std::vector<FolderEntry>> entries() const override { return fs_.entries(path()); }
    std::unique_ptr<KeptFolder> keep(std::string_view below) const override
    {
        // Nothing is opened here, so keeping an absent folder succeeds too; its entries and reads
        // then give nothing.
        return std::make_unique<PathKeptFolder>(fs_, path().appending(below));
    }
    std::optional<platform::Bytes> read(std::string_view below, std::int64_t limit) const override
    {
        return fs_.read(path().appending(below), limit);
    }

private:
    // Not owned: the file system must outlive this folder and every folder kept from it.
    const FileSystem& fs_;
};

// Shared by both plist methods, so a kept folder and a whole path accept the same data: parsed,
// with a dictionary on top.
std::optional<platform::PlistDictionary> dictionaryOf(const std::optional<platform::Bytes>& data)
{
    if (!data)
        return std::nullopt;
    auto value = platform::plist::parse(*data);
    if (!value || !value->dictionary())
        return std::nullopt;
    return std::move(*value->dictionary());
}

} // namespace

std::optional<platform::PlistDictionary> KeptFolder::plist(std::string_view below) const
{
    return dictionaryOf(read(below, FileSystem::plistLimit));
}

std::unique_ptr<KeptFolder> FileSystem::keep(const ItemPath& folder) const
{
    return std::make_unique<PathKeptFolder>(*this, folder);
}

std::shared_ptr<const std::vector<FolderEntry>> FileSystem::sharedEntries(const ItemPath& path) const
{
    auto listed = entries(path);
    if (!listed)
        return nullptr;
    // An empty folder gives a pointer to an empty list; only a failed listing gives null.
    return std::make_shared<const std::vector<FolderEntry>>(std::move(*listed));
}

std::vector<Node> FileSystem::nodes(const ItemPath& folder, const std::vector<std::string>& names) const
{
    std::vector<Node> result;
    for (const std::string& name : names)
        if (auto found = node(folder.appending(name)))
            result.push_back(std::move(*found));
    return result;
}

// Walks with a stack of folders still to list. The folder's own date is not looked at, and a
// folder without items gives `from`.
std::optional<platform::Date> FileSystem::newestChange(const ItemPath& folder, platform::Date from,
                                                       int mostEntries) const
{
    platform::Date newest = from;
    std::vector<ItemPath> folders{folder};
    int visited = 0;
    while (!folders.empty()) {
        const ItemPath next = std::move(folders.back());
        folders.pop_back();
        for (const Node& child : children(next)) {
            // Counted before the date is used: with mostEntries 2, two items still give a date and
            // a third gives nothing, whatever was found so far.
            if (++visited > mostEntries)
                return std::nullopt;
            if (child.modified >= newest)
                newest = child.modified;
            if (child.isFolder())
                folders.push_back(child.path);
        }
    }
    return newest;
}

std::optional<platform::PlistDictionary> FileSystem::plist(const ItemPath& path) const
{
    return dictionaryOf(read(path, plistLimit));
}

std::optional<platform::JSON> FileSystem::json(const ItemPath& path) const
{
    auto data = read(path, jsonLimit);
    if (!data)
        return std::nullopt;
    auto value = platform::json::parse(*data);
    // A bare number or string is valid JSON but is refused here.
    if (!value || !(value->is_object() || value->is_array()))
        return std::nullopt;
    return value;
}

bool FileSystem::exists(const ItemPath& path) const { return node(path).has_value(); }

bool FileSystem::isFolder(const ItemPath& path) const
{
    const auto found = node(path);
    return found && found->isFolder();
}

bool FileSystem::hasLinkAbove(const ItemPath& path) const
{
    // Starts at the parent, so a link at the path itself does not count. For "/a/b/c/d" only
    // "/a/b/c" is looked at, as "/a/b" has two parts. An ancestor without a node is passed over.
    for (ItemPath folder = path.parent(); folder.depth() >= 3; folder = folder.parent()) {
        const auto found = node(folder);
        if (found && found->isLink())
            return true;
    }
    return false;
}

} // namespace uninstall
