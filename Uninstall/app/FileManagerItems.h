#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uninstall::app {

/// Puts Folderlens's item, "Review Its Files in Uninstall", in the context menus of the file managers
/// present (Nautilus, Nemo, Dolphin and Thunar, each where its program is on the search path), in the
/// user's own folders: the Folderlens of this program's bundle, on the Mac in the folder `macFolder`
/// when given. A file is written only when it does not hold the item as it should be, so that the
/// first start, a moved bundle or a start on another Mac writes and every other start leaves it alone.
/// The files written.
std::vector<std::filesystem::path> installFileManagerItems(const std::string& bundleId,
                                                           const std::optional<std::string>& macFolder);

} // namespace uninstall::app
