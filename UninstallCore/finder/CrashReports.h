#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// Crash reports in the Library's diagnostic reports and their "Retired" folder whose first line names
/// the app or one of its parts.
void crashReports(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
