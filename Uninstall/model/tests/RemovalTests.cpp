// The removal road of the model over a fixture Mac in memory: the last run to put back, the Dock
// tiles of removed apps, what may be retried, a reset, and the application removing itself.

#include "RemovalScene.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/trash/MemoryTrash.h"
#include "UninstallCore/words/Words.h"
#include "platform/system/ProcessID.h"
#include "testsupport/mac/FixtureMac.h"
#include "testsupport/mac/Removals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace uninstall;
using modeltests::RemovalScene;
using platform::PlistArray;
using platform::PlistDictionary;

namespace {

// Builds just the nesting that `tileIDs` reads back, a tile-data dictionary with the
// bundle-identifier in it, so `dockTile("com.example.one")` comes out of `tileIDs` as
// "com.example.one".
PlistDictionary dockTile(const std::string& id)
{
    return PlistDictionary{{"tile-data", PlistDictionary{{"bundle-identifier", id}}}};
}

/// Preferences in memory that count their writes.
struct DockRecord {
    PlistDictionary preferences;
    // Goes up once per call of `write`, which lets a test tell one write for several tiles from
    // one write per tile.
    int writes = 0;
};

// Both closures hold the shared record, so it lives as long as either of them, and the test sees
// through its own pointer what the model wrote. Reading hands out a copy, and a write replaces the
// whole dictionary and reports success.
DockAccess dockOf(const std::shared_ptr<DockRecord>& record)
{
    return DockAccess{
        .read = [record] { return std::optional(record->preferences); },
        .write =
            [record](const PlistDictionary& next) {
                ++record->writes;
                record->preferences = next;
                return true;
            },
    };
}

// Each lookup is dereferenced unchecked: the preferences must hold a persistent-apps array whose
// tiles each have a tile-data dictionary with a bundle-identifier string. The ids keep the order
// of the tiles, so a comparison also checks where a tile stands.
std::vector<std::string> tileIDs(const PlistDictionary& preferences)
{
    std::vector<std::string> ids;
    for (const auto& tile : *platform::plist::array(preferences, "persistent-apps"))
        ids.push_back(*platform::plist::string(*platform::plist::dictionary(*tile.dictionary(), "tile-data"),
                                               "bundle-identifier"));
    return ids;
}

/// Fails the moves of the paths it is given.
class FailingTrash final : public Trash {
public:
    FailingTrash(TrashRef inner, std::vector<ItemPath> failing) : inner_(std::move(inner)), failing_(std::move(failing))
    {
    }
    // Answers from the inner Trash for the failing paths as well, so an item can be approved for
    // the move and fail only when it is moved.
    bool canTrash(const ItemPath& path) const override { return inner_->canTrash(path); }
    platform::Result<ItemPath> move(const ItemPath& path) override
    {
        // Compares whole paths, so an item inside a listed folder is not caught. The error is
        // returned before the inner Trash is called, and the item stays where it was.
        if (std::ranges::find(failing_, path) != failing_.end())
            return platform::FileError{.code = 5, .description = "Input/output error"};
        return inner_->move(path);
    }
    platform::Result<void> putBack(const ItemPath& trashed, const ItemPath& original) override
    {
        return inner_->putBack(trashed, original);
    }
    std::optional<ItemPath> folderFor(const ItemPath& path) const override { return inner_->folderFor(path); }

private:
    TrashRef inner_;
    std::vector<ItemPath> failing_;
};

} // namespace

