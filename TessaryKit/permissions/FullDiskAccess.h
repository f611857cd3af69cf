#pragma once

// Whether the process holds Full Disk Access, told by opening files that macOS shows only to a
// process that has it. Nothing is read: each file is opened and closed again.

#include "TessaryKit/testing/TestHost.h"

#include <array>
#include <functional>
#include <string>

namespace tessary::FullDiskAccess {

/// What opening one probe file gave.
enum class Opened { opened, refused, missing };

/// Opens a probe file; the live one is `open`.
using Opener = std::function<Opened(const std::string& path)>;

/// The system-wide privacy database, then the user's Safari cloud tabs below the home folder, which is
/// read once, on first use.
const std::array<std::string, 2>& probePaths();

/// Opens the file read-only and closes it: `missing` when nothing is there, `refused` for every other
/// failure (no permission, a privacy refusal, a file in place of a folder on the way). Never waits, so
/// it may run on the main thread even where a named pipe lies in the file's place.
Opened open(const std::string& path);

/// Never when `blocked` (the opener is not called). Else the first probe file that is not `missing`
/// decides, opened meaning granted; later files are not tried. No when every one is missing.
bool isGranted(const Opener& opener = open, bool blocked = TestHost::blocksDiskProbe);

} // namespace tessary::FullDiskAccess
