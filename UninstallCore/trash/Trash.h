#pragma once

#include "UninstallCore/filesystem/Node.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/base/Error.h"

#include <memory>
#include <optional>
#include <vector>

namespace uninstall {

/// How the core moves items to a Trash and back; it never deletes anything. Operations run on the
/// caller's thread and may block for long (a back end may wait for Finder or a password prompt).
/// Failures are the platform's file errors; callers show only their descriptions.
class Trash {
public:
    /// An item in a Trash and where it came from.
    struct Pair {
        ItemPath trashed;
        ItemPath original;
        friend bool operator==(const Pair&, const Pair&) = default;
    };

    virtual ~Trash() = default;

    /// The item exists and its volume has a Trash; false otherwise.
    virtual bool canTrash(const ItemPath& path) const = 0;
    /// `canTrash` for an item its caller has just looked at, `found` being what that look gave: a
    /// back end may take the item's volume from it instead of looking again. By default `canTrash`.
    virtual bool canTrashFound(const ItemPath& path, const Node& found) const;
    /// The full path where the item landed, which may carry another name than the item's own when
    /// that one is taken in the Trash: callers record it and never guess it.
    virtual platform::Result<ItemPath> move(const ItemPath& path) = 0;
    /// Moves the item back; fails, and moves nothing, when something is at the original path.
    virtual platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) = 0;

    /// One outcome per path, in input order, paired with the input by position; a failure does not
    /// stop the rest. By default `move` for each path in turn; a back end that moves a batch in one
    /// step still answers once per path, every path carrying the error when the whole batch fails.
    virtual std::vector<platform::Result<ItemPath>> moveAll(const std::vector<ItemPath>& paths);
    /// One outcome per pair, in input order; by default `putBack` for each pair in turn.
    virtual std::vector<platform::Result<void>> putBackAll(const std::vector<Pair>& pairs);

    /// The folder an item at the path would land in, at its top, so that a record of a move cut
    /// short can find the item there by its inode; nothing when the back end cannot tell (the
    /// default). May make a missing Trash folder, as `canTrash` may.
    virtual std::optional<ItemPath> folderFor(const ItemPath& path) const;
};

using TrashRef = std::shared_ptr<Trash>;

} // namespace uninstall
