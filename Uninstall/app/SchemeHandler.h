#pragma once

#include "platform/base/Error.h"

#include <optional>
#include <string>

namespace uninstall::app {

/// Makes this program the desktop's opener of the application's URLs, as desktop programs register
/// themselves: its desktop entry in the user's applications folder, made the scheme's default handler
/// in the user's "mimeapps.list", in front of the default the user had (`mimeAppsWithDefault`), where
/// `xdg-mime default` would put it. The entry names a launcher in the user's data folder, which starts
/// this program on the Mac in the folder `macFolder` when given, so that the desktop's generic opener,
/// which reads no quotes, starts it whatever its paths hold. Written only when the entry or the launcher
/// there is not already this one, so that the first start, a moved bundle or a start on another Mac
/// registers and every other start leaves it alone; when the launcher's path cannot be carried, or the
/// list cannot be read or written, the log says why. True when the entry is this program's and, when it
/// was written anew, the default is set.
bool registerSchemeHandler(const std::string& bundleId, const std::string& name,
                           const std::optional<std::string>& macFolder);

/// Takes the registration away again: the desktop entry, its launcher, and the entry from the scheme's
/// lists in the user's "mimeapps.list" while they still name it, so that the default the user had before
/// is the default again. Fails with the first file that could not be changed; the others are taken away
/// all the same.
platform::Result<void> unregisterSchemeHandler(const std::string& bundleId);

} // namespace uninstall::app
