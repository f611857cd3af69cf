// Requests from outside the window: a URL naming an app by identifier, by path or as an app in the
// Trash, and an app asked for by name.

#include "Uninstall/model/tests/ModelScene.h"

#include "UninstallCore/words/Words.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

using namespace uninstall;
using modeltests::ModelScene;
using testsupport::FixtureMac;

namespace {

struct WayInScene {
    explicit WayInScene(std::string_view base = "/") : mac(base) {}
    ModelScene scene;
    FixtureMac mac;
    std::shared_ptr<modeltests::ShutFolder> disk =
        std::make_shared<modeltests::ShutFolder>(mac.fs(), mac.userLibrary("Caches"), scene.main);
    ItemPath alpha = mac.app("Alpha Tool", "com.example.Alpha").path();
    ItemPath alphaCopy = mac.bundle(ItemPath("/Applications/Zeta.app"), "com.example.alpha").path();
    ItemPath beta = mac.app("Beta", "com.example.beta").path();
    ItemPath tool = mac.app("Tool", "com.example.tool").path();
    ItemPath shown =
        mac.app("Hidden Name", "com.example.shown").info("CFBundleDisplayName", std::string("Shown")).path();

    std::shared_ptr<UninstallModel> make() const
    {
        Places::Parts env = scene.places();
        env.fs = disk;
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        env.trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash());
        env.now = [] { return FixtureMac::defaultNow(); };
        return scene.make(env);
    }
    std::shared_ptr<UninstallModel> loaded() const
    {
        auto model = make();
        bool done = false;
        model->load([&] { done = true; });
        EXPECT_TRUE(scene.main->runUntil([&] { return done; }, 20));
        // Sizes are measured through the Caches folder too: let them end before a test shuts it.
        EXPECT_TRUE(scene.main->runUntil([&] { return model->sizingDone(); }, 20));
        return model;
    }
    bool ended(const Request& request) const
    {
        return scene.main->runUntil([&] { return request.isDone(); }, 20);
    }
};

/// What a refused request must leave as it was.
struct Unchanged {
    std::vector<AppRow> rows;
    std::optional<ItemPath> selection;
    Area area;
    explicit Unchanged(const UninstallModel& model)
        : rows(model.list().rows()), selection(model.selection()), area(model.area())
    {
    }
    bool holds(const UninstallModel& model) const
    {
        return model.list().rows() == rows && model.selection() == selection && model.area() == area;
    }
};

} // namespace

TEST(WaysIn, OpenChoosesAnAppByIdentifierOrPathAndRefusesWhatNamesNone)
{
    WayInScene s;
    const auto model = s.make();

    // Before the first load a request loads first; the identifier matches in any letter case and the
    // first listed app with it wins.
    int done = 0;
    auto request = model->open(WayIn::app("COM.EXAMPLE.ALPHA"), [&] { ++done; });
    ASSERT_TRUE(s.ended(request));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(model->appList().loadedOnce());
    EXPECT_EQ(model->selection(), s.alpha);
    EXPECT_EQ(model->area(), Area::apps);

    // A path of a readable app not yet listed is taken as a drop.
    const ItemPath dropped = s.mac.bundle(ItemPath("/Users/me/Downloads/Dropped.app"), "com.example.dropped").path();
    model->toggleTick(s.beta);
    model->setArea(Area::log);
    ASSERT_TRUE(s.ended(model->open(WayIn::path(dropped))));
    EXPECT_EQ(model->selection(), dropped);
    EXPECT_EQ(model->area(), Area::apps);
    EXPECT_TRUE(model->list().tickedPaths().empty());

    // The sizes the loads measure arrive when they are measured, whatever the requests: they end first.
    ASSERT_TRUE(s.scene.main->runUntil([&] { return model->sizingDone(); }, 20));
    model->setArea(Area::leftovers);
    for (const auto& wayIn : {WayIn::app("com.example.nothing"), WayIn::path(ItemPath("/Applications/None.app")),
                              WayIn::trashed(ItemPath("/Applications/Beta.app"))}) {
        model->message.set(std::nullopt);
        const Unchanged before(*model);
        ASSERT_TRUE(s.ended(model->open(wayIn)));
        EXPECT_EQ(model->message(), Words::drop::notAnApp()) << wayIn.url().string();
        EXPECT_TRUE(before.holds(*model)) << wayIn.url().string();
    }
}