// Asks `lastPutBackRun` over five journals: four where nothing may be offered, each for another
// reason, and one where the newest run is. Where an older run could still be put back behind a
// newest one that can't, the older one must not be offered in its place.
TEST(ModelRemoval, TheLastRunToPutBackIsTheNewestUnlessItIsDoneEmptyOrSwept)
{
    RemovalScene fixture;
    const auto model = fixture.scene.make(fixture.places());
    // Makes a run of `entries` items, x0, x1 and so on, each with its place in the Trash. The date
    // of putting back stays unset unless the case asks for it.
    const auto runWith = [](std::size_t entries, bool putBack) {
        JournalRun run;
        for (std::size_t i = 0; i < entries; ++i)
            run.entries.push_back(JournalEntry{.original = ItemPath("/Users/fixture/x" + std::to_string(i)),
                                               .trashed = ItemPath("/Users/fixture/.Trash/x" + std::to_string(i))});
        if (putBack)
            run.putBack = platform::Date{1'790'000'000};
        return run;
    };
    struct Case {
        const char* what;
        std::vector<JournalRun> runs; // oldest first
        // Marks the last run of the case as the one being swept, so a case that sets it needs at
        // least one run.
        bool newestSwept;
        bool offered;
    };
    const Case cases[] = {
        {"an empty journal", {}, false, false},
        {"the newest put back, an older not", {runWith(2, false), runWith(1, true)}, false, false},
        {"the newest without entries", {runWith(2, false), runWith(0, false)}, false, false},
        {"the newest being swept", {runWith(2, false)}, true, false},
        {"the newest as it came", {runWith(1, true), runWith(2, false)}, false, true},
    };
    for (const auto& c : cases) {
        // A new journal for each case replaces the model's whole one, so no run of an earlier case
        // is left in it.
        Journal journal;
        for (const auto& run : c.runs)
            journal.add(run);
        model->journal.set(journal);
        // Written in every case, also as nothing, since the model is shared by the cases and would
        // otherwise keep the swept run of the one before.
        model->sweepingRun.set(c.newestSwept ? std::optional(c.runs.back().id) : std::nullopt);
        EXPECT_EQ(model->lastPutBackRun().has_value(), c.offered) << c.what;
        // The run is dereferenced below, so this is looked at only where the case expects one.
        if (c.offered) {
            EXPECT_EQ(model->lastPutBackRun()->id, c.runs.back().id) << c.what;
        }
    }
}

// Removes two ticked apps in one go and puts them back, counting the writes to the Dock's
// preferences: one for both tiles leaving, one for both returning.
TEST(ModelRemoval, RemovedAppsLeaveTheDockAndComeBackInOneWrite)
{
    RemovalScene fixture;
    const ItemPath one = fixture.userApp("One", "com.example.one");
    const ItemPath two = fixture.userApp("Two", "com.example.two");
    fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.one.plist"));
    const auto dock = std::make_shared<DockRecord>();
    // The tile of an app that stays comes first. It must survive the removal, and the order of all
    // three is checked again after putting back.
    dock->preferences = {{"persistent-apps", PlistArray{dockTile("com.example.other"), dockTile("com.example.one"),
                                                        dockTile("com.example.two")}}};
    Places::Parts env = fixture.places();
    // Set before the model is made, since the model is built from these parts.
    env.dock = dockOf(dock);
    const auto model = fixture.loaded(env);
    model->toggleTick(one);
    model->toggleTick(two);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->finding() && model->plan(); }, 20));

    model->uninstall(false);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->working() && model->result(); }, 20));
    EXPECT_EQ(tileIDs(dock->preferences), std::vector<std::string>{"com.example.other"});
    EXPECT_EQ(dock->writes, 1);
    // A copy, so the checks on it don't depend on what the sweep or putting back does to the
    // journal later.
    const JournalRun run = model->journal().runs.front();
    ASSERT_TRUE(run.dockTiles);
    // The run remembers the two tiles it took and not the third, which stayed in the Dock.
    EXPECT_EQ(run.dockTiles->size(), 2u);
    EXPECT_TRUE(model->list().tickedPaths().empty()) << "the moved apps are unticked";
    // The clock is moved by hand, so the sweep that follows a removal starts only once its delay
    // has been passed; a tenth of a second more makes sure of it. The sweep has to end before
    // putting back, since a run being swept is not offered for that.
    fixture.scene.main->advance(Places::defaultSweepDelay + 0.1);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->sweepingRun(); }, 20));

    // The run is read from the journal again, as it stands after the sweep, instead of using the
    // copy taken above.
    model->putBack(model->journal().runs.front());
    ASSERT_TRUE(fixture.settled(model));
    EXPECT_EQ(tileIDs(dock->preferences),
              (std::vector<std::string>{"com.example.other", "com.example.one", "com.example.two"}));
    // Two in all: the write of the removal and a single one for both tiles coming back.
    EXPECT_EQ(dock->writes, 2);
    EXPECT_TRUE(fixture.mac.fs()->node(one) && fixture.mac.fs()->node(two));
}

