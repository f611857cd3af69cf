/*
 * Hands each operation it overrides to the base unchanged. Operations it does not override, such
 * as nodes, keep, newestChange and hasLinkAbove, run their FileSystem defaults on this object, so
 * they come back through a derived view's own node, children or read. The base is shared, which
 * keeps it alive as long as the view, and must not be null.
 */
#include "UninstallCore/filesystem/ForwardingFileSystem.h"

namespace uninstall {

ForwardingFileSystem::ForwardingFileSystem(FileSystemRef base) : base_(std::move(base)) {}

std::optional<Node> ForwardingFileSystem::node(const ItemPath& path) const { return base_->node(path); }

std::vector<Node> ForwardingFileSystem::children(const ItemPath& path) const { return base_->children(path); }

bool ForwardingFileSystem::canList(const ItemPath& path) const { return base_->canList(path); }

std::int64_t ForwardingFileSystem::size(const ItemPath& path) const { return base_->size(path); }

std::optional<platform::Bytes> ForwardingFileSystem::read(const ItemPath& path, std::int64_t limit) const
{
    return base_->read(path, limit);
}

std::optional<ItemPath> ForwardingFileSystem::linkTarget(const ItemPath& path) const { return base_->linkTarget(path); }

bool ForwardingFileSystem::isNetwork(const ItemPath& path) const { return base_->isNetwork(path); }

bool ForwardingFileSystem::listsWhole(const ItemPath& path) const { return base_->listsWhole(path); }

std::optional<std::vector<FolderEntry>> ForwardingFileSystem::entries(const ItemPath& path) const
{
    return base_->entries(path);
}

} // namespace uninstall
