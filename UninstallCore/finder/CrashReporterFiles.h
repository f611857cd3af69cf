#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// Files "<executable>_<UUID>.plist" in the Library's Application Support/CrashReporter, unless another
/// installed app has the same executable name.
void crashReporterFiles(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
