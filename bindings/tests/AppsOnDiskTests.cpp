/*
 * Runs the app scan and the bundle reader over bundles written into a temporary folder, so that
 * links, permissions and binary plists are the real disk's. Each test lays out its files first,
 * derives the roots from the folder, then builds a signature reader and a bundle reader that share
 * one disk. The last two tests build these afresh for each scan and scan twice, once as the
 * current user and once as an ordinary user, and expect the same answer both times.
 */
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/signatures/SidecarSignatures.h"
#include "bindings/filesystem/DiskFileSystem.h"
#include "platform/plist/Plist.h"

#include "testsupport/TempFolder.h"
#include "testsupport/Unprivileged.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace uninstall;
namespace fs = std::filesystem;

namespace {

// Encodes the values as a binary plist and hands the bytes on as text, the form the temporary
// folder writes. The encoder's result is dereferenced at once, so the values must be ones a plist
// can hold.
void writeBinaryPlist(const testsupport::TempFolder& temp, const std::string& name,
                      const platform::PlistDictionary& values)
{
    temp.write(name, platform::textOf(*platform::plist::binary(values)));
}

} // namespace

TEST(AppsOnDisk, ScansAndReadsBundlesOnTheRealDisk)
{
    testsupport::TempFolder temp;
    // Foo carries every fact the scan is checked for: an identifier, an executable, a signature
    // and a nested app.
    writeBinaryPlist(
        temp, "Applications/Foo.app/Contents/Info.plist",
        {{"CFBundleIdentifier", "com.example.foo"}, {"CFBundleExecutable", "Foo"}, {"CFBundleName", "Foo"}});
    // The file holds no more than a Mach-O header, which is enough for the architectures to be
    // read from it.
    temp.write("Applications/Foo.app/Contents/MacOS/Foo", platform::textOf(testsupport::machOHeader({"x86_64"})));
    // The signature is read from this file in the bundle's resources, so the test needs no app
    // that is really signed.
    temp.write("Applications/Foo.app/Contents/Resources/fixture-signature.json",
               R"({"team":"TEAM1","notarized":true})");
    writeBinaryPlist(temp, "Applications/Foo.app/Contents/Library/LoginItems/Helper.app/Contents/Info.plist",
                     {{"CFBundleIdentifier", "com.example.foo.helper"}});
    // Bar lies one folder deeper than Foo and has neither executable nor signature file. It shows
    // that the scan goes into plain folders and that absent facts stay blank.
    writeBinaryPlist(temp, "Applications/Tools/Bar.app/Contents/Info.plist",
                     {{"CFBundleIdentifier", "com.example.bar"}});
    // A link to Foo beside it: following it would list Foo a second time and make three apps of
    // two.
    fs::create_directory_symlink(temp / "Applications/Foo.app", temp / "Applications/Linked.app");

    auto disk = std::make_shared<DiskFileSystem>();
    const Roots roots = Roots::under(ItemPath(temp.string()));
    const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
    const auto installed = InstalledApps::scan(roots, *disk, reader);

    // An assertion rather than an expectation, because the lines below index both elements.
    ASSERT_EQ(installed.apps().size(), 2u);
    const AppIdentity& foo = installed.apps()[0];
    EXPECT_EQ(foo.path, roots.applications.front().appending("Foo.app"));
    EXPECT_EQ(foo.architectures, std::vector<std::string>{"x86_64"});
    EXPECT_EQ(foo.signature.state, SignatureFacts::State::signed_);
    EXPECT_EQ(foo.signature.teamID, "TEAM1");
    EXPECT_EQ(foo.nestedIDs, std::vector<std::string>{"com.example.foo.helper"});
    // The date is that of the bundle folder itself, not of its Info.plist or executable.
    EXPECT_EQ(foo.modified, disk->node(foo.path)->modified);
    EXPECT_EQ(installed.apps()[1].bundleID, "com.example.bar");
    EXPECT_EQ(installed.apps()[1].signature, SignatureFacts::blank());
}

