/*
 * Both answers depend only on the environment, arguments and flags passed in, never on the state
 * of the process itself.
 */
#include "TessaryKit/testing/TestHost.h"

#include "TessaryKit/store/StoreFolders.h"

#include <algorithm>

namespace tessary {

bool TestHost::detect(const Environment& environment, bool forced, bool enabled)
{
    if (!enabled)
        return false;
    return forced || environment.contains("XCTestConfigurationFilePath");
}

bool ScriptedRun::allowsScreen(const Environment& environment, const std::vector<std::string>& arguments, bool forced)
{
    auto isOne = [&](const char* name) {
        const auto found = environment.find(name);
        return found != environment.end() && found->second == "1";
    };
    // Arguments are compared whole, so "--state-dir=/tmp/x" in one piece does not count.
    return forced || isOne("TESSARY_TEST_DESKTOP") || isOne("TESSARY_NEEDS_SCREEN") ||
           std::ranges::find(arguments, StoreFolders::stateDirSwitch) != arguments.end();
}

} // namespace tessary
