#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall::views {

/// The scheme whose URLs the desktop hands to the application.
inline constexpr std::string_view schemeHandlerType = "x-scheme-handler/harrowly-uninstall";

/// The file name of the application's desktop entry, which is also the name the desktop knows it by:
/// its bundle identifier.
std::string desktopEntryName(std::string_view bundleId);

/// One argument of an "Exec" value: as it is where it holds nothing the Desktop Entry rules reserve
/// (with "%" doubled), else quoted and escaped as they ask.
std::string execArgument(std::string_view argument);

/// The application's desktop entry: it opens the URLs of the application's scheme with `program`, on the
/// Mac in the folder `roots` when one is given, and offers the shortcuts of the application as the
/// entry's actions, each starting the program with the switch of its intent.
std::string desktopEntry(std::string_view name, const std::filesystem::path& program,
                         const std::optional<std::string>& roots);

/// "$XDG_DATA_HOME/applications" when that is an absolute path, else "<home>/.local/share/applications".
std::filesystem::path applicationsFolder(const std::optional<std::string>& dataHome, const std::string& home);

} // namespace uninstall::views
