#pragma once

#include "UninstallCore/filesystem/FileSystem.h"
#include "UninstallCore/paths/ItemPath.h"
#include "platform/plist/Plist.h"

#include <optional>
#include <string>

namespace uninstall {

/// "CFBundleIdentifier" of an Info.plist, when it is text (the empty text included).
std::optional<std::string> bundleIdentifier(const platform::PlistDictionary& info);

/// "CFBundleIdentifier" of the bundle's Contents/Info.plist, when it is text: how a bundle found inside
/// a place or another bundle names itself.
std::optional<std::string> bundleIdentifier(const FileSystem& fs, const ItemPath& bundle);

} // namespace uninstall
