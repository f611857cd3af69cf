/*
 * Runs UpdateRun::swap and UpdateRun::putBack against a door held in memory, so no real app or
 * Trash is touched. Each test sets up bundles on the fake disk, tunes the shared door state
 * (running apps, failing exchanges, a refusing Trash), makes the call, then compares the returned
 * outcomes, the version text found at each path and the ordered list of recorded acts. The Swap in
 * an outcome links the two calls: it names where the old bundle lies in the Trash, and putBack
 * works from it.
 */
#include "FakeUpdateDoor.h"

#include "UninstallCore/updates/BundleSwap.h"
#include "UninstallCore/updates/UpdatePutBack.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace uninstall;
namespace F = UpdateFailures;
namespace S = UpdateSteps;

namespace {

/// An installed app at 1.0 and its 2.0 unpacked in a work folder beside it.
struct SwapScene {
    // Must stay the first member: the door is built from it and the bundle() initializers below
    // write through its disk. The door keeps the same pointer, so a test can still change the
    // state after the scene is built.
    std::shared_ptr<fake::FakeUpdateDoorState> state = std::make_shared<fake::FakeUpdateDoorState>();
    testsupport::TestUpdateDoor door = fake::fakeUpdateDoor(state);
    ItemPath app = bundle("/Applications/Tool.app", "1.0");
    ItemPath unpacked = bundle("/Applications/.work/unpacked/Tool.app", "2.0");
    UpdateFinding finding;
    AppIdentity fresh;

    SwapScene()
    {
        state->fs->addFolder("/Users/u/.Trash");
        finding.app.path = app;
        finding.app.bundleID = "com.example.tool";
        finding.version = "2.0";
        fresh.path = unpacked;
        fresh.bundleID = "com.example.tool";
    }

    // A bundle here is a folder with one "version" file. Exchanges move whole folders, so that
    // text shows which bundle ended up at a path.
    ItemPath bundle(const char* path, const char* version) const
    {
        state->fs->addFile(std::string(path) + "/version", version);
        return ItemPath(path);
    }
    /// The version of the bundle at the path, "" when none is there.
    std::string versionAt(const ItemPath& path) const
    {
        return state->fs->text(path.appending("version").string()).value_or("");
    }
    // Leaves out the "running" looks, whose number depends on polling. "putBack" and "move" are
    // kept so that an exact comparison also proves neither was called.
    std::vector<std::string> acts() const
    {
        return state->recorded({"exchange", "trash", "putBack", "move", "quit", "launch"});
    }
};

UpdateStep failed(UpdateFailure failure) { return S::Failed{std::move(failure)}; }

} // namespace

TEST(BundleSwap, TradesPlacesThenTrashesTheOldBundleAndReopensAnAppThatRan)
{
    for (const bool ran : {false, true}) {
        SwapScene scene;
        // Once asked to quit, the app is still found running for two looks and gone at the third,
        // so the swap has to wait for it.
        if (ran)
            scene.state->running[scene.app] = 2;
        const auto outcome = UpdateRun::swap(scene.finding, scene.fresh, scene.door);

        const ItemPath trashed("/Users/u/.Trash/Tool.app");
        EXPECT_EQ(outcome,
                  (UpdateRun::Outcome{scene.app, S::Updated{"2.0"}, UpdateRun::Swap{scene.finding.app, trashed}}));
        EXPECT_EQ(scene.versionAt(scene.app), "2.0");
        EXPECT_EQ(scene.versionAt(trashed), "1.0");
        EXPECT_FALSE(scene.state->fs->exists(scene.unpacked));
        // The exchange has already put the old bundle at the work folder's path, so the trash line
        // names that path although it is 1.0 that goes to the Trash.
        std::vector<std::string> expected{"exchange /Applications/.work/unpacked/Tool.app /Applications/Tool.app",
                                          "trash /Applications/.work/unpacked/Tool.app"};
        if (ran) {
            expected.insert(expected.begin(), "quit /Applications/Tool.app");
            expected.push_back("launch /Applications/Tool.app");
        }
        EXPECT_EQ(scene.acts(), expected) << "ran " << ran;
    }
}

