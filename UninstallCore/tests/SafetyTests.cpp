/*
 * Checks which paths Safety lets go and which refusal it gives for the others, where an empty
 * optional means the path may be removed. Most tests send a table of paths through expectAll to
 * one shared Safety for the home /Users/u; two build their own, for a home with odd bytes and for
 * a Mac below a base folder. The tables also fix the order of the rules, because a path that
 * breaks several of them must give one particular reason. The later tests look at the lists behind
 * the answers and at how refusals are written as text.
 */
#include "UninstallCore/safety/Safety.h"
#include "platform/json/JSON.h"

#include <gtest/gtest.h>

using namespace uninstall;
using SafetyRefusal = Safety::Refusal;

namespace {

// Built on first use and then shared. It is const, so no test can change what the next one sees.
const Safety& live()
{
    static const Safety safety(Roots::live("/Users/u", "/private/var/folders/zz/xyz/T", {"/Volumes/Backup"}));
    return safety;
}

struct Case {
    const char* path;
    // Empty when the path may be removed.
    std::optional<SafetyRefusal> refusal;
};

// Uses EXPECT, so one wrong row does not hide the rows after it. The path goes into the message
// because each row fails at the same source line.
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
    // The denied folders have to be checked before the rule on depth: Preferences/ByHost lies one
    // level below Preferences and would otherwise pass as a leftover. The C folder is refused too,
    // although live() names only its sibling T.
    expectAll(live(),
              {
                  {"/", SafetyRefusal::root},
                  {"/Users", SafetyRefusal::root},
                  {"/Users/u", SafetyRefusal::root},
                  {"/Users/u/Library", SafetyRefusal::root},
                  {"/Users/u/Library/Preferences", SafetyRefusal::root},
                  {"/Users/u/Library/Preferences/ByHost", SafetyRefusal::root},
                  {"/Library/LaunchDaemons", SafetyRefusal::root},
                  {"/Library/Audio/Plug-Ins", SafetyRefusal::root},
                  {"/Users/u/Library/Mail", SafetyRefusal::root},
                  {"/Users/u/.Trash", SafetyRefusal::root},
                  {"/usr/local", SafetyRefusal::root},
                  {"/usr/local/bin", SafetyRefusal::root},
                  {"/var/db/receipts", SafetyRefusal::root},
                  {"/Applications", SafetyRefusal::root},
                  {"/Users/u/Applications", SafetyRefusal::root},
                  {"/Volumes/Backup", SafetyRefusal::root},
                  {"/Volumes/Backup/Applications", SafetyRefusal::root},
                  {"/Users/u/Desktop", SafetyRefusal::root},
                  {"/Users/u/Library/Application Support/Steam/steamapps/common", SafetyRefusal::root},
                  {"/private/var/folders/zz/xyz/C", SafetyRefusal::root},
                  {"/Users/u/Library/Application Support/Google/Chrome/NativeMessagingHosts", SafetyRefusal::root},
              });
}

