/*
 * Answers folder listings from two separate caches, one for nodes and one for names and kinds, and
 * asks the base file system when a cache has no answer.
 */
#include "UninstallCore/finder/Listings.h"

namespace uninstall {

Listings::Listings(FileSystemRef base) : ForwardingFileSystem(std::move(base)) {}

std::vector<Node> Listings::children(const ItemPath& path) const
{
    return kids_.answer(path, [&] { return base().children(path); });
}

std::optional<std::vector<FolderEntry>> Listings::entries(const ItemPath& path) const
{
    // A null pointer means no listing; otherwise the caller gets its own copy.
    if (const auto listed = sharedEntries(path))
        return *listed;
    return std::nullopt;
}

std::shared_ptr<const std::vector<FolderEntry>> Listings::sharedEntries(const ItemPath& path) const
{
    return entries_.answer(path, [&] { return base().sharedEntries(path); });
}

} // namespace uninstall