TEST(AppsOnDisk, AnExecutableNamedByAPathIsNotRead)
{
    // The executable's name comes from the bundle's own Info.plist; "../" would lead the read out of
    // the bundle to whatever file lies there.
    testsupport::TempFolder temp;
    temp.write("Applications/Foo.app/Contents/MacOS/Foo", platform::textOf(testsupport::machOHeader({"x86_64"})));
    writeBinaryPlist(
        temp, "Applications/Stray.app/Contents/Info.plist",
        {{"CFBundleIdentifier", "com.example.stray"}, {"CFBundleExecutable", "../../../Foo.app/Contents/MacOS/Foo"}});
    // The folder must exist for the test to mean anything: the system resolves "MacOS/.." only
    // through a real MacOS folder, so without it the read would fail whatever the reader did. From
    // MacOS, three ".." lead through Contents and Stray.app to Applications, where Foo.app lies.
    fs::create_directories(temp / "Applications/Stray.app/Contents/MacOS");

    auto disk = std::make_shared<DiskFileSystem>();
    const Roots roots = Roots::under(ItemPath(temp.string()));
    const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
    // Proves first that the disk itself would follow the path, so the empty architectures below
    // come from the reader's refusal and not from a path that leads nowhere.
    ASSERT_TRUE(disk->read(roots.applications.front().appending({"Stray.app", "Contents", "MacOS", "..", "..", "..",
                                                                 "Foo.app", "Contents", "MacOS", "Foo"}),
                           4096))
        << "the path leads to a readable file";
    const auto stray = reader.read(roots.applications.front().appending("Stray.app"));
    ASSERT_TRUE(stray);
    // The name is still reported as the plist gives it; just the reading of the file is withheld.
    EXPECT_EQ(stray->executable, "../../../Foo.app/Contents/MacOS/Foo");
    EXPECT_TRUE(stray->architectures.empty());
}

TEST(AppsOnDisk, ReadsTheExecutableWhereverTheFoldersOnTheWayLead)
{
    // The executable is read from the folder its bundle's listing found, or by its path when the
    // folder on the way is a link or cannot be listed.
    testsupport::TempFolder temp;
    const auto bundle = [&](const std::string& name) {
        writeBinaryPlist(temp, "Applications/" + name + ".app/Contents/Info.plist",
                         {{"CFBundleIdentifier", "com.example." + name}, {"CFBundleExecutable", name}});
    };
    const auto executable = [&](const std::string& path, const std::string& architecture) {
        temp.write(path, platform::textOf(testsupport::machOHeader({architecture})));
    };
    // Each bundle gets an architecture of its own, so an executable read from the wrong bundle
    // shows up as a wrong value and not as a chance match.
    bundle("Plain");
    executable("Applications/Plain.app/Contents/MacOS/Plain", "x86_64");
    bundle("Linked");
    executable("Elsewhere/MacOS/Linked", "arm64");
    fs::create_directory_symlink(temp / "Elsewhere/MacOS", temp / "Applications/Linked.app/Contents/MacOS");
    bundle("Closed");
    executable("Applications/Closed.app/Contents/MacOS/Closed", "i386");
    // Names an executable but has no file for it: the app is still listed, with no architectures.
    bundle("Missing");
    // A bundle without a Contents folder: Info.plist and the executable lie directly in it.
    writeBinaryPlist(temp, "Applications/Flat.app/Info.plist",
                     {{"CFBundleIdentifier", "com.example.Flat"}, {"CFBundleExecutable", "Flat"}});
    executable("Applications/Flat.app/Flat", "ppc");
    // Mode 0711: others may pass through the temporary folder but not list it. Without the search
    // bit an ordinary user would reach none of the bundles.
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Mode 0701: an ordinary user can open Contents/MacOS/Closed by its path, but cannot list the
    // folder it lies in.
    fs::permissions(temp / "Applications/Closed.app/Contents/MacOS", fs::perms::owner_all | fs::perms::others_exec);

    const Roots roots = Roots::under(ItemPath(temp.string()));
    const std::map<std::string, std::vector<std::string>> expected{{"com.example.Closed", {"i386"}},
                                                                   {"com.example.Flat", {"ppc"}},
                                                                   {"com.example.Linked", {"arm64"}},
                                                                   {"com.example.Missing", {}},
                                                                   {"com.example.Plain", {"x86_64"}}};
    // Builds a new disk for each call, so the second scan cannot lean on what the first one has
    // already read. The map is keyed by bundle identifier, which makes the order of the scan
    // irrelevant here.
    const auto found = [&] {
        auto disk = std::make_shared<DiskFileSystem>();
        const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
        std::map<std::string, std::vector<std::string>> architectures;
        const auto installed = InstalledApps::scan(roots, *disk, reader);
        for (const AppIdentity& app : installed.apps())
            architectures[app.bundleID] = app.architectures;
        return architectures;
    };
    EXPECT_EQ(found(), expected);
    // Scanned again as an ordinary user because permission bits do not hold back root, as whom the
    // first scan may have run.
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] { return found() == expected; }));
}

