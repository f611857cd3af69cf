#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/roots/Roots.h"

#include <vector>

/// The tools that JetBrains Toolbox installed and keeps, read from its state file.
namespace uninstall::JetBrainsToolbox {

/// Each tool's "installLocation" in the state file, in order. Only an absolute path names a tool
/// folder: an empty or relative one would stand for the root folder and so for every app.
std::vector<ItemPath> tools(const Roots& roots, const FileSystem& fs);

/// The identities in order, those at, inside or around a tool path with the source `jetBrains`.
std::vector<AppIdentity> mark(std::vector<AppIdentity> apps, const std::vector<ItemPath>& tools);

} // namespace uninstall::JetBrainsToolbox