TEST(WaysIn, AnAppOutsideTheMacNamesNoAppWhetherItsPathIsOpenedOrDropped)
{
    WayInScene s("/Mac");
    const ItemPath downloaded =
        s.mac.bundle(ItemPath("/Mac/Users/fixture/Downloads/Fine.app"), "com.example.fine").path();
    // Readable apps, but not of this Mac: beside it, above it, or reached from it by "..".
    const ItemPath outside[] = {
        s.mac.bundle(ItemPath("/Elsewhere/Evil.app"), "com.example.evil").path(),
        s.mac.bundle(ItemPath("/MacBook/Applications/Evil.app"), "com.example.evil").path(),
        s.mac.bundle(ItemPath("/Evil.app"), "com.example.evil").path(),
    };
    const ItemPath climbing("/Mac/Applications/../../Elsewhere/Evil.app");
    const auto model = s.loaded();
    model->setArea(Area::log);

    for (const ItemPath& path : {outside[0], outside[1], outside[2], climbing}) {
        for (const bool dropped : {false, true}) {
            model->message.set(std::nullopt);
            const Unchanged before(*model);
            if (dropped)
                model->take({platform::URL::fileURL(path.string())});
            else
                ASSERT_TRUE(s.ended(model->open(WayIn::path(path))));
            EXPECT_EQ(model->message(), Words::drop::notAnApp()) << path.string() << (dropped ? " dropped" : "");
            EXPECT_TRUE(before.holds(*model)) << path.string() << (dropped ? " dropped" : "");
        }
    }

    // An app anywhere in the Mac's folder is taken.
    model->message.set(std::nullopt);
    ASSERT_TRUE(s.ended(model->open(WayIn::path(downloaded))));
    EXPECT_EQ(model->selection(), downloaded);
    EXPECT_FALSE(model->message());
}

TEST(WaysIn, ATrashedAppShowsOnlyWhatItLeftUnlessTheUserChoseMeanwhile)
{
    WayInScene s;
    const ItemPath trashed = s.mac.trashedApp("Old.app", "com.example.old", "Old");
    const ItemPath prefs = s.mac.file(s.mac.userLibrary("Preferences/com.example.old.plist"));
    s.mac.file(s.mac.userLibrary("Caches/com.example.old/data"));
    const auto model = s.loaded();

    model->selection.set(s.beta);
    model->setArea(Area::log);
    ASSERT_TRUE(s.ended(model->open(WayIn::trashed(trashed))));
    EXPECT_EQ(model->area(), Area::apps);
    EXPECT_FALSE(model->selection());
    ASSERT_TRUE(model->findings());
    EXPECT_EQ(model->findings()->app.path, trashed);
    ASSERT_TRUE(model->plan());
    std::vector<ItemPath> planned;
    for (const auto& item : model->plan()->items()) {
        EXPECT_FALSE(item.path == trashed || item.path.isInside(trashed)) << item.path.string();
        planned.push_back(item.path);
    }
    EXPECT_NE(std::find(planned.begin(), planned.end(), prefs), planned.end());
    EXPECT_TRUE(model->summary());

    // A path still listed as an installed app is refused.
    std::vector<AppIdentity> apps = model->installed().apps();
    apps.push_back(model->findings()->app);
    model->installed.set(InstalledApps(apps));
    model->message.set(std::nullopt);
    ASSERT_TRUE(s.ended(model->open(WayIn::trashed(trashed))));
    EXPECT_EQ(model->message(), Words::drop::notAnApp());
    model->installed.set(InstalledApps(std::vector<AppIdentity>(apps.begin(), apps.end() - 1)));

    // The user chooses another app while the trashed app's search waits on the Caches folder: the
    // search's end changes nothing.
    model->selection.set(std::nullopt);
    s.disk->shut();
    auto request = model->open(WayIn::trashed(trashed));
    ASSERT_TRUE(s.scene.main->runUntil([&] { return s.disk->holding(); }, 20));
    model->selection.set(s.tool);
    s.disk->open();
    ASSERT_TRUE(s.ended(request));
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->finding(); }, 20));
    EXPECT_EQ(model->selection(), s.tool);
    ASSERT_TRUE(model->findings());
    EXPECT_EQ(model->findings()->app.path, s.tool);
}

