#pragma once

#include "UninstallCore/filesystem/ForwardingFileSystem.h"

namespace uninstall {

/// Remembers nodes, listings (of both kinds) and sizes of another file system for one pass over many apps, so that
/// shared Library folders are listed and measured once. Never forgets and never looks again.
/// The locks guard the maps only and are never held while the base works.
class CachedFileSystem final : public ForwardingFileSystem {
public:
    explicit CachedFileSystem(FileSystemRef base);

    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;

private:
    RememberedAnswers<std::optional<Node>> nodes_;
    RememberedAnswers<std::vector<Node>> kids_;
    RememberedAnswers<std::int64_t> sizes_;
    RememberedAnswers<std::optional<std::vector<FolderEntry>>> entries_;
};

} // namespace uninstall