TEST(AppsOnDisk, FindsPlacesBehindLinksAndFoldersThatCannotBeRead)
{
    // The disk reaches a place through a link on the way, and below a folder that can be searched but
    // not read; the listings that rule places out see neither, so such places are asked for.
    testsupport::TempFolder temp;
    const auto plist = [&](const std::string& name, const std::string& key, const std::string& value) {
        writeBinaryPlist(temp, name, {{key, value}});
    };
    plist("Applications/Linked.app/Contents/Info.plist", "CFBundleIdentifier", "com.example.linked");
    // Lies outside the bundle, and becomes its Contents/Library/LaunchAgents/agent.plist through
    // the link made below.
    plist("Elsewhere/LaunchAgents/agent.plist", "Label", "com.example.linked.agent");
    plist("Elsewhere/LoginItems/Helper.app/Contents/Info.plist", "CFBundleIdentifier", "com.example.linked.helper");
    fs::create_directory_symlink(temp / "Elsewhere", temp / "Applications/Linked.app/Contents/Library");
    plist("Real/Contents/Info.plist", "CFBundleIdentifier", "com.example.wholly");
    plist("Real/Contents/PlugIns/Share.appex/Contents/Info.plist", "CFBundleIdentifier", "com.example.wholly.share");
    // Here the bundle is a real folder and its whole Contents is a link, so even the app's own
    // Info.plist is reached through a link.
    temp.folder("Applications/Wholly.app");
    fs::create_directory_symlink(temp / "Real/Contents", temp / "Applications/Wholly.app/Contents");
    plist("Applications/Closed.app/Contents/Info.plist", "CFBundleIdentifier", "com.example.closed");
    plist("Applications/Closed.app/Contents/XPCServices/Fetch.xpc/Contents/Info.plist", "CFBundleIdentifier",
          "com.example.closed.fetch");
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // Mode 0701 on Contents: Info.plist and the nested service can be opened by path, while a
    // listing of Contents fails for an ordinary user.
    fs::permissions(temp / "Applications/Closed.app/Contents", fs::perms::owner_all | fs::perms::others_exec);

    const Roots roots = Roots::under(ItemPath(temp.string()));
    // Kept in sorted order, since the identifiers found are sorted before they are compared.
    std::vector<std::string> expected{"com.example.closed",       "com.example.closed.fetch",  "com.example.linked",
                                      "com.example.linked.agent", "com.example.linked.helper", "com.example.wholly",
                                      "com.example.wholly.share"};
    const auto found = [&] {
        auto disk = std::make_shared<DiskFileSystem>();
        const BundleReader reader{disk, std::make_shared<SidecarSignatures>(disk), roots};
        std::vector<std::string> ids;
        const auto installed = InstalledApps::scan(roots, *disk, reader);
        for (const AppIdentity& app : installed.apps()) {
            ids.push_back(app.bundleID);
            // Apps and what is nested in them go into one flat list. It is a list and not a set,
            // so an identifier found twice, say through a link and by its path, would fail the
            // comparison.
            ids.insert(ids.end(), app.nestedIDs.begin(), app.nestedIDs.end());
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(found(), expected);
    EXPECT_TRUE(testsupport::asOrdinaryUser([&] { return found() == expected; }));
}