// An app in the Trash handed in as a file, dropped or opened with the program, is no app to install:
// it is not listed, and shows what it left, as the Trash watcher's URL shows it. One deeper in a
// trashed folder is no trashed app either.
TEST(WaysIn, ATrashedAppHandedInAsAFileShowsWhatItLeftAndIsNotListed)
{
    WayInScene s;
    const ItemPath trashed = s.mac.trashedApp("Old.app", "com.example.old", "Old");
    const ItemPath prefs = s.mac.file(s.mac.userLibrary("Preferences/com.example.old.plist"));
    const ItemPath nested =
        s.mac.bundle(s.mac.roots().trash().appending("Folder/Nested.app"), "com.example.nested").path();
    const auto model = s.loaded();
    const auto rows = model->list().rows();

    model->selection.set(s.beta);
    model->setArea(Area::log);
    model->take({platform::URL::fileURL(trashed.string())});
    ASSERT_TRUE(s.scene.main->runUntil(
        [&] { return model->findings() && model->findings()->app.path == trashed && !model->finding(); }, 20));
    EXPECT_EQ(model->list().rows(), rows) << "the trashed app is not listed";
    EXPECT_EQ(model->area(), Area::apps);
    EXPECT_FALSE(model->selection());
    ASSERT_TRUE(model->plan());
    for (const auto& item : model->plan()->items())
        EXPECT_FALSE(item.path.isSameOrInside(trashed)) << item.path.string();
    EXPECT_TRUE(std::ranges::any_of(model->plan()->items(), [&](const auto& item) { return item.path == prefs; }));
    EXPECT_FALSE(model->message());

    model->take({platform::URL::fileURL(nested.string())});
    ASSERT_TRUE(s.scene.main->runUntil([&] { return model->message().has_value(); }, 20));
    EXPECT_EQ(model->message(), Words::drop::notAnApp());
    EXPECT_EQ(model->list().rows(), rows);
}

TEST(WaysIn, ATrashedAppsLeftoversOnceRemovedShowAsTheyAreNow)
{
    WayInScene s;
    const ItemPath trashed = s.mac.trashedApp("Old.app", "com.example.old", "Old");
    s.mac.file(s.mac.userLibrary("Preferences/com.example.old.plist"));
    s.mac.file(s.mac.userLibrary("Caches/com.example.old/data"));
    const auto model = s.loaded();
    ASSERT_TRUE(s.ended(model->open(WayIn::trashed(trashed))));
    ASSERT_TRUE(model->canUninstall());
    const auto shown = model->plan()->ticked();
    const std::vector<ItemPath> ticked(shown.begin(), shown.end());
    ASSERT_GE(ticked.size(), 2u);

    model->uninstall(false);
    ASSERT_TRUE(s.scene.main->runUntil([&] { return !model->working() && model->result(); }, 20));
    ASSERT_EQ(model->result()->run.entries.size(), ticked.size());
    s.scene.main->advance(Places::defaultSweepDelay + 0.1);
    ASSERT_TRUE(
        s.scene.main->runUntil([&] { return !model->sweepingRun() && !model->loading() && !model->finding(); }, 20));
    model->goBack();

    // Still the trashed app, read afresh: what went to the Trash is no longer offered.
    EXPECT_FALSE(model->selection());
    ASSERT_TRUE(model->findings());
    EXPECT_EQ(model->findings()->app.path, trashed);
    for (const Match& match : model->findings()->matches)
        EXPECT_EQ(std::find(ticked.begin(), ticked.end(), match.path), ticked.end()) << match.path.string();
    ASSERT_TRUE(model->plan());
    EXPECT_TRUE(model->plan()->ticked().empty());
    EXPECT_FALSE(model->canUninstall());
}

