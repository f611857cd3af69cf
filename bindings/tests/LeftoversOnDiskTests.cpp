/*
 * Runs the scans for leftovers, browser extensions and games through DiskFileSystem on a small
 * tree in a temporary folder. One tree serves all the scans, so it is written in full before the
 * first of them. The matches of the leftovers report then go to SureLeftovers, which parts those
 * that belong to a known app from the rest.
 */
#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/games/Games.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/system/ProcessInfo.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace uninstall;
namespace fs = std::filesystem;

TEST(LeftoversOnDisk, ScansLeftoversExtensionsAndGamesOnTheRealDisk)
{
    testsupport::TempFolder temp;
    const Roots roots = Roots::under(ItemPath(temp.string()));
    const std::string library = "Users/fixture/Library/";
    const std::string support = library + "Application Support/";
    // The time is set back after the write, since writing makes a file new again.
    const auto aged = [&](const std::string& name, std::string_view content, int days) {
        const auto path = temp.write(name, content);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24 * days));
        return path;
    };
    aged(library + "Preferences/com.gone.tool.plist", "prefs", 40);
    aged(library + "Preferences/com.gone.young.plist", "prefs", 2);
    aged(library + "Caches/com.gone.tool/blob", "cache", 40);
    // A folder has a modification time of its own, and creating blob has just renewed it, so it is
    // set back as well.
    fs::last_write_time(temp / (library + "Caches/com.gone.tool"),
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 40));
    aged("Users/fixture/Downloads/Unknown Setup.dmg", "image", 9);

    temp.write(support + "Google/Chrome/Default/Extensions/abcd/1.0_0/manifest.json",
               R"({"name":"Notes","version":"1.0"})");
    temp.write(support + "Google/Chrome/Profile 1/Extensions/abcd/1.0_0/manifest.json",
               R"({"name":"Notes","version":"1.0"})");
    temp.write(support + "Steam/steamapps/appmanifest_570.acf",
               "\"AppState\" { \"appid\" \"570\" \"name\" \"Sample\" \"installdir\" \"Sample\" }");
    temp.write(support + "Steam/steamapps/common/Sample/game", "game");
    temp.write("Applications/Quest/.build.info", "info");

    const auto disk = std::make_shared<DiskFileSystem>();
    // With no installed apps and nothing known to the system, no identifier here counts as still
    // in use.
    const Leftovers leftovers{.fs = disk,
                              .roots = roots,
                              .installed = InstalledApps(),
                              .now = platform::Date::now(),
                              .knownToSystem = [](const std::string&) { return false; }};
    const auto report = leftovers.report(2, [] { return false; });
    std::vector<std::string> found;
    // Cuts off the temporary folder and, with the + 1, the slash after it, leaving a path such as
    // Users/fixture/Downloads/Unknown Setup.dmg.
    for (const Match& match : report.matches)
        found.push_back(match.path.string().substr(temp.string().size() + 1));
    // The preferences aged 2 days are missing here while those aged 40 days are listed; for the
    // disk image 9 days are enough.
    EXPECT_EQ(found,
              (std::vector<std::string>{library + "Preferences/com.gone.tool.plist", library + "Caches/com.gone.tool",
                                        "Users/fixture/Downloads/Unknown Setup.dmg"}));
    EXPECT_TRUE(report.unread.empty());
    EXPECT_TRUE(leftovers.isLocal());

    const SidecarSignatures signatures(disk);
    const SureLeftovers sure(disk, roots, InstalledApps(), platform::Date::now(),
                             {{.id = "com.gone.tool", .name = "Tool"}}, {}, &signatures, platform::process::userID());
    // Of the three matches, the preferences and the cache carry the identifier of Tool and are
    // sure. The disk image names no app and stays in the rest.
    const auto [sureList, rest] = sure.find(report.matches);
    ASSERT_EQ(sureList.size(), 2u);
    EXPECT_EQ(rest.size(), 1u);
    EXPECT_EQ(sure.appCounts(report.matches), (std::vector<std::pair<std::string, int>>{{"Tool", 2}}));

    const auto extensions = BrowserExtensions::scan(roots, *disk);
    // The same extension in two profiles gives one entry with both profile names, and its findings
    // hold one match for each. The assertion ends the test before element 0 of an empty list could
    // be read.
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_EQ(extensions[0].profiles, (std::vector<std::string>{"Default", "Profile 1"}));
    EXPECT_EQ(BrowserExtensions::findings(extensions[0], *disk).matches.size(), 2u);

    const auto steam = Games::steam(roots, *disk);
    ASSERT_EQ(steam.size(), 1u);
    // The number comes from the appid in the manifest written above.
    EXPECT_EQ(Games::findings(steam[0], *disk).app.bundleID, "game.steam.570");
    const auto battleNet = Games::battleNet(roots, *disk);
    ASSERT_EQ(battleNet.size(), 1u);
    // The name is that of the folder holding .build.info, as the file's content gives none.
    EXPECT_EQ(battleNet[0].name, "Quest");
}
