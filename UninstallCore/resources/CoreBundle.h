#pragma once

#include "platform/resources/ResourceBundle.h"

namespace uninstall {

/// The core's resources ("UninstallCore_UninstallCore.bundle": the message catalog's string tables
/// and known-apps.json), found once per process.
class BundleFinder {
public:
    static const platform::ResourceBundle& coreBundle();
    /// Points the lookup at a bundle folder; effective only before the first use.
    static void useFolder(std::string folder);
};

} // namespace uninstall