// The outcome carries no Swap in any of these cases, even where the update counts as done, because
// the old bundle never reached the Trash.
TEST(BundleSwap, EachFailureLeavesTheAppClosedWithOneVersionInPlace)
{
    struct Case {
        const char* name = "";
        bool neverQuits = false;
        // Counted from 1 within a swap: the first exchange puts the new version in place, the
        // second trades back after the Trash refuses. With {2} and a refusing Trash the way back
        // fails too, so 2.0 stays at the app's path and the step is Updated.
        std::set<int> failingExchanges = {};
        bool trashRefuses = false;
        UpdateStep step = S::Waiting{};
        const char* atApp = "";
        const char* inWorkFolder = "";
    };
    const Case cases[] = {
        {.name = "never quits",
         .neverQuits = true,
         .step = failed(F::StillOpen{}),
         .atApp = "1.0",
         .inWorkFolder = "2.0"},
        {.name = "no exchange",
         .failingExchanges = {1},
         .step = failed(F::Move{}),
         .atApp = "1.0",
         .inWorkFolder = "2.0"},
        {.name = "Trash refuses",
         .trashRefuses = true,
         .step = failed(F::Blocked{}),
         .atApp = "1.0",
         .inWorkFolder = "2.0"},
        {.name = "no way back",
         .failingExchanges = {2},
         .trashRefuses = true,
         .step = S::Updated{"2.0"},
         .atApp = "2.0",
         .inWorkFolder = "1.0"},
    };
    for (const auto& item : cases) {
        SwapScene scene;
        // Zero still means the app runs until it is asked to quit, and the next look finds it
        // gone. A million looks outlast the door's 300 ms wait.
        scene.state->running[scene.app] = item.neverQuits ? 1'000'000 : 0;
        scene.state->failingExchanges = item.failingExchanges;
        scene.state->trashRefuses = item.trashRefuses;
        const auto outcome = UpdateRun::swap(scene.finding, scene.fresh, scene.door);

        EXPECT_EQ(outcome, (UpdateRun::Outcome{scene.app, item.step, std::nullopt})) << item.name;
        EXPECT_EQ(scene.versionAt(scene.app), item.atApp) << item.name;
        EXPECT_EQ(scene.versionAt(scene.unpacked), item.inWorkFolder) << item.name;
        EXPECT_FALSE(scene.state->fs->exists(ItemPath("/Users/u/.Trash/Tool.app"))) << item.name;
        const auto acts = scene.acts();
        // Reopened only when the new version is in place.
        EXPECT_EQ(std::ranges::count(acts, "launch /Applications/Tool.app"),
                  std::holds_alternative<S::Updated>(item.step))
            << item.name;
    }
}

// Going backwards through {a, plain, gone, b} tries B, Gone, then A. The result lists just the
// apps that were traded back, in that order: B, A.
TEST(BundleSwap, PutBackTradesTheVersionsBackLastOutcomeFirst)
{
    SwapScene scene;
    auto& fs = *scene.state->fs;
    // Lays out the disk as a finished swap leaves it, with 2.0 installed and 1.0 in the Trash, and
    // returns the matching outcome.
    const auto swapped = [&](const char* name, bool ran) {
        UpdateFinding finding;
        finding.app.path = ItemPath(std::string("/Applications/") + name + ".app");
        finding.version = "2.0";
        scene.bundle(finding.app.path.string().c_str(), "2.0");
        const ItemPath old = scene.bundle((std::string("/Users/u/.Trash/") + name + ".app").c_str(), "1.0");
        if (ran)
            scene.state->running[finding.app.path] = 1;
        return UpdateRun::Outcome{finding.app.path, S::Updated{"2.0"}, UpdateRun::Swap{finding.app, old}};
    };
    const auto a = swapped("A", true);
    const UpdateRun::Outcome plain{ItemPath("/Applications/Plain.app"), S::Updated{"3.0"}, std::nullopt};
    const auto b = swapped("B", false);
    auto gone = swapped("Gone", false);
    // Nothing exists at this path, so the exchange for Gone fails. The outcomes after it must
    // still be handled.
    gone.swap->old = ItemPath("/Users/u/.Trash/Emptied.app");

    // An outcome without a Swap has nothing to trade back and causes no act at all.
    EXPECT_TRUE(UpdateRun::putBack({plain}, scene.door).empty());
    EXPECT_TRUE(scene.acts().empty());

    const auto back = UpdateRun::putBack({a, plain, gone, b}, scene.door);
    EXPECT_EQ(back, (std::vector<ItemPath>{b.path, a.path}));
    for (const auto& outcome : {a, b}) {
        EXPECT_EQ(scene.versionAt(outcome.path), "1.0");
        // An exchange leaves the newer version at the old one's place in the Trash, so neither
        // version is lost.
        EXPECT_EQ(scene.versionAt(outcome.swap->old), "2.0");
    }
    EXPECT_EQ(scene.versionAt(gone.path), "2.0");
    EXPECT_FALSE(fs.exists(ItemPath("/Users/u/.Trash/Emptied.app")));
    // The failed exchange is listed too, since the door records a call before trying it. A is
    // asked to quit just before its own exchange, and no launch follows.
    EXPECT_EQ(scene.acts(), (std::vector<std::string>{"exchange /Users/u/.Trash/B.app /Applications/B.app",
                                                      "exchange /Users/u/.Trash/Emptied.app /Applications/Gone.app",
                                                      "quit /Applications/A.app",
                                                      "exchange /Users/u/.Trash/A.app /Applications/A.app"}));
}

TEST(BundleSwap, PutBackSkipsAnAppThatDoesNotQuit)
{
    SwapScene scene;
    scene.bundle("/Users/u/.Trash/Tool.app", "0.9");
    scene.state->running[scene.app] = 1'000'000;
    const UpdateRun::Outcome outcome{scene.app, S::Updated{"1.0"},
                                     UpdateRun::Swap{scene.finding.app, ItemPath("/Users/u/.Trash/Tool.app")}};

    EXPECT_TRUE(UpdateRun::putBack({outcome}, scene.door).empty());
    EXPECT_EQ(scene.versionAt(scene.app), "1.0");
    // The quit request is the sole act: with no exchange after it, the running app keeps its
    // bundle.
    EXPECT_EQ(scene.acts(), (std::vector<std::string>{"quit /Applications/Tool.app"}));
}
