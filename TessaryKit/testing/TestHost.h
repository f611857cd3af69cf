#pragma once

#include <map>
#include <string>
#include <vector>

// Set for the whole build by the build system; both are off in the product build.
#ifndef TESSARY_TEST_HOST
#define TESSARY_TEST_HOST 0
#endif
#ifndef TESSARY_BLOCKS_DISK_PROBE
#define TESSARY_BLOCKS_DISK_PROBE 0
#endif

namespace tessary {

using Environment = std::map<std::string, std::string>;

/// Whether the process runs inside a test host, where nothing may touch the live system.
struct TestHost {
    /// The build's test-host switch: the store folders' test flag; live bindings and system calls
    /// refuse to run when it is on.
    static constexpr bool isActive = TESSARY_TEST_HOST != 0;
    /// When on, the Full Disk Access probe answers "not granted" without opening a file.
    static constexpr bool blocksDiskProbe = TESSARY_BLOCKS_DISK_PROBE != 0;

    /// A detector for the family's programs: never when not `enabled`; else when `forced`, or when the
    /// environment holds "XCTestConfigurationFilePath" with any value, the empty one included.
    static bool detect(const Environment& environment, bool forced, bool enabled);
};

/// Whether a scripted run may use the screen.
struct ScriptedRun {
    /// When `forced`, when TESSARY_TEST_DESKTOP or TESSARY_NEEDS_SCREEN is exactly "1", or when an
    /// argument is exactly "--state-dir" (its folder follows as the next argument).
    static bool allowsScreen(const Environment& environment, const std::vector<std::string>& arguments, bool forced);
};

} // namespace tessary
