/*
 * Checks how BundleReader turns an app folder into a record: text keys of the Info.plist,
 * signature, architectures, nested identifiers, helper tools, source and owner. Tests lay out
 * bundles in a FixtureMac with chained helpers, then call read, or version when just the two
 * version keys matter. Where access to the disk itself is the subject, the fixture's file system
 * is wrapped, once to count the questions asked and once to hide an answer, and a BundleReader is
 * built on the wrapper with the same signatures and roots. A folder without a usable identifier
 * gives no record, while lesser gaps leave single fields empty.
 */
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using platform::PlistDictionary;
using testsupport::CountingFileSystem;
using testsupport::FixtureMac;
using Names = std::vector<std::string>;

namespace {

/// Hides the node of one path, as a disk does when a folder's own facts cannot be read.
class HidingNode final : public ForwardingFileSystem {
public:
    HidingNode(FileSystemRef base, ItemPath hidden) : ForwardingFileSystem(std::move(base)), hidden_(std::move(hidden))
    {
    }
    // Only this question is answered differently. Listings and file contents still come from the
    // base, so a bundle whose node is hidden can otherwise be read in full.
    std::optional<Node> node(const ItemPath& path) const override
    {
        return path == hidden_ ? std::nullopt : base().node(path);
    }

private:
    ItemPath hidden_;
};

} // namespace

TEST(BundleReader, ReadsEveryFieldOfABundle)
{
    FixtureMac mac;
    // The folder is added before the app is laid out in it, so that it belongs to user 501. That
    // makes ownedByRoot false below; an owner of 0 makes it true in a later test.
    mac.fs()->addFolder("/Applications/Foo.app", 501);
    auto foo = mac.app("Foo", "com.example.foo");
    // The values differ from key to key, so a field filled from the wrong key would show.
    foo.info("CFBundleName", "Foo")
        .info("CFBundleDisplayName", "Foo Pro")
        .info("CFBundleShortVersionString", "2.1")
        .info("CFBundleVersion", "2100")
        .info("SUFeedURL", "https://example.com/appcast.xml")
        .info("LSMinimumSystemVersion", "14.0")
        .info("NSHumanReadableCopyright", "© Example")
        .info("SUPublicEDKey", "edkey")
        .executable("foo", {"x86_64", "arm64"})
        .signature(R"({"team":"TEAM1","notarized":true,"groups":["TEAM1.shared"]})")
        .launchAgent("com.example.foo.agent")
        .launchDaemon("com.example.foo.daemon")
        .helperTool("com.example.foo.tool")
        .helperTool("installer");
    foo.loginItem("Foo Helper", "com.example.foo.login");
    foo.nested("Contents/PlugIns", "Share.appex", "com.example.foo.share");
    foo.nested("Contents/Library/SystemExtensions", "Filter.systemextension", "com.example.foo.filter");

    const auto app = mac.reader().read(foo.path());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->path, foo.path());
    EXPECT_EQ(app->bundleID, "com.example.foo");
    EXPECT_EQ(app->name, "Foo");
    EXPECT_EQ(app->displayName, "Foo Pro");
    EXPECT_EQ(app->executable, "foo");
    EXPECT_EQ(app->version, "2.1");
    EXPECT_EQ(app->build, "2100");
    EXPECT_EQ(app->signature.state, SignatureFacts::State::signed_);
    EXPECT_EQ(app->signature.teamID, "TEAM1");
    // The identifiers are gathered from launch agents, daemons, login items, plug-ins, system
    // extensions and helper tools, and come out sorted. The tool named installer is missing
    // because it is not an identifier of the com.example family, but it is still listed under
    // helperTools.
    EXPECT_EQ(app->nestedIDs, (Names{"com.example.foo.agent", "com.example.foo.daemon", "com.example.foo.filter",
                                     "com.example.foo.login", "com.example.foo.share", "com.example.foo.tool"}));
    EXPECT_EQ(app->helperTools, (Names{"com.example.foo.tool", "installer"}));
    EXPECT_EQ(app->systemExtensions, Names{"com.example.foo.filter"});
    EXPECT_EQ(app->source, AppSource::other);
    // The architectures keep the order of the executable's header; sorted by name, arm64 would
    // come first.
    EXPECT_EQ(app->architectures, (Names{"x86_64", "arm64"}));
    EXPECT_FALSE(app->ownedByRoot);
    // The date is that of the bundle folder itself, not of a file inside it.
    EXPECT_EQ(app->modified, mac.fs()->node(foo.path())->modified);
    EXPECT_EQ(app->feedURL, "https://example.com/appcast.xml");
    EXPECT_EQ(app->minimumSystem, "14.0");
    EXPECT_EQ(app->copyright, "© Example");
    EXPECT_EQ(app->edKey, "edkey");
    EXPECT_EQ(app->webApp, std::nullopt);
}

