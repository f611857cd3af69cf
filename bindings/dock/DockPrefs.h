#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "platform/base/Bytes.h"
#include "platform/plist/Plist.h"
#include "platform/system/ProcessInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// The Dock's stored preferences, read and written as a dictionary, with the removal and return of
/// an app's tiles on top (the rules are `DockTiles`). Reads never fail loudly: a missing, unreadable
/// or undecodable store answers nothing, and then nothing is written.
struct DockPrefs {
    static constexpr const char* defaultKillall = "/usr/bin/killall";

    /// The preferences; nothing when they cannot be read.
    std::function<std::optional<platform::PlistDictionary>()> read{};
    /// Stores the preferences; true when they were stored.
    std::function<bool(const platform::PlistDictionary&)> write{};

    /// The Dock's own preferences, the "com.apple.dock" domain of the user, kept here in the
    /// property-list file of that domain in the home folder's Library/Preferences. Only
    /// "persistent-apps" is read and written: a read answers it alone, and nothing when it is not a
    /// list of dictionaries; a write sets it (removes it when the dictionary lacks it), keeps the rest
    /// of the domain, and restarts the Dock with `killall Dock` so it shows the change. A domain file
    /// that is there but cannot be decoded is never written over.
    static DockPrefs live(const ItemPath& home = ItemPath(platform::process::homeFolder()),
                          std::string killall = defaultKillall);
    /// The preferences are the whole dictionary of a property-list file, read in any format and
    /// written atomically as a binary property list; the Dock is not touched.
    static DockPrefs file(const ItemPath& path);

    bool hasTile(const std::string& bundleID) const;
    /// Takes the app's tiles out and writes the preferences once; the removed tiles in Dock order, or
    /// nothing when there were none or the write failed, in which case nothing was written.
    std::optional<std::vector<platform::Bytes>> removeTiles(const std::string& bundleID) const;
    /// Adds the tiles after the current ones and writes the preferences; true when written.
    bool restoreTiles(const std::vector<platform::Bytes>& tiles) const;
};

} // namespace uninstall
