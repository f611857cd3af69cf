#pragma once

#include "platform/base/Bytes.h"
#include "platform/plist/Plist.h"

#include <string>
#include <vector>

namespace uninstall {

/// The rules for an app's tiles in the Dock's preferences: whether it has one, taking its tiles out
/// (each kept as a binary property list, so that it can come back exactly as it was) and putting saved
/// tiles back. Pure functions of their arguments; reading and writing the preferences is someone
/// else's. Only "persistent-apps" is looked at, the tiles in Dock order; every other key of the
/// preferences and of a tile travels along untouched.
///
/// A tile belongs to an app when its "tile-data" dictionary holds a text "bundle-identifier" equal to
/// the app's identifier, both lower-cased. A "persistent-apps" that is missing or not a list of
/// dictionaries counts as no tiles. Nothing fails: what cannot be read counts as nothing.
struct DockTiles {
    struct Removal {
        /// The preferences with "persistent-apps" set to the tiles that stay, also when none went.
        platform::PlistDictionary preferences;
        /// The removed tiles in Dock order, each a binary property list.
        std::vector<platform::Bytes> saved;
        friend bool operator==(const Removal&, const Removal&) = default;
    };

    static bool contains(const std::string& bundleID, const platform::PlistDictionary& preferences);
    /// A tile that cannot be written as a property list is still taken out, but not saved.
    static Removal removing(const std::string& bundleID, const platform::PlistDictionary& preferences);
    /// The saved tiles appended after the current ones, in saved order; saved data that is not a
    /// property-list dictionary is skipped. No tile is checked for being there already.
    static platform::PlistDictionary restoring(const std::vector<platform::Bytes>& saved,
                                               const platform::PlistDictionary& preferences);
};

} // namespace uninstall
