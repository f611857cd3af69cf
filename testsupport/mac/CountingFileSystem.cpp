/*
 * Each question goes through note, which raises the counter for its operation and path and then
 * calls the hook, before the base gets the question and its answer is returned unchanged. The
 * counters are mutable because the questions are const, and one mutex guards them in recording,
 * reading and resetting alike.
 */
#include "testsupport/mac/CountingFileSystem.h"

namespace testsupport {

using uninstall::ItemPath;
using uninstall::Node;

CountingFileSystem::CountingFileSystem(uninstall::FileSystemRef base) : base_(std::move(base)) {}

void CountingFileSystem::note(Operation operation, const ItemPath& path) const
{
    {
        // The guard's scope ends before the hook runs, so a hook may itself call count, total or
        // reset; with this non-recursive mutex still held that would deadlock.
        std::lock_guard guard(lock_);
        ++counts_[static_cast<std::size_t>(operation)][path];
    }
    if (hook_)
        hook_(operation, path);
}

int CountingFileSystem::count(Operation operation, const ItemPath& path) const
{
    std::lock_guard guard(lock_);
    const auto& counts = counts_[static_cast<std::size_t>(operation)];
    const auto found = counts.find(path);
    // A path never asked about counts as 0, and looking it up with find adds no entry for it.
    return found == counts.end() ? 0 : found->second;
}

int CountingFileSystem::total(Operation operation) const
{
    std::lock_guard guard(lock_);
    int total = 0;
    for (const auto& [path, count] : counts_[static_cast<std::size_t>(operation)])
        total += count;
    return total;
}

void CountingFileSystem::reset()
{
    std::lock_guard guard(lock_);
    for (auto& counts : counts_)
        counts.clear();
}

std::optional<Node> CountingFileSystem::node(const ItemPath& path) const
{
    note(Operation::node, path);
    return base_->node(path);
}

std::vector<Node> CountingFileSystem::children(const ItemPath& path) const
{
    note(Operation::children, path);
    return base_->children(path);
}

bool CountingFileSystem::canList(const ItemPath& path) const
{
    note(Operation::canList, path);
    return base_->canList(path);
}

std::int64_t CountingFileSystem::size(const ItemPath& path) const
{
    note(Operation::size, path);
    return base_->size(path);
}

std::optional<platform::Bytes> CountingFileSystem::read(const ItemPath& path, std::int64_t limit) const
{
    note(Operation::read, path);
    return base_->read(path, limit);
}

std::optional<ItemPath> CountingFileSystem::linkTarget(const ItemPath& path) const
{
    note(Operation::linkTarget, path);
    return base_->linkTarget(path);
}

bool CountingFileSystem::isNetwork(const ItemPath& path) const
{
    note(Operation::isNetwork, path);
    return base_->isNetwork(path);
}

} // namespace testsupport