TEST(BundleReader, KeepsOnlyNestedIdentifiersOfTheAppsFamily)
{
    FixtureMac mac;
    auto foo = mac.app("Foo", "com.example.foo");
    // The family of com.example.foo is com.example, so com.example.bar stays while com.other.x and
    // com.apple.y go. COM.EXAMPLE.FOO is the app's own identifier in another case, com.example has
    // nothing after the family, and the repeated agent is listed once.
    for (const char* label : {"com.example.foo.agent", "com.example.bar", "com.other.x", "COM.EXAMPLE.FOO",
                              "com.apple.y", "com.example", "com.example.foo.agent"})
        foo.launchAgent(label);
    // An identifier with an empty part between two dots is no valid one and is left out, although
    // it starts with the right family.
    foo.helperTool("com.example.foo..broken");
    EXPECT_EQ(mac.reader().read(foo.path())->nestedIDs, (Names{"com.example.bar", "com.example.foo.agent"}));

    // A two-part identifier's family is its first part.
    auto tool = mac.app("Tool", "acme.Tool");
    // The family has to stand at the start, so other.acme.x does not belong although it contains
    // acme.
    tool.launchAgent("acme.anything.else").launchAgent("acme.tool.agent").launchAgent("other.acme.x");
    EXPECT_EQ(mac.reader().read(tool.path())->nestedIDs, (Names{"acme.anything.else", "acme.tool.agent"}));
}

TEST(BundleReader, FindsNestedBundlesFourLevelsDeepThroughBundlesOnly)
{
    FixtureMac mac;
    auto foo = mac.app("Foo", "com.example.foo");
    // Each bundle is laid inside the one before it and in a different kind of folder, so the chain
    // checks the depth and the searched places together.
    auto level1 = foo.nested("Contents/Frameworks", "Kit.framework.bundle", "com.example.foo.l1");
    auto level2 = level1.nested("Contents/XPCServices", "Service.xpc", "com.example.foo.l2");
    auto level3 = level2.nested("Contents/MacOS", "Inner.app", "com.example.foo.l3");
    auto level4 = level3.nested("Contents/Library/QuickLook", "Look.qlgenerator", "com.example.foo.l4");
    // This is the fifth level, one beyond the limit, so its identifier must not appear in the
    // result.
    level4.nested("Contents/Library/Spotlight", "Find.mdimporter", "com.example.foo.l5");
    // Folders that are not bundles are never entered, nor are bundles in other places.
    foo.nested("Contents/PlugIns", "Plain", "com.example.foo.plain");
    // Deep.appex would count by its own name, but the way to it leads through Plain, which has no
    // bundle ending, so it must stay unfound.
    mac.fs()->addPlist("/Applications/Foo.app/Contents/PlugIns/Plain/Deep.appex/Contents/Info.plist",
                       {{"CFBundleIdentifier", "com.example.foo.hidden"}});
    foo.nested("Contents/Resources", "Res.bundle", "com.example.foo.resource");
    // A bundle may keep its Info.plist in Resources; one without any is still entered.
    mac.fs()->addPlist("/Applications/Foo.app/Contents/Frameworks/Core.BUNDLE/Resources/Info.plist",
                       {{"CFBundleIdentifier", "com.example.foo.core"}});
    // The outer plug-in has no Info.plist and adds no identifier of its own, yet it must not stop
    // the search from reaching the inner one.
    mac.fs()->addPlist(
        "/Applications/Foo.app/Contents/PlugIns/Empty.plugin/Contents/PlugIns/Full.plugin/Contents/Info.plist",
        {{"CFBundleIdentifier", "com.example.foo.full"}});

    // Core.BUNDLE is found as well, so the endings of bundles are compared without regard to case.
    EXPECT_EQ(mac.reader().read(foo.path())->nestedIDs,
              (Names{"com.example.foo.core", "com.example.foo.full", "com.example.foo.l1", "com.example.foo.l2",
                     "com.example.foo.l3", "com.example.foo.l4"}));
}

