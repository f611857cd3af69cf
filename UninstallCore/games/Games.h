#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/games/Game.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/roots/Roots.h"

#include <cstdint>
#include <vector>

/// Games that Steam and Battle.net installed, and what removing one moves. Reads through the file
/// system only; Steam and Battle.net are not told of a removal.
namespace uninstall::Games {

/// A manifest is read no further than this; a larger one is parsed from its start.
inline constexpr std::int64_t manifestLimit = 1'048'576;

/// The one Steam library read: ~/Library/Application Support/Steam/steamapps.
ItemPath steamAppsFolder(const Roots& roots);
/// One game per readable "appmanifest_*.acf" whose "installdir" names an existing folder directly in
/// "common", in listing order.
std::vector<Game> steam(const Roots& roots, const FileSystem& fs);
/// The folders of the application folders that hold a ".build.info" and are no app bundle.
std::vector<Game> battleNet(const Roots& roots, const FileSystem& fs);
/// The folder, then the manifest, each while it is there, with an identity standing for the game
/// ("game.<source>.<launcher id>", "game.<source>.folder" without one).
Findings findings(const Game& game, const FileSystem& fs);

} // namespace uninstall::Games
