#pragma once

#include "UninstallCore/filesystem/FileSystem.h"

#include <mutex>
#include <unordered_map>

namespace uninstall {

/// Remembers folder listings of another file system for the length of one search, so that the many
/// finders and the clash walk of a search list each folder once. Everything but listings is passed
/// through. The lock guards the cache only and is never held while the base works.
class Listings final : public FileSystem {
public:
    explicit Listings(FileSystemRef base);

    std::optional<Node> node(const ItemPath& path) const override;
    /// The base's listing the first time, the remembered one after (an empty listing included).
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    bool isNetwork(const ItemPath& path) const override;

private:
    FileSystemRef base_;
    mutable std::mutex lock_;
    mutable std::unordered_map<ItemPath, std::vector<Node>> kids_;
};

} // namespace uninstall
