#pragma once

#include "UninstallCore/filesystem/ForwardingFileSystem.h"

#include <functional>

namespace uninstall {

/// A view of another file system that a search can be abandoned through without interrupting it:
/// once `late` answers true, every question is answered with nothing (no node, an empty list,
/// false, 0), so the search runs to its end at once and whoever set the test drops its result.
/// Whether a volume is a network volume still comes from the base.
class Cutoff final : public ForwardingFileSystem {
public:
    /// `late` is asked before every operation, on the calling thread; it must be safe from any thread
    /// and is not expected to turn false again.
    Cutoff(FileSystemRef base, std::function<bool()> late);

    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    bool listsWhole(const ItemPath& path) const override;
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;
    std::shared_ptr<const std::vector<FolderEntry>> sharedEntries(const ItemPath& path) const override;

private:
    std::function<bool()> late_;
};

} // namespace uninstall
