#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// The metadata files of UUID-named containers read in one search, at most.
inline constexpr int mostContainerReads = 400;

/// Containers named by a UUID whose metadata names the app or one of its parts; at most
/// `mostContainerReads` metadata files per search, only when the matcher reads containers.
void uuidContainers(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
