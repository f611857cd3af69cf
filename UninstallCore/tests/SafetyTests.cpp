#include "UninstallCore/safety/Safety.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using Refusal = Safety::Refusal;

namespace {

const Safety& live()
{
    static const Safety safety(Roots::live("/Users/u", "/private/var/folders/zz/xyz/T", {"/Volumes/Backup"}));
    return safety;
}

struct Case {
    const char* path;
    std::optional<Refusal> refusal;
};

void expectAll(const Safety& safety, std::initializer_list<Case> cases)
{
    for (const auto& c : cases) {
        const auto refusal = safety.refusalFor(ItemPath(c.path));
        EXPECT_EQ(refusal, c.refusal) << c.path << " gave " << (refusal ? rawValue(*refusal) : "removable");
    }
}

} // namespace

TEST(Safety, DeniedFoldersNeverGoThemselves)
{
    expectAll(live(), {
                          {"/", Refusal::root},
                          {"/Users", Refusal::root},
                          {"/Users/u", Refusal::root},
                          {"/Users/u/Library", Refusal::root},
                          {"/Users/u/Library/Preferences", Refusal::root},
                          {"/Users/u/Library/Preferences/ByHost", Refusal::root},
                          {"/Library/LaunchDaemons", Refusal::root},
                          {"/Library/Audio/Plug-Ins", Refusal::root},
                          {"/Users/u/Library/Mail", Refusal::root},
                          {"/Users/u/.Trash", Refusal::root},
                          {"/usr/local", Refusal::root},
                          {"/usr/local/bin", Refusal::root},
                          {"/var/db/receipts", Refusal::root},
                          {"/Applications", Refusal::root},
                          {"/Users/u/Applications", Refusal::root},
                          {"/Volumes/Backup", Refusal::root},
                          {"/Volumes/Backup/Applications", Refusal::root},
                          {"/Users/u/Desktop", Refusal::root},
                          {"/Users/u/Library/Application Support/Steam/steamapps/common", Refusal::root},
                          {"/private/var/folders/zz/xyz/C", Refusal::root},
                          {"/Users/u/Library/Application Support/Google/Chrome/NativeMessagingHosts", Refusal::root},
                      });
}

TEST(Safety, LeftoversMayLieTwoLevelsBelowAKnownParent)
{
    expectAll(live(), {
                          {"/Users/u/Library/Preferences/com.example.app.plist", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app/sub", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app/sub/deeper", Refusal::notInsideKnownParent},
                          {"/Library/LaunchDaemons/com.example.helper.plist", std::nullopt},
                          {"/Library/Audio/Plug-Ins/VST3/Example.vst3", std::nullopt},
                          {"/private/var/folders/zz/xyz/T/com.example.app", std::nullopt},
                          {"/usr/local/bin/example", std::nullopt},
                          {"/opt/tool/bin", Refusal::notInsideKnownParent},
                          {"/etc/hosts", Refusal::notInsideKnownParent},
                          {"/var/db/receipts/com.example.pkg.plist", Refusal::notInsideKnownParent},
                          {"/Volumes/Other/x", Refusal::notInsideKnownParent},
                          {"/tool", Refusal::notInsideKnownParent},
                      });
}

TEST(Safety, IgnoresLetterCase)
{
    expectAll(live(), {
                          {"/USERS/U/LIBRARY/PREFERENCES/X.PLIST", std::nullopt},
                          {"/USERS/U/LIBRARY/PREFERENCES", Refusal::root},
                          {"/users/u/library/caches/a/b/c", Refusal::notInsideKnownParent},
                          {"/SYSTEM/Library/Foo", Refusal::system},
                          {"/Users/U/Documents/a.txt", Refusal::userDocuments},
                          {"/Users/u/DOWNLOADS/Setup.DMG", std::nullopt},
                      });
}

