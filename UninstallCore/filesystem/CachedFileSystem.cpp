/*
 * Answers node, children, size and entries from one map per operation and asks the base only on a
 * miss. The maps are separate, so children and entries of the same folder each reach the base
 * once.
 */
#include "UninstallCore/filesystem/CachedFileSystem.h"

namespace uninstall {

CachedFileSystem::CachedFileSystem(FileSystemRef base) : ForwardingFileSystem(std::move(base)) {}

std::optional<Node> CachedFileSystem::node(const ItemPath& path) const
{
    return nodes_.answer(path, [&] { return base().node(path); });
}

std::vector<Node> CachedFileSystem::children(const ItemPath& path) const
{
    return kids_.answer(path, [&] { return base().children(path); });
}

std::int64_t CachedFileSystem::size(const ItemPath& path) const
{
    return sizes_.answer(path, [&] { return base().size(path); });
}

std::optional<std::vector<FolderEntry>> CachedFileSystem::entries(const ItemPath& path) const
{
    return entries_.answer(path, [&] { return base().entries(path); });
}

} // namespace uninstall
