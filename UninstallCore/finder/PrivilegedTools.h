#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// The privileged helper tools in the Library's PrivilegedHelperTools: by name, or run by a launch
/// daemon of the app matched so far.
void privilegedTools(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
