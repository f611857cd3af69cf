#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// Entries of the Library's Group Containers and Application Scripts named after the app's signing
/// team, kept while other installed apps of the team stay; then the scripts folders of the app's
/// certain group containers.
void teamFolders(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
