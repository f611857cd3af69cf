#pragma once

#include "UninstallCore/filesystem/FileSystem.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>

namespace testsupport {

/// Passes every question to another file system and counts the calls of each operation per path, so
/// that a test can show how often, and whether at all, a folder was listed or a file read. A listing
/// of names and kinds is made of `canList` and `children` here, and counted as those.
class CountingFileSystem final : public uninstall::FileSystem {
public:
    /// The seven operations, in the protocol's order.
    enum class Operation { node, children, canList, size, read, linkTarget, isNetwork };

    explicit CountingFileSystem(uninstall::FileSystemRef base);

    const uninstall::FileSystemRef& base() const { return base_; }
    /// The calls of the operation with exactly this path.
    int count(Operation operation, const uninstall::ItemPath& path) const;
    /// The calls of the operation with any path.
    int total(Operation operation) const;
    /// Forgets every count.
    void reset();
    /// Calls `hook` with each question after counting it and before passing it on, outside the lock,
    /// so that a test can act at a chosen point of a search. Set it before the file system is used.
    void onCall(std::function<void(Operation, const uninstall::ItemPath&)> hook) { hook_ = std::move(hook); }

    std::optional<uninstall::Node> node(const uninstall::ItemPath& path) const override;
    std::vector<uninstall::Node> children(const uninstall::ItemPath& path) const override;
    bool canList(const uninstall::ItemPath& path) const override;
    std::int64_t size(const uninstall::ItemPath& path) const override;
    std::optional<platform::Bytes> read(const uninstall::ItemPath& path, std::int64_t limit) const override;
    std::optional<uninstall::ItemPath> linkTarget(const uninstall::ItemPath& path) const override;
    bool isNetwork(const uninstall::ItemPath& path) const override;

private:
    void note(Operation operation, const uninstall::ItemPath& path) const;

    uninstall::FileSystemRef base_;
    mutable std::mutex lock_;
    mutable std::array<std::map<uninstall::ItemPath, int>, 7> counts_;
    std::function<void(Operation, const uninstall::ItemPath&)> hook_;
};

} // namespace testsupport