// Moves four items of which two fail, one goes and one has changed since it was approved, then
// retries with a Trash that works. Of a.plist to d.plist, a and c must be offered again, b is
// gone, and d stays without being offered.
TEST(ModelRemoval, RetryOffersTheFailedItemsInPlanOrderAndMovesThemAgain)
{
    RemovalScene fixture;
    std::vector<Match> items;
    for (const char* name : {"a.plist", "b.plist", "c.plist", "d.plist"})
        items.push_back(testsupport::foundMatch(
            *fixture.mac.fs(), fixture.mac.file(fixture.mac.userLibrary(std::string("Preferences/") + name), "x"),
            Kind::preferences));
    Places::Parts env = fixture.places();
    // The present Trash becomes the inner one of the wrapper that takes its place. The failing
    // paths are given as c, then a, against the plan's order, so the order of the retry can't
    // simply be the order of this list.
    env.trash = std::make_shared<FailingTrash>(env.trash, std::vector<ItemPath>{items[2].path, items[0].path});
    const auto model = fixture.scene.make(env);
    // The approval is made before the fourth file changes, and with the failing Trash, whose
    // `canTrash` still lets the first and third item through.
    const auto approval = testsupport::approve(items, *env.trash, Safety(env.roots), *env.fs);
    ASSERT_TRUE(approval);
    // Changed after the preview: it stays, but not for a retry.
    fixture.mac.fs()->addFile(items[3].path.string(), "changed since");

    model->move(*approval, Area::leftovers);
    ASSERT_TRUE(fixture.settled(model));
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->stayed, std::vector<Match>{}) << "no sweep after a move of items";
    std::vector<ItemPath> retried;
    for (const auto& item : model->result()->retry)
        retried.push_back(item.path);
    // In the order of the approved items, a before c, although the failing paths were listed the
    // other way round.
    EXPECT_EQ(retried, (std::vector<ItemPath>{items[0].path, items[2].path}));

    // A Trash that takes them now: the retry moves them, in the same area.
    const auto again = fixture.scene.make(fixture.places());
    // The second model has moved nothing itself, so it is handed the first one's result, which
    // carries the items to retry. It works on the same fixture Mac, where those items still lie in
    // their places.
    again->result.set(model->result());
    again->retryStayed();
    // Checked before the main queue runs again: the area is known as soon as the retry is asked
    // for, and it is that of the first move.
    EXPECT_EQ(again->workingArea(), Area::leftovers);
    ASSERT_TRUE(fixture.settled(again));
    EXPECT_EQ(testsupport::originals(again->journal().runs.front()),
              (std::vector<std::string>{items[0].path.string(), items[2].path.string()}));
}

