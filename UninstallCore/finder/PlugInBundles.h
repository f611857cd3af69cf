#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// Plug-in bundles in the Library's plug-in folders whose identifier belongs to the app.
void plugInBundles(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
