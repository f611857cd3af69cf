#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// Items named by an identifier of the app in the temporary folders.
void temporaryFolderStep(Matcher::Builder& builder);

} // namespace uninstall::finders
