/*
 * Defaults for calls a back end may leave alone: the batches loop over its own `move` and
 * `putBack`, one item at a time.
 */
#include "UninstallCore/trash/Trash.h"

namespace uninstall {

std::vector<platform::Result<ItemPath>> Trash::moveAll(const std::vector<ItemPath>& paths)
{
    std::vector<platform::Result<ItemPath>> outcomes;
    outcomes.reserve(paths.size());
    for (const auto& path : paths)
        outcomes.push_back(move(path));
    return outcomes;
}

std::vector<platform::Result<void>> Trash::putBackAll(const std::vector<Pair>& pairs)
{
    std::vector<platform::Result<void>> outcomes;
    outcomes.reserve(pairs.size());
    // Strictly one after another: when two pairs name the same original path, the second fails
    // once the first has landed there.
    for (const auto& pair : pairs)
        outcomes.push_back(putBack(pair.trashed, pair.original));
    return outcomes;
}

bool Trash::canTrashFound(const ItemPath& path, const Node&) const { return canTrash(path); }

std::optional<ItemPath> Trash::folderFor(const ItemPath&) const { return std::nullopt; }

} // namespace uninstall
