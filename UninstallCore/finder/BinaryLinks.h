#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// Links in the command-line tool folders that point into the app bundle.
void binaryLinks(Matcher::Builder& builder);

} // namespace uninstall::finders