TEST(BundleReader, ListsOnlyThePlacesItsListingsShowAreThere)
{
    FixtureMac mac;
    auto foo = mac.app("Foo", "com.example.foo");
    foo.executable("foo").launchAgent("com.example.foo.agent");
    foo.nested("Contents/PlugIns", "Share.appex", "com.example.foo.share");
    // The counting wrapper sits on the same file system, so the reader must give the usual answer
    // while its questions are recorded.
    auto counting = std::make_shared<CountingFileSystem>(mac.fs());
    const BundleReader reader{counting, mac.signatures(), mac.roots()};
    EXPECT_EQ(reader.read(foo.path())->nestedIDs, (Names{"com.example.foo.agent", "com.example.foo.share"}));

    using Operation = CountingFileSystem::Operation;
    // Adds up the four kinds of questions for one path; a sum of 0 means the reader did not touch
    // that path in any of these ways.
    const auto asked = [&](const ItemPath& path) {
        int count = 0;
        for (auto operation : {Operation::node, Operation::children, Operation::canList, Operation::read})
            count += counting->count(operation, path);
        return count;
    };
    const ItemPath contents = foo.path().appending("Contents");
    const ItemPath share = contents.appending("PlugIns/Share.appex/Contents");
    // Folders that exist are listed exactly once, so a listing has to be shared by the steps that
    // need it and not fetched again.
    for (const ItemPath& folder : {contents, contents.appending("Library"), contents.appending("MacOS"),
                                   contents.appending("PlugIns"), contents.appending("Library/LaunchAgents"), share})
        EXPECT_EQ(counting->count(Operation::children, folder), 1) << folder.string();
    // The listing of the parent already shows that these are missing. Contents has no XPCServices
    // entry, for example, so asking the disk for that folder would be a wasted question.
    for (const ItemPath& absent :
         {contents.appending("XPCServices"), contents.appending("Helpers"), contents.appending("Library/QuickLook"),
          contents.appending("Library/LaunchDaemons"), contents.appending("Library/LaunchServices"),
          contents.appending("_MASReceipt/receipt"), share.appending("MacOS"), share.appending("Library")})
        EXPECT_EQ(asked(absent), 0) << absent.string();
}

TEST(BundleReader, AsksForEachPlaceItsListingsCannotJudge)
{
    // A Contents or Library folder that cannot be listed may still be searched, so the places below
    // it are asked for one by one and found as ever.
    for (const char* closed : {"Contents", "Contents/Library"}) {
        // A new Mac for each round, so that the folder closed in the first round is open again in
        // the second.
        FixtureMac mac;
        auto foo = mac.app("Foo", "com.example.foo");
        foo.launchAgent("com.example.foo.agent").helperTool("com.example.foo.tool").appStoreReceipt();
        foo.loginItem("Foo Helper", "com.example.foo.login");
        foo.nested("Contents/PlugIns", "Share.appex", "com.example.foo.share");
        // Closed only after everything is in place: the contents stay where they are, and just the
        // listing of this one folder fails.
        mac.fs()->markUnlistable(foo.path().appending(closed).string());
        const auto app = mac.reader().read(foo.path());
        ASSERT_TRUE(app) << closed;
        // The result has to be the same in both rounds, with nothing lost from the places below
        // the closed folder.
        EXPECT_EQ(app->nestedIDs, (Names{"com.example.foo.agent", "com.example.foo.login", "com.example.foo.share",
                                         "com.example.foo.tool"}))
            << closed;
        EXPECT_EQ(app->helperTools, Names{"com.example.foo.tool"}) << closed;
        // The receipt lies below Contents, so it too has to be asked for by its path when Contents
        // gives no listing.
        EXPECT_EQ(app->source, AppSource::appStore) << closed;
    }
}

