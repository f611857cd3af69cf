#pragma once

#include "platform/plist/Plist.h"

#include <optional>
#include <string>

namespace platform {

/// The information file of the running program: "Contents/Info.plist" of its ".app" bundle, or an
/// "Info.plist" beside a bare program.
std::string mainBundleInformationPath();

/// The information dictionary of the running program; nothing when it has none or it is no
/// property-list dictionary.
std::optional<PlistDictionary> mainBundleInformation();

/// The dictionary of a property-list file; nothing when the file cannot be read or is no dictionary.
std::optional<PlistDictionary> informationAt(const std::string& path);

} // namespace platform
