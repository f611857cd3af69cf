/*
 * Checks how a Lookup searches for apps, keeps the findings of an app looked up alone under its
 * path, and gives up when it is cancelled or overtaken by a newer lookup. The file system calls
 * back in the middle of a search, when Preferences is listed, so a test can cancel or start
 * another lookup at a known point. A lookup that gave up answers nothing, which differs from an
 * empty list.
 */
#include "UninstallCore/finder/Lookup.h"

#include "testsupport/mac/CountingFileSystem.h"
#include "testsupport/mac/ToolSearchTest.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace uninstall;
using testsupport::CountingFileSystem;
using Operation = testsupport::CountingFileSystem::Operation;

namespace {

/// A lookup over the Mac of `ToolSearchTest` whose file system can act when the search lists the
/// user's Preferences folder.
class LookupTest : public testsupport::ToolSearchTest {
protected:
    LookupTest()
    {
        mac.file(mac.userLibrary("Preferences/com.example.tool.plist"));
        mac.file(mac.userLibrary("Preferences/com.example.other.plist"));
    }

    /// Calls `action` once, the first time a search lists the user's Preferences folder.
    void whenPreferencesAreListed(std::function<void()> action)
    {
        counting->onCall(
            [this, action = std::move(action), done = false](Operation operation, const ItemPath& path) mutable {
                if (done || operation != Operation::children || path != mac.userLibrary("Preferences"))
                    return;
                // Set before the action runs, because the action may start a lookup that lists
                // Preferences again. Otherwise the hook would call itself without end.
                done = true;
                action();
            });
    }

    int questions() const
    {
        int total = 0;
        for (const auto operation : {Operation::node, Operation::children, Operation::canList, Operation::size,
                                     Operation::read, Operation::linkTarget})
            total += counting->total(operation);
        return total;
    }

    // Must stay ahead of `lookup`, whose initialiser uses it, as members are initialised in the
    // order of declaration.
    std::shared_ptr<CountingFileSystem> counting = std::make_shared<CountingFileSystem>(mac.fs());
    Lookup lookup{mac.matcher(counting)};
    AppIdentity toolApp = mac.identity(tool);
    AppIdentity otherApp = mac.identity(mac.app("Other", "com.example.other"));
};

} // namespace

TEST_F(LookupTest, KeepsTheFindingsOfOneApp)
{
    // No apps is a valid question with an empty list as its answer, not the nothing of a cancelled
    // lookup.
    EXPECT_EQ(lookup.findings({}), std::vector<Findings>{});
    EXPECT_FALSE(lookup.cached(toolApp.path));

    const auto first = lookup.findings({toolApp});
    ASSERT_TRUE(first);
    ASSERT_EQ(first->size(), 1u);
    EXPECT_EQ(first->front(), lookup.matcher().search(toolApp, {toolApp.bundleID}));
    EXPECT_EQ(lookup.cached(toolApp.path), first->front());

    // A later lookup of the app replaces what was kept.
    const ItemPath cache = mac.folder(mac.userLibrary("Caches/com.example.tool"));
    const auto second = lookup.findings({toolApp});
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->front().match(cache));
    EXPECT_EQ(lookup.cached(toolApp.path), second->front());
}

TEST_F(LookupTest, KeepsNothingOfAppsLookedUpTogether)
{
    const auto together = lookup.findings({otherApp, toolApp});
    ASSERT_TRUE(together);
    ASSERT_EQ(together->size(), 2u);
    EXPECT_EQ((*together)[0].app, otherApp);
    EXPECT_EQ((*together)[1].app, toolApp);
    // Searched together, neither app's own file clashes with the other.
    EXPECT_EQ((*together)[1], lookup.matcher().search(toolApp, {"com.example.tool", "com.example.other"}));
    EXPECT_FALSE(lookup.cached(toolApp.path));
    EXPECT_FALSE(lookup.cached(otherApp.path));
}

TEST_F(LookupTest, ANewerLookupMakesTheOlderAnswerNothing)
{
    std::optional<std::vector<Findings>> newer;
    // The newer lookup runs inside the older one's search, on the same thread, and finishes first.
    // A plain mutex held for the length of a search would hang here.
    whenPreferencesAreListed([&] { newer = lookup.findings({toolApp}); });

    EXPECT_FALSE(lookup.findings({otherApp}));
    ASSERT_TRUE(newer);
    EXPECT_EQ(lookup.cached(toolApp.path), newer->front());
    EXPECT_FALSE(lookup.cached(otherApp.path));
}

TEST_F(LookupTest, ACancelledLookupAnswersNothingAndStopsAskingTheDisk)
{
    const auto kept = lookup.findings({toolApp});
    ASSERT_TRUE(kept);

    // No total can be -1, so the comparison below also fails if the hook never ran.
    int asked = -1;
    whenPreferencesAreListed([&] {
        lookup.cancel();
        asked = questions();
    });
    EXPECT_FALSE(lookup.findings({toolApp, otherApp}));
    EXPECT_EQ(questions(), asked) << "the disk was asked after the cancel";
    EXPECT_EQ(lookup.cached(toolApp.path), kept->front());
}

TEST_F(LookupTest, IsCancelledFromAnotherThread)
{
    const auto kept = lookup.findings({toolApp});
    ASSERT_TRUE(kept);

    // The first promise reports that the search is under way, the second holds it there until the
    // cancel is done. Without them the cancel could come before the start or after the end.
    std::promise<void> reached;
    std::promise<void> released;
    // std::function needs a callable that can be copied, and a plain future cannot be, hence
    // share().
    whenPreferencesAreListed([&, release = released.get_future().share()] {
        reached.set_value();
        release.wait();
    });
    auto running = std::async(std::launch::async, [&] { return lookup.findings({toolApp}); });
    reached.get_future().wait();
    lookup.cancel();
    // The search is still held at this point. If cached() waited for it, the test would never get
    // to release it.
    EXPECT_EQ(lookup.cached(toolApp.path), kept->front()) << "the cache answers while a lookup runs";
    released.set_value();
    EXPECT_FALSE(running.get());
}
