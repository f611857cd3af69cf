// The extensions area's side of the model: the plan of the ticked browser extensions, the browsers of
// theirs that run, and the remove button's title.

#include "Uninstall/model/tests/ModelScene.h"

#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

using namespace uninstall;
using modeltests::ModelScene;
using testsupport::FixtureMac;

namespace {

/// Browsers that run, by display name, as the environment's open-app test answers them.
struct RunningBrowsers {
    mutable std::mutex lock;
    std::set<std::string> names;

    bool isOpen(const Blocker& blocker) const
    {
        const std::lock_guard guard(lock);
        return !blocker.path && !blocker.ids.empty() && names.contains(blocker.name);
    }
    /// A browser named in `stubborn` quits only when forced.
    void close(const Blocker& blocker, bool force)
    {
        const std::lock_guard guard(lock);
        if (force || !stubborn.contains(blocker.name))
            names.erase(blocker.name);
    }
    std::set<std::string> stubborn;
};

/// Two Chrome extensions, one of Brave and one of Firefox, on a Mac in memory.
struct ExtensionScene {
    ModelScene scene;
    FixtureMac mac;
    std::shared_ptr<RunningBrowsers> running = std::make_shared<RunningBrowsers>();
    ItemPath chromeA = mac.chromiumExtension(Browser::chrome, "Default", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "1.0_0",
                                             R"({"name":"Alpha"})");
    ItemPath chromeB = mac.chromiumExtension(Browser::chrome, "Default", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "1.0_0",
                                             R"({"name":"Beta"})");
    ItemPath brave = mac.chromiumExtension(Browser::brave, "Default", "cccccccccccccccccccccccccccccccc", "1.0_0",
                                           R"({"name":"Gamma"})");
    ItemPath firefox = mac.firefoxExtension("abc.default", "delta@example.com");

    std::shared_ptr<UninstallModel> loaded() const
    {
        Places::Parts env = scene.places();
        env.fs = mac.fs();
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.isOpen = [running = running](const Blocker& blocker) { return running->isOpen(blocker); };
        env.close = [running = running](const Blocker& blocker, bool force) { running->close(blocker, force); };
        env.trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash());
        auto model = scene.make(env);
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(scene.main->runUntil([&] { return done; }, 20));
        return model;
    }
    void run(const std::vector<std::string>& names) const
    {
        const std::lock_guard guard(running->lock);
        running->names = std::set<std::string>(names.begin(), names.end());
    }
    /// Runs the main queue until the plan holds exactly the extensions at these paths.
    bool planned(const UninstallModel& model, std::set<ItemPath> paths) const
    {
        return scene.main->runUntil(
            [&] {
                if (!model.extensionPlan())
                    return false;
                std::set<ItemPath> items;
                for (const auto& item : model.extensionPlan()->items())
                    items.insert(item.path);
                return items == paths;
            },
            20);
    }
};

Outcome extensionsOutcome(Area area)
{
    Outcome outcome;
    outcome.area = area;
    return outcome;
}

} // namespace

TEST(ExtensionPlan, NamesEachOpenBrowserOnceAndTitlesTheButtonByThem)
{
    const ExtensionScene s;
    const auto model = s.loaded();
    ASSERT_EQ(model->extensionsArea().known().size(), 4u);
    struct Case {
        std::vector<ItemPath> ticks;
        std::vector<std::string> running;
        std::vector<std::string> open;
        std::string title;
    };
    const Case cases[] = {
        {{s.chromeA, s.chromeB}, {"Chrome"}, {"Chrome"}, "Quit \u2068Chrome\u2069 and Remove 2"},
        // In the order of the extensions' paths: BraveSoftware before Google.
        {{s.chromeA, s.brave, s.firefox}, {"Chrome", "Brave"}, {"Brave", "Chrome"}, "Remove 3 Extensions"},
        {{s.firefox}, {"Chrome"}, {}, "Remove 1 Extension"},
        {{s.chromeB, s.firefox}, {}, {}, "Remove 2 Extensions"},
    };
    for (const auto& c : cases) {
        s.run(c.running);
        model->setExtensionTicks(UninstallModel::PathSet(c.ticks.begin(), c.ticks.end()));
        ASSERT_TRUE(s.planned(*model, std::set<ItemPath>(c.ticks.begin(), c.ticks.end()))) << c.title;
        EXPECT_EQ(model->openBrowsers(), c.open) << c.title;
        EXPECT_EQ(model->extensionActionTitle(), c.title);
        EXPECT_EQ(model->extensionPlan()->apps().size(), c.ticks.size()) << c.title;
    }
}

