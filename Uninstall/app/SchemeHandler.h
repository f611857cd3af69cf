#pragma once

#include "platform/base/Error.h"

#include <optional>
#include <string>

namespace uninstall::app {

/// Makes this program the desktop's opener of the application's URLs, as desktop programs register
/// themselves: its desktop entry in the user's applications folder, made the scheme's default handler
/// with `xdg-mime`. The entry names a launcher in the user's data folder, which starts this program on
/// the Mac in the folder `macFolder` when given, so that the desktop's generic opener, which reads no
/// quotes, starts it whatever its paths hold. Written only when the entry or the launcher there is not
/// already this one, so that the first start, a moved bundle or a start on another Mac registers and
/// every other start leaves it alone; when the launcher's path cannot be carried, nothing is written and
/// the log says why. The tool runs on its own, not waited for. True when the entry is this program's
/// and, when it was written anew, the tool started.
bool registerSchemeHandler(const std::string& bundleId, const std::string& name,
                           const std::optional<std::string>& macFolder);

/// Takes the registration away again: the desktop entry, its launcher, and the scheme's default
/// handler in the user's "mimeapps.list" while that still names this entry. Fails with the first file
/// that could not be changed; the others are taken away all the same.
platform::Result<void> unregisterSchemeHandler(const std::string& bundleId);

} // namespace uninstall::app