// Asks for a reset while the app's files are still being found. The request must wait for the
// search, then move the one preferences file without a question and leave the app itself in place.
TEST(ModelRemoval, AResetAskedDuringASearchWaitsAndMovesOneItemWithoutAsking)
{
    RemovalScene fixture;
    const ItemPath app = fixture.mac.app("Pixel", "com.example.pixel").path();
    const ItemPath prefs = fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.pixel.plist"));
    const auto model = fixture.loaded(fixture.places());
    model->selection.set(app);
    // Nothing has run the main queue since the app was chosen, so the search is surely still going
    // when the reset is asked for.
    ASSERT_TRUE(model->finding());
    model->confirmReset();
    EXPECT_FALSE(model->working());
    // Takes turns between running the main queue, where the search ends, and moving the manual
    // clock, on which the reset waits for its plan. Neither alone would get there. At most 200
    // rounds of 0.03 make 6 seconds on that clock, and the loop ends early once there is a result.
    for (int i = 0; i < 200 && !model->result(); ++i) {
        fixture.scene.main->runUntil([&] { return !model->finding(); }, 1);
        fixture.scene.main->advance(0.03);
    }
    // The reset's items are previewed off the main queue, then move.
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->result().has_value(); }, 20));
    ASSERT_TRUE(fixture.settled(model));
    EXPECT_FALSE(model->confirming()) << "one item needs no question";
    ASSERT_EQ(model->journal().runs.size(), 1u);
    EXPECT_EQ(model->journal().runs.front().purpose, Purpose::reset);
    EXPECT_EQ(testsupport::originals(model->journal().runs.front()), std::vector<std::string>{prefs.string()});
    EXPECT_TRUE(fixture.mac.fs()->node(app));
    EXPECT_EQ(model->result()->stayed, std::vector<Match>{});

    // Back from the result, the app's files are those it has now.
    model->goBack();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->finding() && model->findings(); }, 20));
    EXPECT_EQ(model->selection(), app);
    EXPECT_EQ(model->findings()->app.path, app);
    // The file that was reset is in the Trash now, so a match for it would mean that the findings
    // from before the move were kept.
    for (const Match& match : model->findings()->matches)
        EXPECT_NE(match.path, prefs);
}

// Lets the application remove its own bundle, once when only this process runs from it and once
// when another does too. In the second case the bundle stays, the program does not quit, and what
// the confirmation switched off is switched on again.
TEST(ModelRemoval, RemovingItselfAsksFirstThenUnregistersMovesAndQuits)
{
    struct Case {
        const char* what;
        bool otherProcess;
        bool moves;
    };
    for (const Case c : {Case{"only this process runs from the bundle", false, true},
                         Case{"another process runs from it", true, false}}) {
        // Made anew for each case, as are the counters below, so that the counts of one case don't
        // run into the next.
        RemovalScene fixture;
        const ItemPath own = fixture.userApp("Uninstall", "com.example.uninstall");
        const ItemPath prefs = fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.uninstall.plist"));
        int quits = 0;
        // Keeps each value the login item was set to, in order, so that off followed by on can be
        // told from off alone.
        std::vector<bool> logins;
        // Live places, in contrast to the test environment of the next test, where neither the
        // helper nor the login item is touched.
        Places::Parts env = fixture.places(true);
        env.ownBundle = own;
        env.calls.quit = [&] { ++quits; };
        env.watcherLogin = [&](bool on) {
            logins.push_back(on);
            return tessary::ui::LoginItem::Outcome{};
        };
        env.watcherIsOn = [] { return true; };
        int desktopRemovals = 0;
        env.removeDesktopFiles = [&]() -> platform::Result<void> {
            ++desktopRemovals;
            return platform::FileError::writeUnknown("a file in the way");
        };
        int desktopWrites = 0;
        env.writeDesktopFiles = [&] { ++desktopWrites; };
        // Answers for the bundle's own folder only; for another folder the list is empty. This
        // process is listed in both cases, so being open itself must not keep the application from
        // removing itself.
        env.processesInside = [&, other = c.otherProcess](const ItemPath& folder) {
            std::vector<int> pids;
            if (folder == own) {
                pids.push_back(platform::process::processID());
                if (other)
                    pids.push_back(platform::process::processID() + 100000);
            }
            return pids;
        };
        const auto model = fixture.scene.make(env);

        model->removeSelf();
        EXPECT_TRUE(model->removingSelf());
        ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 20)) << c.what;
        // The bundle and its preferences file.
        EXPECT_EQ(model->confirming()->count, 2);
        EXPECT_EQ(model->confirming()->title, "Remove Uninstall and its files?");
        // Declined: nothing was switched off.
        model->confirming.set(std::nullopt);
        // These counts stay at zero because the switching off belongs to the confirmed action and
        // not to asking the question.
        EXPECT_EQ(fixture.scene.helper->unregistered, 0);
        EXPECT_TRUE(logins.empty());
        EXPECT_EQ(desktopRemovals, 0);

        model->removeSelf();
        ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 20));
        // Copied out first: clearing the question below destroys the value that holds this
        // function.
        const auto run = model->confirming()->run;
        model->confirming.set(std::nullopt);
        run();
        // No run of the main queue lies between the confirmation and these checks, so the helper,
        // the login item and the desktop files are dealt with before the move begins.
        EXPECT_EQ(fixture.scene.helper->unregistered, 1) << c.what;
        EXPECT_EQ(logins, std::vector<bool>{false}) << c.what;
        // Its desktop files go too; one that stays does not hold the removal back.
        EXPECT_EQ(desktopRemovals, 1) << c.what;
        EXPECT_EQ(desktopWrites, 0) << c.what;
        EXPECT_TRUE(model->working());
        // Waits for the journal's save as well, because the next check reads the journal from its
        // folder with a reader of its own and not from the model.
        ASSERT_TRUE(fixture.scene.main->runUntil(
            [&] { return !model->working() && model->result() && !model->moves().owesSave(); }, 20));
        EXPECT_EQ(JournalFile(model->journalStore().folder(), "tests").load().runs.size(), 1u) << c.what;
        // Gone in both cases: a bundle that has to stay does not hold back its other files.
        EXPECT_FALSE(fixture.mac.fs()->node(prefs)) << c.what;
        EXPECT_EQ(!fixture.mac.fs()->node(own), c.moves) << c.what;
        EXPECT_EQ(quits, c.moves ? 1 : 0) << c.what;
        // The program that runs on is reached as before: what the confirmation took is written back.
        EXPECT_EQ(desktopWrites, c.moves ? 0 : 1) << c.what;
        // Off once if the bundle goes, {false}; off and then on again if it stays, {false, true}.
        EXPECT_EQ(logins, (c.moves ? std::vector<bool>{false} : std::vector<bool>{false, true})) << c.what;
        if (!c.moves) {
            EXPECT_EQ(testsupport::skips(model->journal().runs.front()),
                      std::vector<std::string>{own.string() + " stillRunning"});
            // The bundle was skipped, so the model must leave this state, as the program goes on
            // running.
            EXPECT_FALSE(model->removingSelf());
        }
    }
}