TEST(ExtensionPlan, ClearsAtOnceRebuildsOnlyOnAChangeAndPublishesOnlyTheNewestPlan)
{
    const ExtensionScene s;
    s.run({"Chrome"});
    const auto model = s.loaded();
    model->setExtensionTicks({s.chromeA});
    ASSERT_TRUE(s.planned(*model, {s.chromeA}));
    ASSERT_EQ(model->openBrowsers(), std::vector<std::string>{"Chrome"});

    // Nothing ticked: no plan and no open browser, without a job.
    model->setExtensionTicks({});
    EXPECT_FALSE(model->extensionPlan());
    EXPECT_TRUE(model->openBrowsers().empty());
    EXPECT_EQ(model->extensionActionTitle(), "Remove 0 Extensions");
    // Ticks of extensions the load no longer knows count as none.
    model->setExtensionTicks({ItemPath("/Users/me/gone")});
    EXPECT_FALSE(model->extensionPlan());

    // The same ticks again neither rebuild nor close the area's result; other ticks close it, and
    // leave another area's result.
    model->setExtensionTicks({s.chromeA});
    ASSERT_TRUE(s.planned(*model, {s.chromeA}));
    model->result.set(extensionsOutcome(Area::extensions));
    model->setExtensionTicks({s.chromeA});
    EXPECT_TRUE(model->result());
    model->setExtensionTicks({s.chromeB});
    EXPECT_FALSE(model->result());
    model->result.set(extensionsOutcome(Area::apps));
    model->setExtensionTicks({s.chromeA});
    EXPECT_TRUE(model->result());

    // Two quick changes: only the second plan is published.
    ASSERT_TRUE(s.planned(*model, {s.chromeA}));
    int plans = 0;
    model->fields().listen([&](Field field) { plans += field == Field::extensionPlan ? 1 : 0; });
    model->setExtensionTicks({s.brave});
    model->setExtensionTicks({s.firefox});
    ASSERT_TRUE(s.planned(*model, {s.firefox}));
    s.scene.main->runUntil([] { return false; }, 0.3);
    EXPECT_EQ(plans, 1);
    EXPECT_TRUE(model->openBrowsers().empty());
}

TEST(ExtensionPlan, RemovingQuitsTheirBrowsersFirstAndMovesNothingWhileOneRuns)
{
    ExtensionScene s;
    s.running->stubborn = {"Chrome"};
    s.run({"Chrome"});
    const auto model = s.loaded();
    model->moves().setQuitWait({.polls = 2});
    model->removeExtensions(true);
    EXPECT_FALSE(model->working()) << "no plan yet";
    model->setExtensionTicks({s.chromeA, s.firefox});
    ASSERT_TRUE(s.planned(*model, {s.chromeA, s.firefox}));

    // Asked to quit, Chrome stays open: nothing moves and it is named.
    model->removeExtensions(false);
    EXPECT_TRUE(model->working());
    model->removeExtensions(true);
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->working(); }, 20));
    ASSERT_EQ(model->stuck().size(), 1u);
    EXPECT_EQ(model->stuck().front().name, "Chrome");
    EXPECT_TRUE(s.mac.fs()->node(s.chromeA));
    EXPECT_TRUE(model->journal().runs.empty());

    // Forced, it quits and both extensions go to the Trash; their ticks go with them.
    model->removeExtensions(true);
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->working() && model->result(); }, 20));
    EXPECT_FALSE(s.mac.fs()->node(s.chromeA));
    EXPECT_FALSE(s.mac.fs()->node(s.firefox));
    ASSERT_EQ(model->journal().runs.size(), 1u);
    EXPECT_EQ(model->journal().runs.front().entries.size(), 2u);
    EXPECT_EQ(model->result()->area, Area::extensions);
    EXPECT_TRUE(model->extensionTicks().empty());
    // The move's end reloads the list; the test ends once that load has.
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->loading(); }, 20));
}

// Removing the last extensions leaves their area on its result until Done, which then goes to the apps.
TEST(ExtensionPlan, TheResultOfRemovingTheLastExtensionsStaysUntilDone)
{
    const ExtensionScene s;
    const auto model = s.loaded();
    model->setArea(Area::extensions);
    model->setExtensionTicks({s.chromeA, s.chromeB, s.brave, s.firefox});
    ASSERT_TRUE(s.planned(*model, {s.chromeA, s.chromeB, s.brave, s.firefox}));
    model->removeExtensions(true);
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->working() && model->result(); }, 20));
    // The move's end reloads the list, which finds no extension any more.
    s.scene.main->advance(Places::defaultSweepDelay + 0.1);
    ASSERT_TRUE(
        s.scene.main->runUntil([&] { return !model->loading() && model->extensionsArea().known().empty(); }, 20));
    EXPECT_EQ(model->area(), Area::extensions) << "the reload after the move took the result away";
    EXPECT_TRUE(model->canGoBack());

    model->goBack();
    EXPECT_FALSE(model->result());
    EXPECT_EQ(model->area(), Area::apps);
}
