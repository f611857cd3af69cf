#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// Login items, Safari extensions and system extensions inside the bundle, for information.
void insideBundle(Matcher::Builder& builder);

} // namespace uninstall::finders
