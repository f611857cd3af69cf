#pragma once

#include "UninstallCore/finder/Matcher.h"

namespace uninstall::finders {

/// A web app's data: entries named exactly by its identifier in the user's Library places of the
/// Library table and in the web-app containers of Safari.
void safariWebApp(Matcher::Builder& builder);

} // namespace uninstall::finders