TEST(WaysIn, UninstallNamedPrefersAWholeNameToAPartAndLetsTheUserTypeABlankOne)
{
    const WayInScene s;
    const auto model = s.loaded();
    struct Case {
        const char* name;
        std::optional<ItemPath> chosen;
    };
    const Case cases[] = {
        {"alpha TOOL", s.alpha},
        {"tool", s.tool},         // the whole name, though "Alpha Tool" holds it and comes first
        {"ta", s.beta},           // a part, the first app holding it: Beta before Zeta
        {"shown", s.shown},       // the display name counts
        {"hidden", std::nullopt}, // the bundle name of an app with a display name does not
        {"nothing like it", std::nullopt},
    };
    for (const auto& c : cases) {
        model->selection.set(s.alphaCopy);
        model->message.set(std::nullopt);
        ASSERT_TRUE(s.ended(model->uninstallNamed(c.name))) << c.name;
        if (c.chosen) {
            EXPECT_EQ(model->selection(), c.chosen) << c.name;
            EXPECT_FALSE(model->message()) << c.name;
        } else {
            EXPECT_EQ(model->selection(), s.alphaCopy) << c.name;
            EXPECT_EQ(model->message(), Words::drop::notAnApp()) << c.name;
        }
        EXPECT_EQ(model->focus(), Focus::list) << c.name;
    }

    // Without a name, as the desktop's action asks, the user names the app: the apps area shows with the
    // keyboard in its find field, and the choice stays until the typing narrows the list.
    for (const char* blank : {"", "   "}) {
        model->setArea(Area::log);
        model->selection.set(s.alphaCopy);
        model->message.set(std::nullopt);
        model->focus.set(Focus::list);
        // A search and a group left from before would hide the app the user is about to name.
        AppList narrowed = model->list();
        narrowed.setSearch("note");
        narrowed.setGroup(AppList::Group::copies());
        model->publishList(std::move(narrowed));
        ASSERT_TRUE(s.ended(model->uninstallNamed(blank))) << '"' << blank << '"';
        EXPECT_EQ(model->area(), Area::apps);
        EXPECT_EQ(model->focus(), Focus::find);
        EXPECT_EQ(model->list().search(), "");
        EXPECT_EQ(model->list().group(), AppList::Group::all());
        EXPECT_FALSE(model->message()) << model->message().value_or("");
        EXPECT_EQ(model->selection(), s.alphaCopy);
    }
    // Before the first load as well: the field takes the keys while the list loads.
    const auto fresh = s.make();
    ASSERT_TRUE(s.ended(fresh->uninstallNamed("")));
    EXPECT_EQ(fresh->area(), Area::apps);
    EXPECT_EQ(fresh->focus(), Focus::find);
    EXPECT_FALSE(fresh->message());
}

TEST(WaysIn, AnAppTrashedAfterTheListWasReadShowsWhatItLeftAsAtAFreshStart)
{
    WayInScene s;
    const ItemPath mailbird = s.mac.app("Mailbird", "com.example.mailbird").path();
    s.mac.file(s.mac.userLibrary("Preferences/com.example.mailbird.plist"));
    s.mac.file(s.mac.userLibrary("Caches/com.example.mailbird/Cache.db"));
    s.mac.file(s.mac.userLibrary("Application Support/Mailbird/settings.json"));
    const auto running = s.loaded();

    const ItemPath trashed = s.mac.roots().trash().appending("Mailbird.app");
    ASSERT_TRUE(s.mac.fs()->move(mailbird, trashed));
    const auto leftPaths = [&](const UninstallModel& model) {
        std::vector<ItemPath> paths;
        if (model.plan())
            for (const auto& item : model.plan()->items())
                paths.push_back(item.path);
        std::sort(paths.begin(), paths.end());
        return paths;
    };

    ASSERT_TRUE(s.ended(running->open(WayIn::trashed(trashed))));
    const auto fresh = s.loaded();
    ASSERT_TRUE(s.ended(fresh->open(WayIn::trashed(trashed))));
    EXPECT_EQ(leftPaths(*fresh).size(), 3u);
    EXPECT_EQ(leftPaths(*running), leftPaths(*fresh));
    EXPECT_EQ(running->installed().apps().size(), fresh->installed().apps().size()) << "the list was read again";
}
