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
        // An empty value names the current folder itself, as any relative path is taken from it.
        const std::string& value = arguments[i + 1];
        std::error_code error;
        fs::path folder = value.empty() ? fs::current_path(error) : fs::absolute(value, error);
        return error ? fs::path(value) : folder;
    }
    return std::nullopt;
}

// Whether the test-base prefix followed by the name is one path component.
bool isOneComponent(std::string_view name)
{
    return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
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
        // Each test run starts from nothing; a base that is not there is no error. Only a base that
        // is one folder beside the other test bases is deleted: with a "/" in the name the path would
        // reach elsewhere ("x/../.." is the Caches folder itself), and a NUL would cut it short.
        if (isOneComponent(appName)) {
            std::error_code ignored;
            fs::remove_all(base, ignored);
        }
        *this = isolatedBelow(base, appName);
        return;
    }
    // The Mac's user-domain folders, laid out below the home folder as on a Mac.
    app = home / "Library/Application Support" / appName;
    shared = home / "Library/Group Containers" / appGroup;
    defaultsSuite.reset();
}

} // namespace tessary