// A Mac in a folder has no registration of the system's, but the program put its desktop files in the
// user's folders for it as well: they go.
TEST(ModelRemoval, RemovingItselfInATestEnvironmentTouchesNoRegistrationButTakesItsDesktopFilesAway)
{
    RemovalScene fixture;
    const ItemPath own = fixture.userApp("Uninstall", "com.example.uninstall");
    int logins = 0;
    int desktopRemovals = 0;
    // Not live, which is the difference that keeps the helper and the login item out of it here;
    // the question and the move go the same way as before.
    Places::Parts env = fixture.places();
    env.watcherLogin = [&](bool) {
        ++logins;
        return tessary::ui::LoginItem::Outcome{};
    };
    env.removeDesktopFiles = [&]() -> platform::Result<void> {
        ++desktopRemovals;
        return {};
    };
    const auto model = fixture.loaded(env);
    model->removeSelf();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 20));
    const auto run = model->confirming()->run;
    model->confirming.set(std::nullopt);
    run();
    ASSERT_TRUE(fixture.settled(model));
    EXPECT_FALSE(fixture.mac.fs()->node(own));
    EXPECT_EQ(fixture.scene.helper->unregistered, 0);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(desktopRemovals, 1);
}

// Reset of one app, then of another while the first one's items are still looked at: the window says
// that it looks, and the question asked is the latest one's.
TEST(ModelRemoval, TheLatestResetAskedIsAnsweredAndTheWindowShowsTheLooks)
{
    RemovalScene fixture;
    const ItemPath notesmith = fixture.mac.app("Notesmith", "com.example.notesmith").path();
    const ItemPath photon = fixture.mac.app("Photon", "com.example.photon").path();
    // Two files for each app, a preferences file and a cache. A reset of a single item would move
    // it without asking, and this test needs the question.
    for (const std::string id : {"com.example.notesmith", "com.example.photon"}) {
        fixture.mac.file(fixture.mac.userLibrary("Preferences/" + id + ".plist"));
        fixture.mac.file(fixture.mac.userLibrary("Caches/" + id + "/cache.db"));
    }
    auto env = fixture.places();
    // The gate is on Notesmith's cache folder alone, so the first reset is held at its look at
    // that folder while the looks at Photon's items go through.
    const auto trash = std::make_shared<modeltests::GatedTrash>(
        env.trash, fixture.mac.userLibrary("Caches/com.example.notesmith").string());
    env.trash = trash;
    const auto model = fixture.loaded(env);
    fixture.choose(*model, notesmith);
    model->confirmReset();
    // Waits until the first reset has really reached the gate; otherwise the second could be asked
    // before the first had begun to look.
    trash->awaitAsked();
    EXPECT_TRUE(model->working());
    EXPECT_EQ(model->workingArea(), Area::apps);
    EXPECT_FALSE(model->progress());

    fixture.choose(*model, photon);
    model->confirmReset();
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->confirming().has_value(); }, 10));
    EXPECT_EQ(model->confirming()->title, Words::reset::confirmTitle("Photon"));
    // The question is up while the first reset is still held at the gate: an overtaken reset must
    // not keep the window busy.
    EXPECT_FALSE(model->working());
    trash->open();
    // The earlier reset's looks end unasked.
    fixture.scene.main->runUntil([] { return false; }, 0.3);
    ASSERT_TRUE(model->confirming());
    EXPECT_EQ(model->confirming()->title, Words::reset::confirmTitle("Photon"));
    EXPECT_FALSE(model->working());
}

