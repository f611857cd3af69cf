/*
 * Pins down which requests the privileged helper turns down, and with which refusal. The fixture
 * holds an in-memory disk and a policy that checks who owns the folders; a test shapes a request,
 * runs it through refusalFor and compares the answer, where nullopt means allowed. Each test gets
 * a fixture of its own, so changed modes and added links do not reach the next one. Where the
 * fixture's disk does not suit a case, the test builds a second file system and puts it to the
 * same policy.
 */
#include "UninstallCore/filesystem/MemoryFileSystem.h"
#include "UninstallCore/helper/HelperPolicy.h"
#include "testsupport/mac/CountingFileSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace uninstall;

namespace {

constexpr std::uint32_t root = 0;
// The ownership test needs no more than an owner that differs from root's 0.
constexpr std::uint32_t someone = 501;
constexpr const char* requestApp = "com.example.app";
constexpr const char* daemonList = "/Library/LaunchDaemons/com.example.app.plist";

// The helper's own view of the Mac, with the folders that matter owned by root.
struct PolicyFixture : ::testing::Test {
    PolicyFixture()
    {
        for (const char* folder : {"/Library", "/Library/LaunchDaemons", "/Library/LaunchAgents", "/Library/Extensions",
                                   "/Library/Application Support", "/Library/Application Support/Vendor",
                                   "/Library/Application Support/com.example.app", "/Library/Fonts", "/System",
                                   "/System/Library", "/Users", "/Users/other", "/usr", "/usr/local", "/usr/local/bin"})
            fs->addFolder(folder, root);
        fs->addPlist(daemonList, {{"Label", "com.example.app"}});
        // The file name carries the app's identifier but the Label names another app, so tests can
        // tell a decision by record from a decision by name.
        fs->addPlist("/Library/LaunchAgents/com.example.app.plist", {{"Label", "com.other.app"}});
        fs->addFolder("/Library/Extensions/Driver.kext", root);
        fs->addFolder("/Library/Extensions/Driver.kext/Contents", root);
        // The counterpart to the launch agent above: the name Driver.kext says nothing about the
        // app, and only this identifier ties the two together.
        fs->addPlist("/Library/Extensions/Driver.kext/Contents/Info.plist",
                     {{"CFBundleIdentifier", "com.example.app.driver"}});
        fs->addFile("/Library/Application Support/Vendor/com.example.app.log", "log", root);
        // The folder exists and is root's, so a refusal here comes from its not being among the
        // allowed roots.
        fs->addFile("/Library/Fonts/x", "font", root);
        fs->addFile("/usr/local/bin/com.example.app", "tool", root);
    }

    // Copies the item's file ID, size and date as the disk has them now. Tests then alter one of
    // the three to play an item that changed after the app saw it. For a path that does not exist
    // all three stay empty.
    HelperRequest trashing(const char* path) const
    {
        const auto node = fs->node(ItemPath(path));
        HelperRequest request{.verb = HelperVerb::trash, .bundleID = requestApp, .path = path};
        if (node) {
            request.fileID = node->fileID;
            request.bytes = node->bytes;
            request.modified = node->modified.secondsSince1970;
        }
        return request;
    }

    // Leaves file ID, size and date empty. A size request is not pinned to them, so the answer
    // depends on the path and the item alone.
    static HelperRequest sizing(const char* path)
    {
        return {.verb = HelperVerb::size, .bundleID = requestApp, .path = path};
    }

    std::optional<HelperRefusal> check(const HelperRequest& request) const { return policy.refusalFor(request, *fs); }

