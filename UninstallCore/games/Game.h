#pragma once

#include "UninstallCore/catalog/AppSource.h"
#include "UninstallCore/paths/ItemPath.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace uninstall {

/// A game a launcher installed and keeps, shown and removed like an app. Identified by its folder.
struct Game {
    /// Steam's "name", or the Battle.net folder's name.
    std::string name{};
    /// `steam` or `battleNet`.
    AppSource source = AppSource::steam;
    ItemPath folder{};
    /// The Steam app manifest; none for Battle.net.
    std::optional<ItemPath> manifest{};
    /// Steam's "appid"; empty when the manifest has none, and always for Battle.net.
    std::string launcherID{};

    const ItemPath& id() const { return folder; }

    friend bool operator==(const Game&, const Game&) = default;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::Game> {
    std::size_t operator()(const uninstall::Game& game) const noexcept;
};
