#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// The app's application-group containers below the root; kept, naming the sharers, while other
/// installed apps of the group stay (the family's group counts every app of the family).
void groupContainers(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
