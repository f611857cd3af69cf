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

/// The name of an application bundle's program, its "CFBundleExecutable", from its information file
/// at `informationPath`; the program lies under that name in the bundle's "Contents/MacOS". Nothing
/// when the file has none, or when it is no name ("", ".", ".." or holding "/"), so that a bundle cannot
/// point at a program anywhere else on the disk.
std::optional<std::string> bundleProgramName(const std::string& informationPath);

} // namespace platform