TEST(Safety, RefusesSystemSyncedOtherUsersAndDocuments)
{
    expectAll(live(), {
                          {"/System/Library/Extensions/x.kext", Refusal::system},
                          {"/System/Applications/Calculator.app", Refusal::system},
                          {"/System/Cryptexes/App/System/Applications/Safari.app", Refusal::system},
                          {"/Users/u/Library/Mobile Documents/x", Refusal::synced},
                          {"/Users/u/Library/Mobile Documents/com~apple~CloudDocs/file", Refusal::synced},
                          {"/Library/CloudStorage/x", Refusal::synced},
                          {"/Users/other/Library/Caches/x", Refusal::otherUser},
                          {"/Users/Shared/x", Refusal::otherUser},
                          {"/Users/u/Documents/a.txt", Refusal::userDocuments},
                          {"/Users/u/Pictures/Example", Refusal::userDocuments},
                          {"/Users/u/Downloads/Setup.DMG", std::nullopt},
                          {"/Users/u/Downloads/Tool.app", std::nullopt},
                          {"/Users/u/Downloads/archive.zip", std::nullopt},
                          {"/Users/u/Desktop/Installer.mpkg", std::nullopt},
                          {"/Users/u/Downloads/report.pdf", Refusal::userDocuments},
                          {"/Users/u/Downloads/folder/Tool.app", Refusal::userDocuments},
                          {"/Users/u/Downloads/.zip", Refusal::userDocuments},
                      });
}

TEST(Safety, AHomeNamedWithBytesThatAreNotUTF8IsThatHomeAlone)
{
    const Safety safety(Roots::live("/Users/a\xFF", "/private/var/folders/zz/xyz/T", {}));
    expectAll(safety, {
                          {"/Users/a\xFF/Library/Caches/x", std::nullopt},
                          {"/Users/a\xFE/Library/Caches/x", Refusal::otherUser},
                          {"/Users/a\uFFFD/Library/Caches/x", Refusal::otherUser},
                          {"/Users/A\xFE/Library/Caches/x", Refusal::otherUser},
                      });
}

TEST(Safety, AppsGoFromApplicationFoldersOnlyNearTheTop)
{
    expectAll(live(), {
                          {"/Applications/Tool.app", std::nullopt},
                          {"/Applications/Vendor/Tool.app", std::nullopt},
                          {"/Applications/Vendor", std::nullopt},
                          {"/Applications/Vendor/Sub/Tool.app", Refusal::notInsideKnownParent},
                          {"/Applications/Vendor/readme.txt", Refusal::notInsideKnownParent},
                          {"/Applications/Tool.app/Contents/MacOS/tool", Refusal::notInsideKnownParent},
                          {"/Applications/Utilities", Refusal::notInsideKnownParent},
                          {"/Applications/UTILITIES", Refusal::notInsideKnownParent},
                          {"/Applications/Utilities/Tool.app", std::nullopt},
                          {"/Users/u/Applications/Tool.app", std::nullopt},
                          {"/Volumes/Backup/Applications/Tool.app", std::nullopt},
                      });
}

TEST(Safety, BrowserExtensionFoldersMayGoAsGiven)
{
    const std::string chrome = "/Users/u/Library/Application Support/Google/Chrome/Default/Extensions";
    const std::string firefox = "/Users/u/Library/Application Support/Firefox/Profiles/abc.default/extensions";
    EXPECT_EQ(live().refusalFor(ItemPath(chrome + "/abcdefghijklmnop")), std::nullopt);
    EXPECT_EQ(live().refusalFor(ItemPath(firefox + "/addon@example.com.xpi")), std::nullopt);
    // Deeper than one extension, and the profile's folders themselves, follow the other rules.
    EXPECT_EQ(live().refusalFor(ItemPath(chrome + "/abcdefghijklmnop/1.0")), Refusal::notInsideKnownParent);
    EXPECT_EQ(live().refusalFor(ItemPath(chrome)), Refusal::notInsideKnownParent);
}

TEST(Safety, DotPartsComeFirst)
{
    expectAll(live(), {
                          {"/Users/u/Library/Caches/..", Refusal::dotParts},
                          {"/Users/u/Library/Caches/x/../../..", Refusal::dotParts},
                          {"/./Users/u/Library/Preferences/x.plist", Refusal::dotParts},
                          {"/Users/other/./x", Refusal::dotParts},
                          {"/System/..", Refusal::dotParts},
                          {"/Users/u/Library/Caches/..x", std::nullopt},
                      });
}

