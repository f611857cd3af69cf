#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/roots/Roots.h"
#include "platform/plist/Plist.h"
#include "platform/text/URL.h"

#include <cstdint>

/// macOS's own updates, which Software Update records in a system preferences file.
namespace uninstall::SystemUpdate {

/// Library/Preferences/com.apple.SoftwareUpdate.plist of the local Library.
ItemPath plistPath(const Roots& roots);

/// The fixed identity that stands for macOS in a finding; always the same value, so findings of two
/// checks compare equal.
const AppIdentity& macOSApp();

/// "x-apple.systempreferences:com.apple.Software-Update-Settings.extension".
const platform::URL& settingsURL();

/// The waiting updates: the entries of "RecommendedUpdates" when it is an array, else the integer
/// "LastRecommendedUpdatesAvailable" (below 0 counts as 0), else 0.
std::int64_t pending(const platform::PlistDictionary& preferences);

} // namespace uninstall::SystemUpdate