// Uninstall pressed while the app's files are still being found, for longer than the wait for its
// plan: the press is kept and carried out once they are found. The window shows it at once, busy
// with the checks before the move, and its Stop drops the press.
TEST(ModelRemoval, UninstallPressedDuringALongSearchIsCarriedOutOnceItEnds)
{
    RemovalScene fixture;
    const ItemPath app = fixture.userApp("Notesmith", "com.example.notesmith");
    fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.notesmith.plist"));
    const auto model = fixture.loaded(fixture.places());
    fixture.choose(*model, app);
    // The plan is already there from `choose`. Setting this by hand stands for a search that goes
    // on, and the test decides when it ends.
    model->finding.set(true);
    ASSERT_TRUE(model->canUninstall());
    model->uninstall(false);
    // What the window shows for a press that waits: busy in the apps area, not with putting back,
    // and with neither progress nor names of apps to quit, since no move has begun.
    const auto keptShown = [&] {
        return model->working() && model->workingArea() == Area::apps && !model->workingIsPutBack() &&
               !model->progress() && !model->quittingNames();
    };
    EXPECT_TRUE(keptShown()) << "the press shows nothing while it waits";
    EXPECT_FALSE(model->canUninstall()) << "a second press while the first waits";
    // 400 steps of 0.03 make 12 seconds on the manual clock, in small steps so that each short
    // wait of the press comes due in turn.
    for (int i = 0; i < 400; ++i)
        fixture.scene.main->advance(0.03);
    EXPECT_TRUE(keptShown());
    model->finding.set(false);
    for (int i = 0; i < 3; ++i)
        fixture.scene.main->advance(0.03);
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->result().has_value(); }, 20));
    ASSERT_TRUE(fixture.settled(model));
    EXPECT_FALSE(fixture.mac.fs()->node(app));

    // Another app chosen meanwhile takes the press with it.
    const ItemPath other = fixture.userApp("Photon", "com.example.photon");
    // Photon was added to the Mac after the list was first loaded, so the list is read again
    // before the app is chosen.
    model->load([] {});
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->loading(); }, 20));
    fixture.choose(*model, other);
    model->finding.set(true);
    model->uninstall(false);
    for (int i = 0; i < 400; ++i)
        fixture.scene.main->advance(0.03);
    EXPECT_TRUE(model->working());
    // Cleared before the search is said to have ended. The other way round the press could still
    // be carried out for Photon, as it was for Notesmith above.
    model->selection.set(std::nullopt);
    model->finding.set(false);
    for (int i = 0; i < 10; ++i)
        fixture.scene.main->advance(0.03);
    EXPECT_FALSE(model->working());
    EXPECT_FALSE(model->workingArea());
    EXPECT_TRUE(fixture.mac.fs()->node(other));

    // Stop while the press waits ends the wait at once, and nothing moves once the files are found.
    fixture.choose(*model, other);
    // The first removal of this test is in the journal already, so the later checks compare with
    // this number and not with zero.
    const auto runs = model->journal().runs.size();
    model->finding.set(true);
    model->uninstall(false);
    ASSERT_TRUE(model->working());
    model->stopMove();
    // Checked without running the main queue or the clock: the stop itself ends the wait.
    EXPECT_FALSE(model->working());
    EXPECT_FALSE(model->workingArea());
    EXPECT_FALSE(model->moves().stopAsked()) << "the stop of a press never made is left raised for the next move";
    model->finding.set(false);
    for (int i = 0; i < 10; ++i)
        fixture.scene.main->advance(0.03);
    EXPECT_FALSE(model->working());
    EXPECT_EQ(model->journal().runs.size(), runs);
    EXPECT_TRUE(fixture.mac.fs()->node(other));
    // A press after it is carried out as any.
    model->uninstall(false);
    // Waits for one more run in the journal, which a result left from the earlier removal could
    // not satisfy.
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->journal().runs.size() > runs; }, 20));
    ASSERT_TRUE(fixture.settled(model));
    EXPECT_FALSE(fixture.mac.fs()->node(other));
}

