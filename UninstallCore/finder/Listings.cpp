#include "UninstallCore/finder/Listings.h"

namespace uninstall {

Listings::Listings(FileSystemRef base) : base_(std::move(base)) { }

std::optional<Node> Listings::node(const ItemPath& path) const
{
    return base_->node(path);
}

std::vector<Node> Listings::children(const ItemPath& path) const
{
    {
        std::lock_guard guard(lock_);
        if (const auto found = kids_.find(path); found != kids_.end())
            return found->second;
    }
    // Two threads that miss the same folder both list it; the later store wins, with the same answer.
    auto listing = base_->children(path);
    std::lock_guard guard(lock_);
    kids_[path] = listing;
    return listing;
}

bool Listings::canList(const ItemPath& path) const
{
    return base_->canList(path);
}

std::int64_t Listings::size(const ItemPath& path) const
{
    return base_->size(path);
}

std::optional<platform::Bytes> Listings::read(const ItemPath& path, std::int64_t limit) const
{
    return base_->read(path, limit);
}

std::optional<ItemPath> Listings::linkTarget(const ItemPath& path) const
{
    return base_->linkTarget(path);
}

bool Listings::isNetwork(const ItemPath& path) const
{
    return base_->isNetwork(path);
}

} // namespace uninstall