    // Held by a shared pointer because the counting wrapper in the last test is built on this same
    // object.
    std::shared_ptr<MemoryFileSystem> fs = std::make_shared<MemoryFileSystem>(platform::Date{1'700'000'000});
    // The final true switches on the check that folders above an item belong to root. One test
    // builds the same policy with false to show the difference.
    HelperPolicy policy{Roots::live("/var/empty", "/private/var/folders/xy/T", {}), true};
};

} // namespace

TEST_F(PolicyFixture, AllowedRootsAreTheLibraryFoldersThenTheToolFolders)
{
    const auto roots = policy.allowedRoots();
    // The eight Library folders come first, so index 8 is the first of the tool folders,
    // /usr/local/bin.
    ASSERT_EQ(roots.size(), 8u + policy.roots.binaries.size());
    EXPECT_EQ(roots.front(), ItemPath("/Library/LaunchDaemons"));
    EXPECT_EQ(roots[4], ItemPath("/Library/Application Support"));
    EXPECT_EQ(roots[7], ItemPath("/Library/Logs"));
    EXPECT_EQ(roots[8], ItemPath("/usr/local/bin"));
}

TEST_F(PolicyFixture, IdentifiersAreCheckedBeforeAnythingElse)
{
    // Four characters plus 251 make 255, the longest identifier accepted. One more c gives 256 and
    // must be refused.
    const std::string longest = "a.b." + std::string(251, 'c');
    ASSERT_EQ(longest.size(), 255u);
    // A version request needs no path, label or receipt, so nothing but the identifier can cause a
    // refusal.
    const auto version = [](std::string id) {
        return HelperRequest{.verb = HelperVerb::version, .bundleID = std::move(id)};
    };
    EXPECT_EQ(check(version(longest)), std::nullopt);
    EXPECT_EQ(check(version(longest + "c")), HelperRefusal::notAnID);
    EXPECT_EQ(check(version("")), HelperRefusal::notAnID);
    // Two parts are too few, while the three parts of a.b.ccc pass above.
    EXPECT_EQ(check(version("com.example")), HelperRefusal::notAnID);
    EXPECT_EQ(check(version("com.exa mple.app")), HelperRefusal::notAnID);
    // Root's tools would read it as an option.
    EXPECT_EQ(check(version("-com.example.app")), HelperRefusal::notAnID);
    // Well-formed identifiers under com.apple get a refusal of their own, whatever their case.
    EXPECT_EQ(check(version("com.apple.anything")), HelperRefusal::appleID);
    EXPECT_EQ(check(version("COM.Apple.Finder")), HelperRefusal::appleID);
    EXPECT_EQ(check(version(requestApp)), std::nullopt);
}

TEST_F(PolicyFixture, LabelsAndReceiptsMustBeTheAppsOwn)
{
    // A label belongs to the app when it equals the app's identifier or continues it after a dot,
    // without regard to case. So com.example.app.daemon passes, whereas com.example.application
    // shares the letters but not the dot and gets noMatch. Form is judged before ownership: a.b.
    // with 252 more characters is 256 long and answers notAnID, although it would not match
    // either.
    const struct {
        HelperVerb verb;
        std::optional<std::string> value;
        std::optional<HelperRefusal> expected;
    } cases[] = {
        {HelperVerb::stopService, "com.example.app.daemon", std::nullopt},
        {HelperVerb::stopService, "COM.Example.App", std::nullopt},
        {HelperVerb::stopService, "com.example.application", HelperRefusal::noMatch},
        {HelperVerb::stopService, "com.other.app", HelperRefusal::noMatch},
        {HelperVerb::stopService, std::nullopt, HelperRefusal::notAnID},
        {HelperVerb::stopService, "-com.example.app.daemon", HelperRefusal::notAnID},
        {HelperVerb::stopService, "a.b." + std::string(252, 'c'), HelperRefusal::notAnID},
        {HelperVerb::forgetReceipt, "com.example.app.pkg", std::nullopt},
        {HelperVerb::forgetReceipt, "com.example.apps.pkg", HelperRefusal::noMatch},
        {HelperVerb::forgetReceipt, "--forget", HelperRefusal::notAnID},
        {HelperVerb::forgetReceipt, "-x.y.z", HelperRefusal::notAnID},
        {HelperVerb::forgetReceipt, std::nullopt, HelperRefusal::notAnID},
    };
    for (const auto& c : cases) {
        // The value goes into the one field its verb uses; the other stays empty.
        HelperRequest request{.verb = c.verb, .bundleID = requestApp};
        (c.verb == HelperVerb::stopService ? request.label : request.receipt) = c.value;
        EXPECT_EQ(check(request), c.expected) << rawValue(c.verb) << " " << c.value.value_or("(none)");
    }
}

TEST_F(PolicyFixture, PathsAnswerTheFirstRuleThatFires)
{
    // Three nested levels show how deep an item may lie. A/B is still within reach and fails only
    // because it is not the app's; A/B/C is one level too deep and counts as outside.
    fs->addFolder("/Library/Application Support/A", root);
    fs->addFolder("/Library/Application Support/A/B", root);
    fs->addFolder("/Library/Application Support/A/B/C", root);
    // Rows that break several rules at once fix the order of the checks. /System/Library/x is
    // outside the allowed roots and does not exist, yet the answer is denied.
    // /Library/LaunchDaemonsX/x does not exist either, yet the answer is outsideAllowed.
    const struct {
        std::optional<std::string> path;
        std::optional<HelperRefusal> expected;
    } cases[] = {
        {std::nullopt, HelperRefusal::notAbsolute},
        {"Library/LaunchDaemons/x", HelperRefusal::notAbsolute},
        {"/Library/LaunchDaemons/../x", HelperRefusal::dotParts},
        {"/Library/./LaunchDaemons/x", HelperRefusal::dotParts},
        {"/Library/LaunchDaemons", HelperRefusal::denied},
        {"/Library", HelperRefusal::denied},
        {"/", HelperRefusal::denied},
        {"/System/Library/x", HelperRefusal::denied},
        {"/Users/other/x", HelperRefusal::denied},
        {"/Library/Fonts/x", HelperRefusal::outsideAllowed},
        {"/Library/LaunchDaemonsX/x", HelperRefusal::outsideAllowed},
        {"/library/launchdaemons/com.example.app.plist", HelperRefusal::outsideAllowed},
        {"/Library/Application Support/A/B/C", HelperRefusal::outsideAllowed},
        {"/Library/Caches/com.example.app", HelperRefusal::notFound},
        {"/Library/Application Support/A/B", HelperRefusal::noMatch},
        {"/Library/Application Support/com.example.app", std::nullopt},
        {"//Library//Application Support/Vendor/com.example.app.log", std::nullopt},
        {"/usr/local/bin/com.example.app", std::nullopt},
        {daemonList, std::nullopt},
        {"/Library/LaunchAgents/com.example.app.plist", HelperRefusal::noMatch},
        {"/Library/Extensions/Driver.kext", std::nullopt},
    };
    // Some rows also settle how paths are compared. LaunchDaemonsX shows that whole components
    // count and not a shared beginning, the lower-case path shows that case matters, and doubled
    // slashes are collapsed. An allowed root is itself denied; only what lies inside it can pass.
    for (const auto& c : cases) {
        HelperRequest request{.verb = HelperVerb::size, .bundleID = requestApp, .path = c.path};
        EXPECT_EQ(check(request), c.expected) << c.path.value_or("(none)");
    }
}

TEST_F(PolicyFixture, ATrashedItemMustStillBeTheOneTheAppSaw)
{
    EXPECT_EQ(check(trashing(daemonList)), std::nullopt);

    // A shift of 0.002 seconds is a change, while 0.0005 further down is not, so the tolerance
    // lies between the two.
    auto later = trashing(daemonList);
    *later.modified += 0.002;
    EXPECT_EQ(check(later), HelperRefusal::changed);
    auto close = trashing(daemonList);
    *close.modified += 0.0005;
    EXPECT_EQ(check(close), std::nullopt);
    // File ID and size get no tolerance: being off by one is enough.
    auto other = trashing(daemonList);
    *other.fileID += 1;
    EXPECT_EQ(check(other), HelperRefusal::changed);
    auto grown = trashing(daemonList);
    *grown.bytes += 1;
    EXPECT_EQ(check(grown), HelperRefusal::changed);
    // A missing file ID or date is refused like a wrong one. Leaving a value out does not skip its
    // check.
    auto unnamed = trashing(daemonList);
    unnamed.fileID.reset();
    EXPECT_EQ(check(unnamed), HelperRefusal::changed);
    auto undated = trashing(daemonList);
    undated.modified.reset();
    EXPECT_EQ(check(undated), HelperRefusal::changed);
    // Only a trash request pins the item.
    EXPECT_EQ(check(sizing(daemonList)), std::nullopt);
}

TEST_F(PolicyFixture, FoldersAboveTheItemMustBeRootsAndClosedToOthers)
{
    const char* log = "/Library/Application Support/Vendor/com.example.app.log";
    const ItemPath vendor("/Library/Application Support/Vendor");
    ASSERT_EQ(check(trashing(log)), std::nullopt);

    // Only the folder's mode changes, not the file's. With 0777 anyone could replace the item
    // between check and action. The sticky bit in 01777 keeps others from renaming or removing
    // entries they do not own, so that mode passes again.
    fs->setMode(vendor, 0777);
    EXPECT_EQ(check(trashing(log)), HelperRefusal::outsideAllowed);
    fs->setMode(vendor, 01777);
    EXPECT_EQ(check(trashing(log)), std::nullopt);
    // Others cannot write here, but the group can, and that suffices for a refusal.
    fs->setMode(vendor, 0775);
    EXPECT_EQ(check(trashing(log)), HelperRefusal::outsideAllowed);
    // Restored so that the next refusal can come only from the allowed root's own mode.
    fs->setMode(vendor, 0755);

    // The allowed root itself counts too.
    fs->setMode(ItemPath("/Library/Application Support"), 0757);
    EXPECT_EQ(check(trashing(log)), HelperRefusal::outsideAllowed);
    fs->setMode(ItemPath("/Library/Application Support"), 0755);

    // The file is root's but the folder around it is not, and a folder's owner can exchange its
    // entries. Root owning the item does not make up for that.
    MemoryFileSystem users(platform::Date{1'700'000'000});
    users.addFolder("/Library", root);
    users.addFolder("/Library/Application Support", root);
    users.addFolder("/Library/Application Support/Vendor", someone);
    users.addFile("/Library/Application Support/Vendor/com.example.app.log", "log", root);
    HelperRequest request{.verb = HelperVerb::size, .bundleID = requestApp, .path = log};
    EXPECT_EQ(policy.refusalFor(request, users), HelperRefusal::outsideAllowed);
    // Same disk and same request with the ownership check off: the answer turns to allowed, so the
    // owner was the sole ground for the refusal.
    EXPECT_EQ(HelperPolicy(policy.roots, false).refusalFor(request, users), std::nullopt);
}

TEST_F(PolicyFixture, ALinkAnywhereOnThePathIsRefused)
{
    // The links stand at different places: a folder on the way, then the item itself, and in the
    // last path below a folder above the item. No Caches/com.example.app was added to the disk,
    // yet the answer is link and not notFound.
    fs->addLink("/Library/Caches", "/Users/other/Caches");
    fs->addLink("/Library/LaunchDaemons/com.example.app.link.plist", "/etc/passwd");
    fs->addLink("/Library/Application Support/Vendor/com.example.app", "/private/etc");
    for (const char* path : {"/Library/Caches/com.example.app", "/Library/LaunchDaemons/com.example.app.link.plist",
                             "/Library/Application Support/Vendor/com.example.app",
                             "/Library/Application Support/Vendor/com.example.app/x"})
        EXPECT_EQ(check(sizing(path)), HelperRefusal::link) << path;

    // The link sits above the allowed roots, and nothing exists beneath it. The check must
    // therefore look at components from the top of the path, not just from the allowed root down.
    MemoryFileSystem linked(platform::Date{1'700'000'000});
    linked.addLink("/Library", "/private/Library");
    EXPECT_EQ(policy.refusalFor(sizing("/Library/LaunchDaemons/x.plist"), linked), HelperRefusal::link);
}

TEST_F(PolicyFixture, ItemsBelongByTheirRecordsOrTheirNames)
{
    // Launch lists and extensions are judged by the identifier recorded in them, the other items
    // by their name. The launch agent has the right name and the wrong Label, so it does not
    // belong; Driver.kext has an unrelated name and the right identifier, so it does.
    const struct {
        const char* path;
        bool belongs;
    } cases[] = {
        {daemonList, true},
        {"/Library/LaunchAgents/com.example.app.plist", false},
        {"/Library/Extensions/Driver.kext", true},
        {"/Library/Application Support/com.example.app", true},
        {"/Library/Application Support/Vendor/com.example.app.log", true},
        {"/Library/Application Support/Vendor", false},
        {"/Library/LaunchDaemons/missing.plist", false},
    };
    // The identifier is given in capitals, so every row expected to belong also shows that the
    // comparison ignores case.
    for (const auto& c : cases)
        EXPECT_EQ(HelperPolicy::belongs(ItemPath(c.path), "COM.EXAMPLE.APP", *fs), c.belongs) << c.path;

    // A list that cannot be parsed, or whose Label is a number instead of text, answers a plain no
    // and not an error.
    fs->addFile("/Library/LaunchDaemons/broken.plist", "not a list", root);
    fs->addPlist("/Library/LaunchDaemons/numbered.plist", {{"Label", std::int64_t{7}}});
    EXPECT_FALSE(HelperPolicy::belongs(ItemPath("/Library/LaunchDaemons/broken.plist"), requestApp, *fs));
    EXPECT_FALSE(HelperPolicy::belongs(ItemPath("/Library/LaunchDaemons/numbered.plist"), requestApp, *fs));
}

TEST_F(PolicyFixture, ACheckLooksAtEachComponentOnceAndListsNothing)
{
    // The wrapper sees only what the policy asks for: trashing reads the underlying disk directly,
    // so building the request is not counted.
    const testsupport::CountingFileSystem counting(fs);
    const char* log = "/Library/Application Support/Vendor/com.example.app.log";
    const ItemPath path(log);
    ASSERT_EQ(policy.refusalFor(trashing(log), counting), std::nullopt);
    // Library, Application Support, Vendor and the file make four lookups. With the total equal to
    // the depth and one lookup for each component, no other path can have been touched, the root
    // folder included.
    EXPECT_EQ(counting.total(testsupport::CountingFileSystem::Operation::node), path.depth());
    for (ItemPath at = path; !at.isRoot(); at = at.parent())
        EXPECT_EQ(counting.count(testsupport::CountingFileSystem::Operation::node, at), 1) << at.string();
    EXPECT_EQ(counting.total(testsupport::CountingFileSystem::Operation::children), 0);
    EXPECT_EQ(counting.total(testsupport::CountingFileSystem::Operation::canList), 0);
    // This item is recognised by its name, so no file content is needed.
    EXPECT_EQ(counting.total(testsupport::CountingFileSystem::Operation::read), 0);

    // A fresh counter, so the lookups made above do not add to these. This path has three
    // components.
    const testsupport::CountingFileSystem daemons(fs);
    ASSERT_EQ(policy.refusalFor(trashing(daemonList), daemons), std::nullopt);
    EXPECT_EQ(daemons.total(testsupport::CountingFileSystem::Operation::node), 3);
    // The one property list of the launch job.
    EXPECT_EQ(daemons.total(testsupport::CountingFileSystem::Operation::read), 1);
}
