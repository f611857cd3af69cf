#include "UninstallCore/filesystem/CachedFileSystem.h"

namespace uninstall {

CachedFileSystem::CachedFileSystem(FileSystemRef base) : base_(std::move(base)) {}

template <typename Value, typename Ask>
Value CachedFileSystem::remembered(std::unordered_map<ItemPath, Value>& cache, const ItemPath& path, Ask ask) const
{
    {
        std::lock_guard guard(lock_);
        const auto found = cache.find(path);
        if (found != cache.end())
            return found->second;
    }
    Value answer = ask();
    std::lock_guard guard(lock_);
    cache.insert_or_assign(path, answer);
    return answer;
}

std::optional<Node> CachedFileSystem::node(const ItemPath& path) const
{
    return remembered(nodes_, path, [&] { return base_->node(path); });
}

std::vector<Node> CachedFileSystem::children(const ItemPath& path) const
{
    return remembered(kids_, path, [&] { return base_->children(path); });
}

std::int64_t CachedFileSystem::size(const ItemPath& path) const
{
    return remembered(sizes_, path, [&] { return base_->size(path); });
}

bool CachedFileSystem::canList(const ItemPath& path) const
{
    return base_->canList(path);
}

std::optional<platform::Bytes> CachedFileSystem::read(const ItemPath& path, std::int64_t limit) const
{
    return base_->read(path, limit);
}

std::optional<ItemPath> CachedFileSystem::linkTarget(const ItemPath& path) const
{
    return base_->linkTarget(path);
}

bool CachedFileSystem::isNetwork(const ItemPath& path) const
{
    return base_->isNetwork(path);
}

} // namespace uninstall
