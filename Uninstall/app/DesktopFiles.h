#pragma once

#include "platform/base/Error.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall::app {

/// What the program's start puts in the user's folders for the desktop: its desktop entry, the handler
/// of its URLs (`registerSchemeHandler`), and Folderlens's item in the file managers' menus
/// (`installFileManagerItems`), on the Mac in the folder `macFolder` when given. The folders it makes
/// for them, and a "mimeapps.list" it makes anew, are noted as the program's own.
void writeDesktopFiles(const std::string& bundleId, const std::string& name,
                       const std::optional<std::string>& macFolder);

/// Runs `write`, which may make the folders `folders` and those above them: each of them that was
/// missing before and is there after is noted as the program's own.
void notingMadeFolders(const std::string& bundleId, const std::vector<std::filesystem::path>& folders,
                       const std::function<void()>& write);

/// Takes away all that `writeDesktopFiles` wrote (`unregisterSchemeHandler`, `removeFileManagerItems`),
/// then each folder noted as the program's own once nothing lies in it, deepest first, and a noted
/// "mimeapps.list" once it names no program. What another program or the user put there keeps its
/// folder. Fails with the first file that could not be changed; the others are taken away all the same.
platform::Result<void> removeDesktopFiles(const std::string& bundleId);

/// The note of what the program made, kept in its own folder of the user's data folder.
std::filesystem::path madeNote(const std::string& bundleId);

} // namespace uninstall::app
