#include "TessaryKit/system/SystemVersion.h"

#include <mutex>

namespace tessary {

namespace {

std::mutex versionLock;
SystemVersion runningVersion;

} // namespace

std::string SystemVersion::text() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

SystemVersion SystemVersion::running()
{
    std::lock_guard guard(versionLock);
    return runningVersion;
}

void SystemVersion::setRunning(SystemVersion version)
{
    std::lock_guard guard(versionLock);
    runningVersion = version;
}

} // namespace tessary
