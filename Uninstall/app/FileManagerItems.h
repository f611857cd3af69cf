#pragma once

#include "platform/base/Error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uninstall::views {
struct UserFolders;
} // namespace uninstall::views

namespace uninstall::app {

/// Puts Folderlens's item, "Review Its Files in Uninstall", in the context menus of the file managers
/// present (Nautilus, Nemo, Dolphin and Thunar, each where its program is on the search path), in the
/// user's own folders: the Folderlens of this program's bundle, on the Mac in the folder `macFolder`
/// when given. A file is written only when it does not hold the item as it should be, so that the
/// first start, a moved bundle or a start on another Mac writes and every other start leaves it alone.
/// A file that is a link is written where the link leads. A file that cannot carry the paths is left
/// as it is, and the log says why; so is a Thunar file of the user's that is no well-formed list of
/// actions. The files written.
std::vector<std::filesystem::path> installFileManagerItems(const std::string& bundleId,
                                                           const std::optional<std::string>& macFolder);

/// Takes the items of `installFileManagerItems` away again, from every manager's folder whether the
/// manager is present or not: our files, and our action from Thunar's, whose other actions stay; the
/// Thunar file that was made for our action alone goes with it. A Thunar file that is no well-formed
/// list of actions is left as it is, and the log says why. Fails with the first file that could not be
/// changed; the others are taken away all the same.
platform::Result<void> removeFileManagerItems(const std::string& bundleId);

/// Where writing `file` lands: the file itself, or when it is a symbolic link, where the link leads
/// (after every link of a chain), so that a file kept elsewhere (a folder of dotfiles) stays a link.
/// Nothing for a chain that loops or goes on past 40 links.
std::optional<std::filesystem::path> writtenThrough(const std::filesystem::path& file);

/// The user's folders the desktop's files go into, from "$XDG_DATA_HOME", "$XDG_CONFIG_HOME" and the
/// home folder of this process.
views::UserFolders userFolders();

/// The text a file holds; nothing when it cannot be read.
std::optional<std::string> textOf(const std::filesystem::path& file);

/// Writes the text to the file at once, making its folder first where it is missing.
platform::Result<void> writeMakingFolders(const std::filesystem::path& file, const std::string& text);

} // namespace uninstall::app
