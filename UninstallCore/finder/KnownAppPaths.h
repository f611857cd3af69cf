#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// The places the known-apps list names for the app that exist.
void knownAppPaths(Matcher::Builder& builder);

} // namespace uninstall::finders
