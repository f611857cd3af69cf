#pragma once

#include <optional>
#include <string>

namespace uninstall::app {

/// Makes this program the desktop's opener of the application's URLs, as desktop programs register
/// themselves: its desktop entry in the user's applications folder, made the scheme's default handler
/// with `xdg-mime`. Only when the entry there is not already this one, so that the first start, a moved
/// bundle or a start on another Mac (`macFolder`) registers and every other start leaves it alone. The
/// tool runs on its own, not waited for. True when the entry is this program's and, when it was written
/// anew, the tool started.
bool registerSchemeHandler(const std::string& bundleId, const std::string& name,
                           const std::optional<std::string>& macFolder);

} // namespace uninstall::app
