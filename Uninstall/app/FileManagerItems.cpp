#include "Uninstall/app/FileManagerItems.h"

#include "Uninstall/views/Intents/FileManagerItems.h"
#include "platform/files/Files.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/StringTable.h"
#include "platform/system/DetachedStart.h"
#include "platform/system/ProcessInfo.h"

#include <cstdio>

namespace uninstall::app {

namespace {

namespace fs = std::filesystem;

// The title Folderlens's menu rule gives, from its own string table, so that the item reads the same
// in every manager as in Finder.
std::string lensTitle(const fs::path& appexContents)
{
    constexpr const char* english = "Review Its Files in Uninstall";
    const auto bundle =
        platform::ResourceBundle::open((appexContents / "Resources/Folderlens_Folderlens.bundle").string());
    if (!bundle)
        return english;
    return platform::StringTable::load(*bundle, platform::preferredLanguages()).text("finder.command", english);
}

} // namespace

std::vector<fs::path> installFileManagerItems(const std::string& bundleId, const std::optional<std::string>& macFolder)
{
    // Folderlens lies in the bundle as on the Mac: Contents/PlugIns/Folderlens.appex/Contents/MacOS.
    const fs::path contents = fs::path(platform::process::executablePath()).parent_path().parent_path();
    const fs::path appexContents = contents / "PlugIns/Folderlens.appex/Contents";
    const views::LensItem lens{.program = appexContents / "MacOS/Folderlens",
                               .roots = macFolder,
                               .title = lensTitle(appexContents),
                               .id = bundleId + ".findersync"};
    const auto folders =
        views::UserFolders::of(platform::process::environment("XDG_DATA_HOME"),
                               platform::process::environment("XDG_CONFIG_HOME"), platform::process::homeFolder());
    const std::string searchPath = platform::process::environment("PATH").value_or("");
    std::vector<fs::path> written;
    for (const auto manager : views::fileManagers) {
        if (!platform::process::findExecutable(std::string(views::managerProgram(manager)), searchPath))
            continue;
        const fs::path file = views::itemFile(manager, lens, folders);
        std::optional<std::string> current;
        if (const auto bytes = platform::files::read(file.string()))
            current = std::string(bytes.value().begin(), bytes.value().end());
        const auto text = views::itemText(manager, lens, current);
        if (!text)
            continue;
        if (!platform::files::createFolders(file.parent_path().string()) ||
            !platform::files::writeAtomically(file.string(), platform::bytesOf(*text))) {
            std::fprintf(stderr, "Uninstall: cannot write %s\n", file.string().c_str());
            continue;
        }
        if (views::itemIsExecutable(manager)) {
            std::error_code ignored;
            fs::permissions(file, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::add, ignored);
        }
        written.push_back(file);
    }
    return written;
}

} // namespace uninstall::app
