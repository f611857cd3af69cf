#pragma once

#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/paths/ItemPath.h"

namespace uninstall::finders {

/// The kernel extensions in the Library's Extensions whose identifier belongs to the app.
void kernelExtensions(Matcher::Builder& builder, const ItemPath& root);

} // namespace uninstall::finders
