#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/base/Error.h"

#include <optional>

namespace uninstall {

/// Opening apps as the Mac's workspace opens them. An app's program is the one its Info.plist names
/// ("CFBundleExecutable") in its Contents/MacOS folder.
struct Workspace {
    /// The app's program; nothing when its Info.plist cannot be read or names no file of that folder
    /// (no name, ".", "..", or a name with a "/", which could lead anywhere on the disk).
    static std::optional<ItemPath> program(const ItemPath& app);

    /// Opens the app without bringing it to the front: its program starts on its own with no
    /// arguments, in a session of its own, its standard streams on /dev/null, holding no file of this
    /// process, and is never waited for. Nothing asks the desktop to raise its window. From then on a
    /// process of the bundle runs, which is what makes an app open here. The error when the app names
    /// no program or the program cannot start; then nothing runs.
    static platform::Result<void> openInBackground(const ItemPath& app);
};

} // namespace uninstall