TEST(BundleReader, RefusesBundlesWithoutUsableIdentifier)
{
    FixtureMac mac;
    // One folder has the layout of an app but no Info.plist, and the other path does not exist.
    // Both give an empty result and not an error.
    mac.fs()->addFolder("/Applications/Empty.app/Contents/MacOS");
    EXPECT_FALSE(mac.reader().read(ItemPath("/Applications/Empty.app")));
    EXPECT_FALSE(mac.reader().read(ItemPath("/Applications/Missing.app")));

    // The identifier must be text and must not be empty. A number is not turned into text, and an
    // array is not searched for a string.
    const std::pair<const char*, platform::PlistValue> identifiers[] = {
        {"number", std::int64_t(42)},
        {"empty", ""},
        {"array", platform::PlistArray{"com.example.x"}},
    };
    for (const auto& [name, value] : identifiers) {
        auto bundle = mac.app(name, "com.example.placeholder");
        // Replaces the placeholder identifier, so the value under test is the one that is read.
        bundle.info("CFBundleIdentifier", value);
        EXPECT_FALSE(mac.reader().read(bundle.path())) << name;
    }

    const ItemPath plain("/Applications/Text.app/Contents/Info.plist");
    // The four contents are an empty file, plain text, XML that stops before the value, and a
    // well-formed plist whose root is an array and not a dictionary. Every round overwrites the
    // same file.
    for (const char* content :
         {"", "not a plist", "<?xml version=\"1.0\"?><plist><dict><key>CFBundleIdentifier</key>",
          "<?xml version=\"1.0\"?><plist><array><string>com.example.x</string></array></plist>"}) {
        mac.fs()->addFile(plain.string(), content);
        EXPECT_FALSE(mac.reader().read(ItemPath("/Applications/Text.app"))) << content;
    }
}

TEST(BundleReader, TakesEachKeyOnlyAsText)
{
    FixtureMac mac;
    auto odd = mac.app("Odd Thing", "com.example.odd");
    // All nine keys hold the number 1, which must not turn up anywhere as the text 1.
    for (const char* key :
         {"CFBundleExecutable", "CFBundleName", "CFBundleDisplayName", "CFBundleShortVersionString", "CFBundleVersion",
          "SUFeedURL", "LSMinimumSystemVersion", "NSHumanReadableCopyright", "SUPublicEDKey"})
        odd.info(key, std::int64_t(1));
    const auto app = mac.reader().read(odd.path());
    ASSERT_TRUE(app);
    // The name is the one field with a fallback, the file name; the others below stay empty.
    EXPECT_EQ(app->name, "Odd Thing");
    for (const auto* field : {&app->executable, &app->displayName, &app->version, &app->build, &app->feedURL,
                              &app->minimumSystem, &app->copyright, &app->edKey})
        EXPECT_EQ(*field, std::nullopt);
    // Without a usable executable name there is no file whose header could be read.
    EXPECT_TRUE(app->architectures.empty());
}

TEST(BundleReader, ReadsBinaryAndFlatBundles)
{
    FixtureMac mac;
    const PlistDictionary info{{"CFBundleIdentifier", "com.example.binary"}, {"CFBundleExecutable", "bin"}};
    // The binary form of a plist has to be read as well as XML.
    mac.fs()->addFile(ItemPath("/Applications/Binary.app/Contents/Info.plist"), *platform::plist::binary(info));
    // A header alone is enough here, since the architectures are read from it. The file has to lie
    // in Contents/MacOS under the name given by CFBundleExecutable.
    mac.fs()->addFile(ItemPath("/Applications/Binary.app/Contents/MacOS/bin"), testsupport::machOHeader({"x86_64"}));
    const auto binary = mac.reader().read(ItemPath("/Applications/Binary.app"));
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->bundleID, "com.example.binary");
    EXPECT_EQ(binary->architectures, Names{"x86_64"});

    // No Contents folder: the Info.plist and the executable lie in the bundle folder itself.
    mac.fs()->addPlist("/Applications/Flat.app/Info.plist",
                       {{"CFBundleIdentifier", "com.example.flat"}, {"CFBundleExecutable", "flat"}});
    mac.fs()->addFile(ItemPath("/Applications/Flat.app/flat"), testsupport::machOHeader({"arm64"}));
    const auto flat = mac.reader().read(ItemPath("/Applications/Flat.app"));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->architectures, Names{"arm64"});

    // An executable that cannot be read gives no architectures.
    auto broken = mac.app("Broken", "com.example.broken");
    // The Info.plist names a file that is not there. The app is still read; only its architectures
    // are empty.
    broken.info("CFBundleExecutable", "missing");
    EXPECT_TRUE(mac.reader().read(broken.path())->architectures.empty());
}

