#pragma once

#include "platform/resources/ResourceBundle.h"
#include "platform/resources/StringTable.h"

namespace uninstall {

/// The core's resources ("UninstallCore_UninstallCore.bundle": the message catalog's string tables
/// and known-apps.json), found once per process.
class BundleFinder {
public:
    static const platform::ResourceBundle& coreBundle();
    /// The core bundle's string tables in the user's languages, read once, on first use. An entry that
    /// is no text is left out alone; a table that is no object of texts is not used at all.
    static const platform::StringTable& coreStrings();
    /// Points the lookup at a bundle folder; effective only before the first use.
    static void useFolder(std::string folder);
};

} // namespace uninstall
