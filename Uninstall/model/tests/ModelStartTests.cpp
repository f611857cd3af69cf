// Building the model: the journal, the hidden apps, the update switch, the helper and the observers.

#include "Uninstall/model/tests/ModelScene.h"

#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace uninstall;
using modeltests::ModelScene;

namespace {

// Only builds the path and creates nothing, so a caller that plants something here makes the
// parent folder itself.
std::filesystem::path journalFileOf(const ModelScene& scene)
{
    return scene.context->folders.app / JournalFile::fileName;
}

} // namespace

TEST(ModelStart, ReadsTheHiddenAppsAndWritesThemBackSorted)
{
    struct Case {
        const char* name;
        std::function<void(tessary::Defaults&)> store;
        std::set<std::string> hidden;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"two out of order",
         [](tessary::Defaults& d) {
             // Stored out of order so that the last check fails if the start only reads the list:
             // without the write back, the key would still hold zeta before alpha.
             d.setStrings("ignored.ids", {"zeta", "alpha"});
         },
         {"alpha", "zeta"},
         {"alpha", "zeta"}},
        {"no key", [](tessary::Defaults&) {}, {}, {}},
        {"another type", [](tessary::Defaults& d) { d.setString("ignored.ids", "alpha"); }, {}, {}},
    };
    for (const auto& c : cases) {
        const ModelScene scene;
        // Must come before the model is made, because the key is read while the model is being
        // built.
        c.store(*scene.context->defaults);
        const auto model = scene.make();
        EXPECT_EQ(model->hidden(), c.hidden) << c.name;
        EXPECT_EQ(model->list().ignored(), c.hidden) << c.name;
        EXPECT_EQ(scene.context->defaults->strings("ignored.ids"), c.written) << c.name;
    }
}

TEST(ModelStart, TakesTheUpdateSwitchAndTheEnvironmentsClock)
{
    const ModelScene scene;
    const auto off = scene.make();
    EXPECT_FALSE(off->updateSettings().enabled);
    EXPECT_EQ(off->list().now(), (platform::Date{1'790'000'000}));
    EXPECT_TRUE(off->loading());
    EXPECT_EQ(off->area(), Area::apps);

    // Set after the first model was built, so it takes a second model from the same scene to show
    // that the switch is read at the start.
    scene.context->defaults->setFlag("updates.enabled", true);
    EXPECT_TRUE(scene.make()->updateSettings().enabled);
}

TEST(ModelStart, LeavesTheHelperAloneInAFixtureAndUnregistersItLiveUnlessOff)
{
    {
        const ModelScene scene;
        // With this status a live start would unregister the helper, so the zero counts below come
        // from the fixture mode and not from the status.
        scene.helper->status = HelperAccess::Status::on;
        const auto model = scene.make();
        EXPECT_EQ(scene.helper->statusAsked, 0);
        EXPECT_EQ(scene.helper->unregistered, 0);
        ASSERT_EQ(model->appWatch().size(), 1u);
        EXPECT_EQ(model->appWatch().front().event(), AppEvent::becameActive);
        EXPECT_EQ(model->appEvents().observers(AppEvent::launched), 0u);
    }
    // Each status is paired with the number of unregister calls expected. Only off expects none;
    // needsApproval and unavailable are unregistered just as on is.
    const std::pair<HelperAccess::Status, int> live[] = {
        {HelperAccess::Status::off, 0},
        {HelperAccess::Status::needsApproval, 1},
        {HelperAccess::Status::on, 1},
        {HelperAccess::Status::unavailable, 1},
    };
    for (const auto& [status, unregistered] : live) {
        const ModelScene scene;
        scene.helper->status = status;
        // The failure must not stop the start: the model is still built, its three observers are
        // in place, and the helper is asked to unregister once, with no second try.
        scene.helper->unregisterFails = true;
        const auto model = scene.make(true);
        EXPECT_EQ(scene.helper->statusAsked, 1);
        EXPECT_EQ(scene.helper->unregistered, unregistered) << int(status);
        ASSERT_EQ(model->appWatch().size(), 3u);
        EXPECT_EQ(model->appWatch()[0].event(), AppEvent::launched);
        EXPECT_EQ(model->appWatch()[1].event(), AppEvent::terminated);
        EXPECT_EQ(model->appWatch()[2].event(), AppEvent::becameActive);
    }
}

TEST(ModelStart, ALaunchedAppReachesTheListAndAGoneModelIgnoresEvents)
{
    const ModelScene scene;
    // Live places are needed here, since a fixture model registers no observer for launched and
    // the event would reach nothing.
    auto env = scene.places(true);
    const ItemPath running("/Applications/Running.app");
    env.openApps = [running] { return std::unordered_set<ItemPath>{running}; };
    auto model = scene.make(env);
    std::vector<Field> told;
    model->fields().listen([&](Field field) { told.push_back(field); });

    model->appEvents().deliver(AppEvent::launched);
    EXPECT_EQ(model->list().open(), (AppList::PathSet{running}));
    EXPECT_EQ(told, std::vector<Field>{Field::list});

    // The observers hold the model weakly: once it is gone an event does nothing.
    AppEvents events = model->appEvents();
    // Expiring after the reset proves that the test held the only owning pointer, so the observers
    // in the copied events do not keep the model alive.
    const std::weak_ptr<UninstallModel> weak = model;
    model.reset();
    EXPECT_TRUE(weak.expired());
    // Nothing is checked after this call; the test passes if delivering to observers of a
    // destroyed model returns normally.
    events.deliver(AppEvent::terminated);
}

TEST(ModelStart, AJournalThatCannotBeReadStartsEmptyAndIsNeverSavedOver)
{
    {
        const ModelScene scene;
        // An ofstream does not create missing folders and would fail silently, leaving no broken
        // journal to read.
        std::filesystem::create_directories(scene.context->folders.app);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the model reads it.
        std::ofstream(journalFileOf(scene)) << "{oops";
        const auto model = scene.make();
        EXPECT_TRUE(model->journal().runs.empty());
        // The broken file no longer lies at the journal's path once the model is built, so a later
        // save has nothing to overwrite and saving stays allowed.
        EXPECT_FALSE(std::filesystem::exists(journalFileOf(scene)));
        EXPECT_TRUE(model->journalStore().canSave());
    }
    {
        const ModelScene scene;
        // A folder at the journal's own path can't be read as a file. Unlike the broken file above
        // it stays where it is, so saving is refused, and the inner folder shows that the refused
        // save left it untouched.
        std::filesystem::create_directories(journalFileOf(scene) / "inside");
        const auto model = scene.make();
        EXPECT_TRUE(model->journal().runs.empty());
        EXPECT_FALSE(model->journalStore().canSave());
        EXPECT_FALSE(model->journalStore().save(model->journal()).ok());
        EXPECT_TRUE(std::filesystem::is_directory(journalFileOf(scene) / "inside"));
    }
}

TEST(ModelStart, LoadsTheSavedJournal)
{
    const ModelScene scene;
    JournalRun run;
    run.date = platform::Date{1'700'000'000};
    run.appNames = {"Tool"};
    Journal saved;
    saved.add(run);
    // Written through a separate JournalFile before the model exists, so the runs compared below
    // can only have come from disk.
    ASSERT_TRUE(JournalFile(scene.context->folders.app, "tests").save(saved).ok());
    EXPECT_EQ(scene.make()->journal().runs, saved.runs);
}