TEST(BundleReader, ReadsWrappedIPhoneApps)
{
    FixtureMac mac;
    // The outer folder gets owner 0, so ownedByRoot being true below shows that the owner is taken
    // from the outer folder.
    mac.fs()->addFolder("/Applications/Game.app", 0, 3);
    auto inner = mac.bundle(ItemPath("/Applications/Game.app/Wrapper/Game.app"), "com.example.game");
    inner.info("CFBundleShortVersionString", "3.0").info("CFBundleVersion", "300");
    // Comes before Game.app in the order of names but holds no Info.plist, so the reader must not
    // settle for the first app folder it meets.
    mac.fs()->addFolder("/Applications/Game.app/Wrapper/Aaa.App");

    const auto app = mac.reader().read(ItemPath("/Applications/Game.app"));
    ASSERT_TRUE(app);
    // The record mixes both levels: path, owner and date belong to the outer folder, while the
    // identifier comes from the inner bundle.
    EXPECT_EQ(app->path, ItemPath("/Applications/Game.app"));
    EXPECT_EQ(app->bundleID, "com.example.game");
    EXPECT_EQ(app->source, AppSource::iPhone);
    EXPECT_TRUE(app->ownedByRoot);
    EXPECT_EQ(app->modified, mac.fs()->node(ItemPath("/Applications/Game.app"))->modified);
    // Reading the version alone has to follow the wrapper in the same way, or it would disagree
    // with read.
    EXPECT_EQ(mac.reader().version(ItemPath("/Applications/Game.app")), (BundleReader::Version{"3.0", "300"}));

    // An inner bundle without identifier: the outer folder is read as an ordinary bundle.
    mac.bundle(ItemPath("/Applications/Odd.app/Wrapper/Inner.app"), "");
    mac.fs()->addPlist("/Applications/Odd.app/Info.plist", {{"CFBundleIdentifier", "com.example.outer"}});
    const auto outer = mac.reader().read(ItemPath("/Applications/Odd.app"));
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->bundleID, "com.example.outer");
    // The source follows the bundle that was really used: a Wrapper folder by itself does not make
    // an iPhone app.
    EXPECT_EQ(outer->source, AppSource::other);
}

TEST(BundleReader, DecidesWhereAnAppCameFrom)
{
    FixtureMac mac;
    // The bundles are arranged so that the signs of origin compete: a receipt, a system folder,
    // Apple's signature and the Setapp folder.
    mac.app("Store", "com.example.store").appStoreReceipt();
    mac.bundle(ItemPath("/System/Applications/Notes.app"), "com.apple.Notes");
    mac.bundle(ItemPath("/System/Applications/Shop.app"), "com.example.shop").appStoreReceipt();
    mac.bundle(ItemPath("/System/Library/CoreServices/Finder.app"), "com.apple.finder");
    mac.userApp("Signed", "com.example.signed").signature(R"({"apple":true})");
    mac.bundle(ItemPath("/Applications/Setapp/Tool.app"), "com.example.setapp");
    mac.bundle(ItemPath("/Applications/setapp/Tool.app"), "com.example.lower");
    mac.app("Plain", "com.example.plain");

    // A receipt outweighs the system folder, as Shop.app shows. Signed.app lies in the user's own
    // folder and counts as Apple's through its signature alone. The name of the Setapp folder is
    // compared with case, so the one in lower case is just an ordinary folder.
    const std::pair<const char*, AppSource> cases[] = {
        {"/Applications/Store.app", AppSource::appStore},
        {"/System/Applications/Notes.app", AppSource::apple},
        {"/System/Applications/Shop.app", AppSource::appStore},
        {"/System/Library/CoreServices/Finder.app", AppSource::apple},
        {"/Users/fixture/Applications/Signed.app", AppSource::apple},
        {"/Applications/Setapp/Tool.app", AppSource::otherStore},
        {"/Applications/setapp/Tool.app", AppSource::other},
        {"/Applications/Plain.app", AppSource::other},
    };
    for (const auto& [path, source] : cases)
        EXPECT_EQ(mac.reader().read(ItemPath(path))->source, source) << path;
}

