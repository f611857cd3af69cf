#pragma once

#include "UninstallCore/filesystem/FileSystem.h"

#include <mutex>
#include <unordered_map>

namespace uninstall {

/// A file system that answers every question by asking another one. Views over a file system (a
/// cache, a cut-off) derive from it and override only the operations they change; a view that
/// changes listings changes `entries` with `children`, as both list a folder.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystemRef base);

    std::optional<Node> node(const ItemPath& path) const override;
    std::vector<Node> children(const ItemPath& path) const override;
    bool canList(const ItemPath& path) const override;
    std::int64_t size(const ItemPath& path) const override;
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override;
    std::optional<ItemPath> linkTarget(const ItemPath& path) const override;
    bool isNetwork(const ItemPath& path) const override;
    bool listsWhole(const ItemPath& path) const override;
    std::optional<std::vector<FolderEntry>> entries(const ItemPath& path) const override;

protected:
    const FileSystem& base() const { return *base_; }

private:
    FileSystemRef base_;
};

/// The answers of one operation per path, kept for the life of the object (an absent or empty answer
/// too). The lock guards the map only and is never held while the answer is worked out: two threads
/// that miss the same path both ask, and the later store wins with the same answer.
template <typename Value>
class RememberedAnswers {
public:
    template <typename Ask>
    Value answer(const ItemPath& path, Ask ask) const
    {
        {
            std::lock_guard guard(lock_);
            if (const auto found = answers_.find(path); found != answers_.end())
                return found->second;
        }
        Value answer = ask();
        std::lock_guard guard(lock_);
        answers_.insert_or_assign(path, answer);
        return answer;
    }

private:
    mutable std::mutex lock_;
    mutable std::unordered_map<ItemPath, Value> answers_;
};

} // namespace uninstall
