/*
 * Hashes the same five fields that the defaulted equality compares, so equal games get equal
 * hashes.
 */
#include "UninstallCore/games/Game.h"

#include "platform/base/Hashing.h"

std::size_t std::hash<uninstall::Game>::operator()(const uninstall::Game& game) const noexcept
{
    std::size_t seed = std::hash<std::string>{}(game.name);
    platform::hashCombine(seed, static_cast<int>(game.source));
    platform::hashCombine(seed, game.folder);
    // A missing manifest hashes as an empty path; the has_value() line then tells it from a
    // manifest whose path is empty.
    platform::hashCombine(seed, game.manifest.value_or(uninstall::ItemPath()));
    platform::hashCombine(seed, game.manifest.has_value());
    platform::hashCombine(seed, game.launcherID);
    return seed;
}
