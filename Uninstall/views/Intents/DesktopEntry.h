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

/// Whether a text reads back as itself from a desktop file's value (the Desktop Entry rules, Thunar's
/// XML): UTF-8 without a control character (C0, DEL or C1), none of which such a file can carry.
bool carriesInDesktopFiles(std::string_view text);

/// Whether a path reaches a program unchanged through every reader of an "Exec" value, the desktop's
/// generic opener too, which splits the value at blanks, reads no quotes, escapes or "%%", and expands
/// patterns: only letters, digits and "/._-+,:@".
bool isPlainPath(std::string_view path);

/// One argument of an "Exec" value: as it is where it holds nothing the Desktop Entry rules reserve
/// (with "%" doubled), else quoted and escaped as they ask. Only for a text that `carriesInDesktopFiles`.
std::string execArgument(std::string_view argument);

/// The program the desktop entry starts: a shell script of the application's own in the user's data
/// folder ("<data>/<bundleId>/start"), which starts the program with the arguments it is given. Its path
/// is the only one the entry names, so that every reader of the entry, the generic opener included,
/// reaches the program whatever the program's and the Mac's paths hold.
std::filesystem::path launcherFile(const std::filesystem::path& dataFolder, std::string_view bundleId);

/// The launcher's text: it starts `program`, on the Mac in the folder `roots` when one is given, with the
/// arguments it is given after them. A shell's single quotes carry every byte a path can hold.
std::string launcherScript(const std::filesystem::path& program, const std::optional<std::string>& roots);

/// The shell that starts a launcher whose path is not plain.
inline constexpr std::string_view launcherShell = "/bin/sh";

/// The application's desktop entry: it opens the URLs of the application's scheme with the `launcher`,
/// and offers the shortcuts of the application as the entry's actions, each starting the launcher with
/// the switch of its intent. A launcher whose path is not plain (`isPlainPath`) is named as the shell's
/// argument. Nothing when the launcher's path cannot be carried (`carriesInDesktopFiles`).
std::optional<std::string> desktopEntry(std::string_view name, const std::filesystem::path& launcher);

/// The user's "mimeapps.list" (nothing when there is none) with the entry `entryName` made the default
/// of `type`, read as GLib's key-file reader reads it: put first in each list of the type's defaults
/// that does not begin with it, the user's list kept behind it, so that `mimeAppsWithout` gives back the
/// default the user had; else a list of its own, after the first header of the defaults, or with a
/// header of its own at the end. The rest of the file stays byte for byte as it was. Nothing when the
/// entry is the default already.
std::optional<std::string> mimeAppsWithDefault(const std::optional<std::string>& current, std::string_view type,
                                               std::string_view entryName);

/// The text of a "mimeapps.list" in which `type` no longer names the entry `entryName`, in its default
/// and in its added associations, read as GLib's key-file reader reads it: the entry taken out of each
/// list that names it, with its ";", the rest of the list as it was written; a list of nothing but the
/// entry taken out whole, line end and all. Nothing when no list names it, so that a default the user gave
/// another program since stays as it is. Every other byte stays as it was.
std::optional<std::string> mimeAppsWithout(const std::string& current, std::string_view type,
                                           std::string_view entryName);

/// "$XDG_DATA_HOME/applications" when that is an absolute path, else "<home>/.local/share/applications".
std::filesystem::path applicationsFolder(const std::optional<std::string>& dataHome, const std::string& home);

} // namespace uninstall::views
