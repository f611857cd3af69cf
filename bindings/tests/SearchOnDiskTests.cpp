/*
 * Lays out a small Mac folder tree in a temporary folder on the real disk and searches it for what
 * belongs to one app. The bundle reader, the scan of installed apps and the matcher share the same
 * disk and roots, and the lookup runs the app through that matcher. The matches are compared as
 * one whole map, so an extra item fails the test just as a missing one does.
 */
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/finder/Lookup.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/system/ProcessInfo.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace uninstall;
namespace fs = std::filesystem;

TEST(SearchOnDisk, FindsAnAppsItemsThroughTheRealDisk)
{
    testsupport::TempFolder temp;
    const Roots roots = Roots::under(ItemPath(temp.string()));
    const auto plist = [&](const std::string& name, const platform::PlistDictionary& values) {
        temp.write(name, platform::textOf(*platform::plist::xml(values)));
    };
    plist("Applications/Tool.app/Contents/Info.plist",
          {{"CFBundleIdentifier", "com.example.tool"}, {"CFBundleName", "Tool"}, {"CFBundleExecutable", "Tool"}});
    temp.write("Applications/Tool.app/Contents/MacOS/Tool", "tool");
    // A second app with preferences of its own, none of which may turn up among Tool's items.
    plist("Applications/Other.app/Contents/Info.plist", {{"CFBundleIdentifier", "com.example.other"}});

    const std::string library = "Users/fixture/Library/";
    temp.write(library + "Preferences/com.example.tool.plist", "prefs");
    temp.write(library + "Preferences/com.example.other.plist", "prefs");
    temp.write(library + "Caches/com.example.tool/data", "cache");
    temp.write(library + "Application Support/Tool/state", "state");
    // The file's name says nothing of the app; only the Label inside, which begins with the app's
    // identifier, ties it to Tool.
    plist(library + "LaunchAgents/agent.plist", {{"Label", "com.example.tool.agent"}});
    temp.write("elsewhere/com.example.tool/data", "hidden behind a link");
    // The folder behind this link holds an item named after the app's identifier. The expected map
    // has no entry for it, so a search that followed the link would fail.
    fs::create_directory_symlink(temp / "elsewhere", temp / (library + "Application Support/Linked"));
    temp.folder("usr/local/bin");
    fs::create_symlink(temp / "Applications/Tool.app/Contents/MacOS/Tool", temp / "usr/local/bin/tool");

    const auto disk = std::make_shared<DiskFileSystem>();
    const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
    const Matcher matcher(disk, roots, InstalledApps::scan(roots, *disk, reader), platform::Date::now(),
                          platform::process::userID(), {}, KnownApps::empty(), true);
    const auto app = reader.read(roots.applications.front().appending("Tool.app"));
    ASSERT_TRUE(app);

    Lookup lookup(matcher);
    const auto answer = lookup.findings({*app});
    ASSERT_TRUE(answer);
    std::map<std::string, Kind> found;
    // Cuts off the temporary folder and the slash after it, so the keys do not depend on where
    // that folder lies.
    for (const Match& match : answer->front().matches)
        found[match.path.string().substr(temp.string().size() + 1)] = match.kind;
    EXPECT_EQ(found, (std::map<std::string, Kind>{
                         {"Applications/Tool.app", Kind::bundle},
                         {library + "Application Support/Tool", Kind::support},
                         {library + "Caches/com.example.tool", Kind::caches},
                         {library + "LaunchAgents/agent.plist", Kind::launchAgent},
                         {library + "Preferences/com.example.tool.plist", Kind::preferences},
                         {"usr/local/bin/tool", Kind::binary},
                     }));
    EXPECT_TRUE(answer->front().unreadable.empty());
    // The lookup keeps the answer under the app's path, equal to the one just given.
    EXPECT_EQ(lookup.cached(app->path), answer->front());
    EXPECT_GT(answer->front().match(roots.homeLibrary().appending("Caches/com.example.tool"))->size, 0);
}
