/*
 * Judges Full Disk Access by trying to open protected files in turn until one gives a clear
 * answer. open reduces the error number of an attempt to three outcomes, and isGranted acts on
 * them through whichever opener it is given.
 */
#include "TessaryKit/permissions/FullDiskAccess.h"

#include "platform/files/Files.h"
#include "platform/system/ProcessInfo.h"

#include <cerrno>

namespace tessary {

const std::array<std::string, 2>& FullDiskAccess::probePaths()
{
    static const std::array<std::string, 2> paths{
        "/Library/Application Support/com.apple.TCC/TCC.db",
        platform::process::homeFolder() + "/Library/Safari/CloudTabs.db",
    };
    return paths;
}

FullDiskAccess::Opened FullDiskAccess::open(const std::string& path)
{
    switch (platform::files::openAndClose(path)) {
    case 0:
        return Opened::opened;
    case ENOENT:
        return Opened::missing;
    default:
        return Opened::refused;
    }
}

bool FullDiskAccess::isGranted(const Opener& opener, bool blocked)
{
    if (blocked)
        return false;
    for (const auto& path : probePaths()) {
        switch (opener(path)) {
        case Opened::opened:
            return true;
        case Opened::refused:
            return false;
        case Opened::missing:
            // Leaves only the switch, so the loop goes on to the next file; a missing file says
            // nothing about access.
            break;
        }
    }
    return false;
}

} // namespace tessary
