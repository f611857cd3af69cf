#include "TessaryKit/store/StoreFolders.h"

#include "platform/system/ProcessInfo.h"

#include <system_error>

namespace tessary {

namespace fs = std::filesystem;

namespace {

StoreFolders isolatedBelow(const fs::path& base, std::string_view appName)
{
    return StoreFolders(base / appName, base / "shared", (base / "defaults").string());
}

// The folder after the first "--state-dir"; nothing when that switch is the last argument.
std::optional<fs::path> stateFolder(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != StoreFolders::stateDirSwitch)
            continue;
        if (i + 1 == arguments.size())
            return std::nullopt;
        std::error_code error;
        fs::path folder = fs::absolute(arguments[i + 1], error);
        return error ? fs::path(arguments[i + 1]) : folder;
    }
    return std::nullopt;
}

} // namespace

StoreFolders::StoreFolders(fs::path app_, std::optional<fs::path> shared_, std::optional<std::string> defaultsSuite_)
    : app(std::move(app_)), shared(std::move(shared_)), defaultsSuite(std::move(defaultsSuite_))
{
}

StoreFolders::StoreFolders(std::string_view appName, const std::vector<std::string>& arguments, bool allowStateDir,
                           bool testing)
    : StoreFolders(appName, arguments, allowStateDir, testing, platform::process::homeFolder())
{
}

StoreFolders::StoreFolders(std::string_view appName, const std::vector<std::string>& arguments, bool allowStateDir,
                           bool testing, const fs::path& home)
{
    if (allowStateDir) {
        if (auto base = stateFolder(arguments)) {
            *this = isolatedBelow(*base, appName);
            return;
        }
    }
    if (testing) {
        std::string baseName(testBasePrefix);
        baseName.append(appName);
        const fs::path base = home / baseName;
        // Each test run starts from nothing; a base that is not there is no error.
        std::error_code ignored;
        fs::remove_all(base, ignored);
        *this = isolatedBelow(base, appName);
        return;
    }
    // The Mac's user-domain folders, laid out below the home folder as on a Mac.
    app = home / "Library/Application Support" / appName;
    shared = home / "Library/Group Containers" / appGroup;
    defaultsSuite.reset();
}

} // namespace tessary