TEST(Safety, LeftoversMayLieTwoLevelsBelowAKnownParent)
{
    // Depth is counted from the known parent. Below Caches, com.example.app is level one and its
    // sub level two, and both may go; sub/deeper is level three and is refused. A parent may also
    // lie in another one, as Audio/Plug-Ins/VST3 does. The receipts folder is denied itself but is
    // no known parent, so a file in it gets the other refusal, as does a path on a volume that the
    // roots do not list.
    expectAll(live(), {
                          {"/Users/u/Library/Preferences/com.example.app.plist", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app/sub", std::nullopt},
                          {"/Users/u/Library/Caches/com.example.app/sub/deeper", SafetyRefusal::notInsideKnownParent},
                          {"/Library/LaunchDaemons/com.example.helper.plist", std::nullopt},
                          {"/Library/Audio/Plug-Ins/VST3/Example.vst3", std::nullopt},
                          {"/private/var/folders/zz/xyz/T/com.example.app", std::nullopt},
                          {"/usr/local/bin/example", std::nullopt},
                          {"/opt/tool/bin", SafetyRefusal::notInsideKnownParent},
                          {"/etc/hosts", SafetyRefusal::notInsideKnownParent},
                          {"/var/db/receipts/com.example.pkg.plist", SafetyRefusal::notInsideKnownParent},
                          {"/Volumes/Other/x", SafetyRefusal::notInsideKnownParent},
                          {"/tool", SafetyRefusal::notInsideKnownParent},
                      });
}

TEST(Safety, IgnoresLetterCase)
{
    // Letter case must change neither the answer nor the reason. That covers the folders from the
    // roots, the depth count (a/b/c is still three levels below Caches) and the file extension in
    // Setup.DMG.
    expectAll(live(), {
                          {"/USERS/U/LIBRARY/PREFERENCES/X.PLIST", std::nullopt},
                          {"/USERS/U/LIBRARY/PREFERENCES", SafetyRefusal::root},
                          {"/users/u/library/caches/a/b/c", SafetyRefusal::notInsideKnownParent},
                          {"/SYSTEM/Library/Foo", SafetyRefusal::system},
                          {"/Users/U/Documents/a.txt", SafetyRefusal::userDocuments},
                          {"/Users/u/DOWNLOADS/Setup.DMG", std::nullopt},
                      });
}

TEST(Safety, RefusesSystemSyncedOtherUsersAndDocuments)
{
    // The specific reasons win over the general one: another user's Library/Caches/x is refused as
    // otherUser, and items in the synced folders as synced, in the home Library and the local one
    // alike. Downloads and Desktop make an exception for apps, archives and installers, but just
    // for direct children, so folder/Tool.app stays refused. The name .zip is a hidden file
    // without an extension and does not count as an archive.
    expectAll(live(), {
                          {"/System/Library/Extensions/x.kext", SafetyRefusal::system},
                          {"/System/Applications/Calculator.app", SafetyRefusal::system},
                          {"/System/Cryptexes/App/System/Applications/Safari.app", SafetyRefusal::system},
                          {"/Users/u/Library/Mobile Documents/x", SafetyRefusal::synced},
                          {"/Users/u/Library/Mobile Documents/com~apple~CloudDocs/file", SafetyRefusal::synced},
                          {"/Library/CloudStorage/x", SafetyRefusal::synced},
                          {"/Users/other/Library/Caches/x", SafetyRefusal::otherUser},
                          {"/Users/Shared/x", SafetyRefusal::otherUser},
                          {"/Users/u/Documents/a.txt", SafetyRefusal::userDocuments},
                          {"/Users/u/Pictures/Example", SafetyRefusal::userDocuments},
                          {"/Users/u/Downloads/Setup.DMG", std::nullopt},
                          {"/Users/u/Downloads/Tool.app", std::nullopt},
                          {"/Users/u/Downloads/archive.zip", std::nullopt},
                          {"/Users/u/Desktop/Installer.mpkg", std::nullopt},
                          {"/Users/u/Downloads/report.pdf", SafetyRefusal::userDocuments},
                          {"/Users/u/Downloads/folder/Tool.app", SafetyRefusal::userDocuments},
                          {"/Users/u/Downloads/.zip", SafetyRefusal::userDocuments},
                      });
}

TEST(Safety, AHomeNamedWithBytesThatAreNotUTF8IsThatHomeAlone)
{
    const Safety safety(Roots::live("/Users/a\xFF", "/private/var/folders/zz/xyz/T", {}));
    // The bytes FF and FE never occur in valid UTF-8. If paths were turned into text with U+FFFD
    // in place of bad bytes, the first three homes would become equal and another user's files
    // would pass as one's own. Lower-casing therefore has to leave such bytes alone, and the last
    // row checks this together with a change of case.
    expectAll(safety, {
                          {"/Users/a\xFF/Library/Caches/x", std::nullopt},
                          {"/Users/a\xFE/Library/Caches/x", SafetyRefusal::otherUser},
                          {"/Users/a\uFFFD/Library/Caches/x", SafetyRefusal::otherUser},
                          {"/Users/A\xFE/Library/Caches/x", SafetyRefusal::otherUser},
                      });
}

TEST(Safety, AppsGoFromApplicationFoldersOnlyNearTheTop)
{
    // An app may lie one or two levels below an application folder, so Vendor/Tool.app may go and
    // Vendor/Sub/Tool.app may not. A vendor folder may go as a whole, but at the second level a
    // name without the app extension is refused. Utilities looks like a vendor folder and needs
    // its own exception, in any letter case, while the apps in it may still go.
    expectAll(live(), {
                          {"/Applications/Tool.app", std::nullopt},
                          {"/Applications/Vendor/Tool.app", std::nullopt},
                          {"/Applications/Vendor", std::nullopt},
                          {"/Applications/Vendor/Sub/Tool.app", SafetyRefusal::notInsideKnownParent},
                          {"/Applications/Vendor/readme.txt", SafetyRefusal::notInsideKnownParent},
                          {"/Applications/Tool.app/Contents/MacOS/tool", SafetyRefusal::notInsideKnownParent},
                          {"/Applications/Utilities", SafetyRefusal::notInsideKnownParent},
                          {"/Applications/UTILITIES", SafetyRefusal::notInsideKnownParent},
                          {"/Applications/Utilities/Tool.app", std::nullopt},
                          {"/Users/u/Applications/Tool.app", std::nullopt},
                          {"/Volumes/Backup/Applications/Tool.app", std::nullopt},
                      });
}

TEST(Safety, BrowserExtensionFoldersMayGoAsGiven)
{
    // Both folders lie four levels below Application Support, so an extension is at level five and
    // the usual limit of two would refuse it. The profile parts of the paths, Default and
    // abc.default, are names that no fixed list of parents could hold, which is why these folders
    // need a rule of their own.
    const std::string chrome = "/Users/u/Library/Application Support/Google/Chrome/Default/Extensions";
    const std::string firefox = "/Users/u/Library/Application Support/Firefox/Profiles/abc.default/extensions";
    EXPECT_EQ(live().refusalFor(ItemPath(chrome + "/abcdefghijklmnop")), std::nullopt);
    EXPECT_EQ(live().refusalFor(ItemPath(firefox + "/addon@example.com.xpi")), std::nullopt);
    // Deeper than one extension, and the profile's folders themselves, follow the other rules.
    EXPECT_EQ(live().refusalFor(ItemPath(chrome + "/abcdefghijklmnop/1.0")), SafetyRefusal::notInsideKnownParent);
    EXPECT_EQ(live().refusalFor(ItemPath(chrome)), SafetyRefusal::notInsideKnownParent);
}

TEST(Safety, DotPartsComeFirst)
{
    // Dot parts must be looked for before any other rule, because the others read the path as
    // written. Caches/.. looks like an item one level below Caches but names the Library itself.
    // The rows under /System and /Users/other would have a reason of their own and still give
    // dotParts. A name that merely starts with dots, such as ..x, is an ordinary name.
    expectAll(live(), {
                          {"/Users/u/Library/Caches/..", SafetyRefusal::dotParts},
                          {"/Users/u/Library/Caches/x/../../..", SafetyRefusal::dotParts},
                          {"/./Users/u/Library/Preferences/x.plist", SafetyRefusal::dotParts},
                          {"/Users/other/./x", SafetyRefusal::dotParts},
                          {"/System/..", SafetyRefusal::dotParts},
                          {"/Users/u/Library/Caches/..x", std::nullopt},
                      });
}

TEST(Safety, BuildsItsListsFromTheRoots)
{
    const Safety& safety = live();
    // The size and the positions pin the order as well as the content, so adding or moving a
    // folder means changing these numbers too.
    EXPECT_EQ(Safety::knownLibraryFolders().size(), 51u);
    EXPECT_EQ(Safety::knownLibraryFolders()[37], Safety::recentDocumentsFolder);
    EXPECT_EQ(Safety::knownLibraryFolders()[44], "Application Support/Google/Chrome/NativeMessagingHosts");
    EXPECT_EQ(Safety::knownLibraryFolders().back(), "Google/Chrome/NativeMessagingHosts");
    EXPECT_EQ(
        safety.syncedLow,
        (std::vector<ItemPath>{ItemPath("/users/u/library/mobile documents"), ItemPath("/users/u/library/cloudstorage"),
                               ItemPath("/library/mobile documents"), ItemPath("/library/cloudstorage")}));
    // ASSERT ends the test here, since reading the third entry of a shorter list would be
    // undefined.
    ASSERT_EQ(safety.userLow.size(), 7u);
    EXPECT_EQ(safety.userLow[2], (Safety::UserFolder{"downloads", ItemPath("/users/u/downloads")}));
    EXPECT_EQ(safety.extensionBases.size(), 7u);
    EXPECT_TRUE(safety.parentsLow.contains(ItemPath("/library/audio/plug-ins/clap")));
    EXPECT_TRUE(safety.deniedLow.contains(ItemPath("/users/u/library/application support/steam/steamapps")));
    // Lookups in this list use lower-cased paths, so an entry with a capital letter could never
    // match and its folder would lose its protection.
    for (const auto& path : safety.deniedLow)
        EXPECT_EQ(path, path.lowercased());

    // The list made from the roots keeps their letter case. The equal sizes show that lower-casing
    // merged no two entries.
    const auto denied = Safety::deniedList(safety.roots);
    EXPECT_TRUE(denied.contains(ItemPath("/Users/u/Library/Preferences")));
    EXPECT_FALSE(denied.contains(ItemPath("/users/u/library/preferences")));
    EXPECT_EQ(denied.size(), safety.deniedLow.size());
}

TEST(Safety, LetsTheContentsOfEveryLibraryPlaceGo)
{
    // Ties the places a search knows to the folders Safety knows, for both Libraries. A place
    // added to allLibraryPlaces but not to the known folders fails here: its folder would not be
    // refused as root. Items are tried at level one and level two, the deepest that may go.
    const Safety& safety = live();
    for (const ItemPath& library : {safety.roots.homeLibrary(), safety.roots.localLibrary})
        for (const LibraryPlace place : allLibraryPlaces) {
            const ItemPath folder = placeIn(library, place);
            EXPECT_EQ(safety.refusalFor(folder), SafetyRefusal::root) << folder.string();
            EXPECT_EQ(safety.refusalFor(folder.appending("com.example.app")), std::nullopt) << folder.string();
            EXPECT_EQ(safety.refusalFor(folder.appending("Example/com.example.app")), std::nullopt) << folder.string();
        }
}

TEST(Safety, WorksOnAMacUnderABaseFolder)
{
    const ItemPath base("/tmp/Mac");
    const Safety safety(Roots::under(base));
    EXPECT_EQ(safety.refusalFor(base.appending("Users/fixture/Library/Caches/com.example.app")), std::nullopt);
    EXPECT_EQ(safety.refusalFor(base.appending("Users/fixture/Library/Caches")), SafetyRefusal::root);
    EXPECT_EQ(safety.refusalFor(base.appending("System/Library/x")), SafetyRefusal::system);
    EXPECT_EQ(safety.refusalFor(base.appending("Users/someone/x")), SafetyRefusal::otherUser);
    EXPECT_EQ(safety.refusalFor(base.appending("Applications/Tool.app")), std::nullopt);
    // This path lies outside the base, so the system folder from the roots does not cover it.
    // Without a fixed check on /System the reason would be a different one.
    EXPECT_EQ(safety.refusalFor(ItemPath("/System/Library/x")), SafetyRefusal::system)
        << "the real system folder as well";
}

TEST(Safety, RefusalsCodeAsTheirCaseNames)
{
    // The case names are the encoded form, so renaming a case changes what is written and what can
    // be read back. Reading minds letter case, and an unknown name such as none throws instead of
    // passing for no refusal.
    EXPECT_EQ(rawValue(SafetyRefusal::notInsideKnownParent), "notInsideKnownParent");
    EXPECT_EQ(refusalNamed("otherUser"), SafetyRefusal::otherUser);
    EXPECT_FALSE(refusalNamed("OtherUser"));
    EXPECT_EQ(platform::json::encode(SafetyRefusal::synced), platform::JSON("synced"));
    EXPECT_EQ(platform::json::decode<SafetyRefusal>(platform::JSON("dotParts")), SafetyRefusal::dotParts);
    EXPECT_THROW(platform::json::decode<SafetyRefusal>(platform::JSON("none")), platform::DecodingError);
}
