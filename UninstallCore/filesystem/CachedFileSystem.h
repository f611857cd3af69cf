#pragma once

#include "UninstallCore/filesystem/FileSystem.h"

#include <mutex>
#include <unordered_map>

namespace uninstall {

/// Remembers nodes, listings and sizes of another file system for one pass over many apps, so that
/// shared Library folders are listed and measured once. Never forgets and never looks again.
/// The lock guards the maps only and is never held while the base works.
class CachedFileSystem final : public FileSystem {
public:
    explicit CachedFileSystem(FileSystemRef base);

    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    bool isNetwork(const ItemPath& path) const override;

private:
    template <typename Value, typename Ask>
    Value remembered(std::unordered_map<ItemPath, Value>& cache, const ItemPath& path, Ask ask) const;

    FileSystemRef base_;
    mutable std::mutex lock_;
    mutable std::unordered_map<ItemPath, std::vector<Node>> kids_;
    mutable std::unordered_map<ItemPath, std::optional<Node>> nodes_;
    mutable std::unordered_map<ItemPath, std::int64_t> sizes_;
};

} // namespace uninstall