TEST(BundleReader, FallsBackToTheFileName)
{
    FixtureMac mac;
    // The ending .app is cut even in the middle of the name, so My.app Tools.app becomes My Tools.
    // In My.apple the same letters begin a longer word and stay.
    EXPECT_EQ(mac.reader().read(mac.app("My.app Tools", "com.example.tools").path())->name, "My Tools");
    EXPECT_EQ(mac.reader().read(mac.app("My.apple", "com.example.apple").path())->name, "My.apple");
    auto empty = mac.app("Empty", "com.example.empty");
    // An empty name is still text and is taken as it is; the file name steps in only when the key
    // is missing or holds no text.
    empty.info("CFBundleName", "");
    EXPECT_EQ(mac.reader().read(empty.path())->name, "");
}

TEST(BundleReader, DegradesWhenTheBundleNodeIsUnreadable)
{
    FixtureMac mac;
    // Owner 0 makes the folder belong to root, which the first check confirms before the node is
    // hidden.
    mac.fs()->addFolder("/Applications/Root.app", 0);
    mac.bundle(ItemPath("/Applications/Root.app"), "com.example.root");
    EXPECT_TRUE(mac.reader().read(ItemPath("/Applications/Root.app"))->ownedByRoot);

    // Same disk, signatures and roots as before, so a difference in the result can come only from
    // the hidden node.
    const BundleReader hiding{std::make_shared<HidingNode>(mac.fs(), ItemPath("/Applications/Root.app")),
                              mac.signatures(), mac.roots()};
    const auto app = hiding.read(ItemPath("/Applications/Root.app"));
    ASSERT_TRUE(app);
    // An owner that cannot be read counts as not root, and an unknown date becomes the earliest
    // one. The app itself must not vanish from the result.
    EXPECT_FALSE(app->ownedByRoot);
    EXPECT_EQ(app->modified, platform::Date::distantPast());
}

TEST(BundleReader, RecognisesWebApps)
{
    FixtureMac mac;
    // The identifier has to be the browser's identifier, .app. and the shortcut set below;
    // otherwise the app would not be recognised as a shim.
    auto shim = mac.userApp("Mail", "com.google.Chrome.app.abcdef");
    shim.info("CrBundleIdentifier", "com.google.Chrome")
        .info("CrAppModeShortcutID", "abcdef")
        .info("CrAppModeShortcutURL", "https://www.mail.example.com/inbox");
    EXPECT_EQ(mac.reader().read(shim.path())->webApp, (WebApp{"Chrome", "mail.example.com"}));
}

TEST(BundleReader, ReadsVersionsAlone)
{
    FixtureMac mac;
    auto foo = mac.app("Foo", "com.example.foo");
    // The build is a number and therefore left empty, as read does with keys that hold no text,
    // while the short version beside it is kept.
    foo.info("CFBundleShortVersionString", "1.0").info("CFBundleVersion", std::int64_t(7));
    EXPECT_EQ(mac.reader().version(foo.path()), (BundleReader::Version{"1.0", std::nullopt}));
    mac.fs()->addFolder("/Applications/Bare.app");
    // A folder without an Info.plist gives a Version with both parts empty, whereas a path that
    // does not exist gives no Version at all. Callers can tell the two apart.
    EXPECT_EQ(mac.reader().version(ItemPath("/Applications/Bare.app")), BundleReader::Version{});
    EXPECT_EQ(mac.reader().version(ItemPath("/Applications/None.app")), std::nullopt);
}
