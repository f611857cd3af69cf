/*
 * Puts a test in front of a file system's operations: each override asks late_ once, then either
 * answers with nothing or forwards to the base. A call already running in the base is not
 * interrupted. An operation without an override here skips the test and keeps its inherited
 * behaviour.
 */
#include "UninstallCore/finder/Cutoff.h"

namespace uninstall {

// The test must hold a callable, since calling an empty std::function throws.
Cutoff::Cutoff(FileSystemRef base, std::function<bool()> late)
    : ForwardingFileSystem(std::move(base)), late_(std::move(late))
{
}

std::optional<Node> Cutoff::node(const ItemPath& path) const
{
    if (late_())
        return std::nullopt;
    return base().node(path);
}

std::vector<Node> Cutoff::children(const ItemPath& path) const
{
    if (late_())
        return {};
    return base().children(path);
}

bool Cutoff::canList(const ItemPath& path) const { return !late_() && base().canList(path); }

bool Cutoff::listsWhole(const ItemPath& path) const { return !late_() && base().listsWhole(path); }

std::int64_t Cutoff::size(const ItemPath& path) const
{
    // 0 also is the size of an empty file, so sizes gathered after the cutoff cannot be told from
    // real ones.
    if (late_())
        return 0;
    return base().size(path);
}

std::optional<platform::Bytes> Cutoff::read(const ItemPath& path, std::int64_t limit) const
{
    if (late_())
        return std::nullopt;
    return base().read(path, limit);
}

std::optional<ItemPath> Cutoff::linkTarget(const ItemPath& path) const
{
    if (late_())
        return std::nullopt;
    return base().linkTarget(path);
}

std::optional<std::vector<FolderEntry>> Cutoff::entries(const ItemPath& path) const
{
    if (late_())
        return std::nullopt;
    return base().entries(path);
}

std::shared_ptr<const std::vector<FolderEntry>> Cutoff::sharedEntries(const ItemPath& path) const
{
    if (late_())
        return nullptr;
    return base().sharedEntries(path);
}

} // namespace uninstall
