#pragma once

#include "UninstallCore/filesystem/ForwardingFileSystem.h"

namespace uninstall {

/// Remembers folder listings of another file system for the length of one search, so that the many
/// finders and the clash walk of a search list each folder once. Everything but listings is passed
/// through. The lock guards the cache only and is never held while the base works.
class Listings final : public ForwardingFileSystem {
public:
    explicit Listings(FileSystemRef base);

    /// The base's listing the first time, the remembered one after (an empty listing included).
    std::vector<Node> children(const ItemPath& path) const override;
    /// The same for a listing of names and kinds, remembered on its own.
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;
    /// The remembered listing of names and kinds itself.
    std::shared_ptr<const std::vector<FolderEntry>> sharedEntries(const ItemPath& path) const override;

private:
    RememberedAnswers<std::vector<Node>> kids_;
    RememberedAnswers<std::shared_ptr<const std::vector<FolderEntry>>> entries_;
};

} // namespace uninstall