TEST(Safety, BuildsItsListsFromTheRoots)
{
    const Safety& safety = live();
    EXPECT_EQ(Safety::knownLibraryFolders().size(), 51u);
    EXPECT_EQ(Safety::knownLibraryFolders()[37], Safety::recentDocumentsFolder);
    EXPECT_EQ(Safety::knownLibraryFolders()[44], "Application Support/Google/Chrome/NativeMessagingHosts");
    EXPECT_EQ(Safety::knownLibraryFolders().back(), "Google/Chrome/NativeMessagingHosts");
    EXPECT_EQ(
        safety.syncedLow,
        (std::vector<ItemPath>{ItemPath("/users/u/library/mobile documents"), ItemPath("/users/u/library/cloudstorage"),
                               ItemPath("/library/mobile documents"), ItemPath("/library/cloudstorage")}));
    ASSERT_EQ(safety.userLow.size(), 7u);
    EXPECT_EQ(safety.userLow[2], (Safety::UserFolder{"downloads", ItemPath("/users/u/downloads")}));
    EXPECT_EQ(safety.extensionBases.size(), 7u);
    EXPECT_TRUE(safety.parentsLow.contains(ItemPath("/library/audio/plug-ins/clap")));
    EXPECT_TRUE(safety.deniedLow.contains(ItemPath("/users/u/library/application support/steam/steamapps")));
    for (const auto& path : safety.deniedLow)
        EXPECT_EQ(path, path.lowercased());

    const auto denied = Safety::deniedList(safety.roots);
    EXPECT_TRUE(denied.contains(ItemPath("/Users/u/Library/Preferences")));
    EXPECT_FALSE(denied.contains(ItemPath("/users/u/library/preferences")));
    EXPECT_EQ(denied.size(), safety.deniedLow.size());
}

TEST(Safety, LetsTheContentsOfEveryLibraryPlaceGo)
{
    const Safety& safety = live();
    for (const ItemPath& library : {safety.roots.homeLibrary(), safety.roots.localLibrary})
        for (const LibraryPlace place : allLibraryPlaces) {
            const ItemPath folder = placeIn(library, place);
            EXPECT_EQ(safety.refusalFor(folder), Refusal::root) << folder.string();
            EXPECT_EQ(safety.refusalFor(folder.appending("com.example.app")), std::nullopt) << folder.string();
            EXPECT_EQ(safety.refusalFor(folder.appending("Example/com.example.app")), std::nullopt) << folder.string();
        }
}

TEST(Safety, WorksOnAMacUnderABaseFolder)
{
    const ItemPath base("/tmp/Mac");
    const Safety safety(Roots::under(base));
    EXPECT_EQ(safety.refusalFor(base.appending("Users/fixture/Library/Caches/com.example.app")), std::nullopt);
    EXPECT_EQ(safety.refusalFor(base.appending("Users/fixture/Library/Caches")), Refusal::root);
    EXPECT_EQ(safety.refusalFor(base.appending("System/Library/x")), Refusal::system);
    EXPECT_EQ(safety.refusalFor(base.appending("Users/someone/x")), Refusal::otherUser);
    EXPECT_EQ(safety.refusalFor(base.appending("Applications/Tool.app")), std::nullopt);
    EXPECT_EQ(safety.refusalFor(ItemPath("/System/Library/x")), Refusal::system) << "the real system folder as well";
}

TEST(Safety, RefusalsCodeAsTheirCaseNames)
{
    EXPECT_EQ(rawValue(Refusal::notInsideKnownParent), "notInsideKnownParent");
    EXPECT_EQ(refusalNamed("otherUser"), Refusal::otherUser);
    EXPECT_FALSE(refusalNamed("OtherUser"));
    EXPECT_EQ(platform::json::encode(Refusal::synced), platform::JSON("synced"));
    EXPECT_EQ(platform::json::decode<Refusal>(platform::JSON("dotParts")), Refusal::dotParts);
    EXPECT_THROW(platform::json::decode<Refusal>(platform::JSON("none")), platform::DecodingError);
}