// Stop pressed while the app is searched for again before its items move: the result comes at once,
// every item stopped, without waiting for the search, which ends on its own.
TEST(ModelRemoval, AStopDuringTheSearchBeforeTheMoveDoesNotWaitForIt)
{
    RemovalScene fixture;
    const ItemPath app = fixture.userApp("Notesmith", "com.example.notesmith");
    fixture.mac.file(fixture.mac.userLibrary("Preferences/com.example.notesmith.plist"));
    // A folder the search lists and the looks at the items before the move never touch.
    fixture.mac.file(fixture.mac.userLibrary("Caches/com.example.other/data"));
    auto env = fixture.places();
    // Wraps the fixture's file system so that listings of the Caches folder can be held back. It
    // must be in place before the model is made, since the model searches through it.
    const auto gated =
        std::make_shared<modeltests::ShutFolder>(env.fs, fixture.mac.userLibrary("Caches"), fixture.scene.main);
    env.fs = gated;
    const auto model = fixture.loaded(Places(env));
    fixture.choose(*model, app);
    const std::size_t items = model->plan()->items().size();
    // The bundle and its preferences file at least, so that the check of each stopped item below
    // covers more than one.
    ASSERT_GE(items, 2u);
    // The apps' sizes are measured with searches of their own, which list the folder too.
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return model->sizingDone(); }, 20));

    // Shut only now that the first search and the measuring are over. A search held from before
    // would look like the one the move makes.
    gated->shut();
    model->uninstall(false);
    // The items were looked at, and the move began: its names are shown.
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return !model->workingNames().empty(); }, 20));
    ASSERT_TRUE(fixture.scene.main->runUntil([&] { return gated->holding(); }, 10))
        << "the move never searched the app again";
    model->stopMove();
    const bool shown = fixture.scene.main->runUntil([&] { return model->result().has_value(); }, 5);
    // Opened before the assertion on purpose: a failing ASSERT leaves the test at once, and the
    // held search would then stay held.
    gated->open();
    ASSERT_TRUE(shown) << "the result waited for the search";
    ASSERT_TRUE(fixture.settled(model));
    const JournalRun& run = model->result()->run;
    EXPECT_TRUE(run.entries.empty());
    // Each item of the plan is accounted for as skipped, none is lost between the stop and the
    // result.
    EXPECT_EQ(run.skipped.size(), items);
    for (const Skip& skip : run.skipped)
        EXPECT_EQ(skip.why, Skip::Why::stopped) << skip.path.string();
    EXPECT_TRUE(fixture.mac.fs()->node(app));
    // The released search still runs on its own, and it should be over before the file system and
    // the scene it uses go away.
    EXPECT_TRUE(Task::waitForAll(std::chrono::seconds(10)));
}
