// What removed apps left: the search the load starts, its stop and its one-step publish, the network
// home; and the ways in by URL and by name.

#include "Uninstall/model/tests/ModelScene.h"

#include "UninstallCore/words/Words.h"
#include "testsupport/mac/FixtureMac.h"

#include <gtest/gtest.h>

#include <optional>

using namespace uninstall;
using modeltests::ModelScene;
using testsupport::FixtureMac;

namespace {

/// The shut folder, whose user's home Library may be told to lie on a network volume.
class HeldFolder final : public modeltests::ShutFolder {
public:
    using ShutFolder::ShutFolder;
    /// Answers true for the home Library once set.
    void setNetworkHome(ItemPath library) { network_ = std::move(library); }
    // Just the exact home Library path is answered here. Its subfolders and every other path go to
    // the base class, as do all paths while no network home is set.
    bool isNetwork(const ItemPath& path) const override
    {
        return (network_ && path == *network_) || ShutFolder::isNetwork(path);
    }

private:
    // Empty until `setNetworkHome`, which has to come before the load, since the load starts the
    // search that asks.
    std::optional<ItemPath> network_;
};

/// A Mac in memory with one installed app and what an app removed earlier left: three sure leftovers
/// and one that is not sure (its kind may hold more than the app's data).
struct GoneScene {
    // The order of these members matters: `disk` is built from `mac` and `scene.main`, and the
    // paths below are made by adding files to `mac`, so both must be constructed first.
    ModelScene scene;
    FixtureMac mac;
    // The model reads through this wrapper while the tests add, move and look up files through
    // `mac.fs()` directly. Both work on the same files, so a test can change the Mac even while
    // the wrapper keeps Preferences shut.
    std::shared_ptr<HeldFolder> disk =
        std::make_shared<HeldFolder>(mac.fs(), mac.userLibrary("Preferences"), scene.main);
    ItemPath kept = mac.app("Kept", "com.example.kept").path();
    // One file in each of three Library folders. The first lies in Preferences, the folder `disk`
    // can shut, so a search can be held halfway by shutting it.
    std::vector<ItemPath> sure{
        mac.fs()->addFile(mac.userLibrary("Preferences/org.gone.tool.plist"), platform::bytesOf("p"), {}, 40),
        mac.fs()->addFile(mac.userLibrary("Caches/org.gone.tool"), platform::bytesOf("c"), {}, 40),
        mac.fs()->addFile(mac.userLibrary("Logs/org.gone.tool"), platform::bytesOf("l"), {}, 40),
    };
    ItemPath notSure =
        mac.fs()->addFile(mac.userLibrary("Application Support/org.gone.tool"), platform::bytesOf("s"), {}, 40);

    // Takes the scene's environment and swaps in this Mac's disk, roots, signatures, Trash and
    // clock. `live` is handed on to the scene and matters just to the test of the identifiers
    // known to the system.
    Places::Parts places(bool live = false) const
    {
        Places::Parts env = scene.places(live);
        env.fs = disk;
        env.roots = mac.roots();
        env.signatures = mac.signatures();
        // The Trash works on `mac.fs()`, not on the holding wrapper, so what it moves is gone for
        // the next search as well.
        env.trash = std::make_shared<MemoryTrash>(mac.fs(), mac.roots().trash());
        env.now = [] { return FixtureMac::defaultNow(); };
        return env;
    }
    /// A model whose journal holds the run that removed the app.
    std::shared_ptr<UninstallModel> make() const
    {
        // The journal is set by hand before any load, because the search takes from it which apps
        // were removed. Without this run the same four files are still found, but none counts as
        // sure.
        const auto model = scene.make(places());
        JournalRun run;
        run.appIDs = {"org.gone.tool"};
        run.appNames = {"Gone Tool"};
        run.entries = {JournalEntry{.original = ItemPath("/Applications/Gone Tool.app"), .kind = Kind::bundle}};
        model->journal.set(Journal{.runs = {run}});
        return model;
    }
    // A failed ASSERT returns from this helper alone; the test that called it goes on with its
    // next line. ASSERT also needs a function returning void, which is why the result is not
    // handed back.
    void until(const std::function<bool()>& done) const { ASSERT_TRUE(scene.main->runUntil(done, 20)); }
    void loaded(UninstallModel& model) const
    {
        // The callback marks the end of the load, not of the search it started. Tests that need
        // leftovers wait for those separately or use `searched`.
        bool finished = false;
        model.load([&] { finished = true; });
        until([&] { return finished; });
    }
    /// Loaded, searched and measured: no job of the load reads the disk any more.
    void searched(UninstallModel& model) const
    {
        // Tests that shut the disk afterwards wait for `waited() == 1`. That count can stand for
        // their own search because nothing from the load is still reading.
        loaded(model);
        until([&] { return model.leftovers().has_value() && model.sizingDone(); });
    }
    /// Runs the main queue for a while, for jobs that must not come.
    void settle() const
    {
        // The condition never holds, so the queue runs for the full 0.3 seconds. The false result
        // is expected and therefore not checked.
        scene.main->runUntil([] { return false; }, 0.3);
    }
};

std::vector<ItemPath> pathsOf(const std::vector<Match>& matches)
{
    std::vector<ItemPath> paths;
    for (const auto& match : matches)
        paths.push_back(match.path);
    // Sorted here and in `sorted`, so that the tests compare which leftovers were found and not
    // the order the search met them in.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<ItemPath> sorted(std::vector<ItemPath> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

/// Counts the writes of each published field.
struct FieldWrites {
    // Counting starts with construction: writes made before it are not seen. Tests therefore
    // create the counter right after the step whose own writes should not count.
    explicit FieldWrites(UninstallModel& model) : model_(model)
    {
        id_ = model.fields().listen([this](Field field) { ++counts_[field]; });
    }
    // The listener holds `this`, so it must be removed before the counter goes. The counter refers
    // to the model too and must be destroyed first, which declaring it after the model ensures.
    ~FieldWrites() { model_.fields().ignore(id_); }
    // A field that was never written has no entry, and `at` would throw for it, so its absence is
    // answered as 0.
    int of(Field field) const { return counts_.contains(field) ? counts_.at(field) : 0; }

private:
    UninstallModel& model_;
    std::size_t id_ = 0;
    std::map<Field, int> counts_;
};

} // namespace

TEST(LeftoverSearch, TheLoadsSearchPublishesEverythingInOneStepWithTheSureOnesTicked)
{
    const GoneScene s;
    const auto model = s.make();
    // Whenever `leftovers` is written, a job posted behind the write looks at the fields beside it: a
    // publish spread over several jobs would show them stale.
    std::vector<bool> presentSeen;
    std::vector<std::string> broken;
    // Listening starts before the load, so that the write clearing `leftovers` at the start of the
    // search is recorded as well as the one that publishes.
    model->fields().listen([&](Field field) {
        if (field != Field::leftovers)
            return;
        s.scene.main->post([&] {
            const auto& found = model->leftovers();
            presentSeen.push_back(found.has_value());
            // Present leftovers must come with their rule and with a plan holding exactly the same
            // items. Absent ones, as during the search, are not checked against anything.
            if (found && (!model->leftoversArea().sureRule() || !model->leftoverPlan() ||
                          model->leftoverPlan()->items() != *found))
                broken.push_back("a plan or rule not of these leftovers");
        });
    });
    s.loaded(*model);
    s.until([&] { return model->leftovers().has_value(); });
    // Gives a second publish time to arrive; it would add a third value to `presentSeen`.
    s.settle();

    EXPECT_EQ(presentSeen, (std::vector<bool>{false, true})) << "absent while searching, then present once";
    EXPECT_TRUE(broken.empty());
    EXPECT_EQ(pathsOf(*model->leftovers()), sorted({s.sure[0], s.sure[1], s.sure[2], s.notSure}));
    EXPECT_EQ(pathsOf(model->sure()), sorted(s.sure));
    ASSERT_TRUE(model->leftoverPlan());
    EXPECT_EQ(model->leftoverPlan()->purpose(), Purpose::leftovers);
    EXPECT_TRUE(model->leftoverPlan()->apps().empty());
    // The plan holds all four leftovers but starts with three ticks: the one that is not sure is
    // listed and left for the user to tick.
    EXPECT_EQ(
        sorted(std::vector<ItemPath>(model->leftoverPlan()->ticked().begin(), model->leftoverPlan()->ticked().end())),
        sorted(s.sure));
    // The file names carry the identifier alone; the readable name comes from the journal's run.
    EXPECT_EQ(model->leftoversArea().sureRule()->name("org.gone.tool"), "Gone Tool");
    EXPECT_TRUE(model->unreadFolders().empty());
    EXPECT_FALSE(model->leftoversNotSearched());

    // The apps area offers the sure ones still ticked; without a plan, all of them.
    auto plan = *model->leftoverPlan();
    // The plan is changed as a copy and then set as a whole, so that the model sees it as a write
    // of the field.
    plan.setTick(s.sure[1], false);
    model->leftoverPlan.set(plan);
    EXPECT_EQ(pathsOf(model->tickedSure()), sorted({s.sure[0], s.sure[2]}));
    model->leftoverPlan.set(std::nullopt);
    EXPECT_EQ(pathsOf(model->tickedSure()), sorted(s.sure));
}

TEST(LeftoverSearch, AStopBeforeAnyResultPublishesNothingFoundAndTheStoppedSearchNeverPublishes)
{
    const GoneScene s;
    const auto model = s.make();
    s.searched(*model);
    const auto sureBefore = model->sure();

    s.disk->shut();
    model->searchLeftovers();
    EXPECT_FALSE(model->leftovers());
    // The stop has to meet a search that is under way, so the test waits until that search stands
    // at the shut folder.
    s.until([&] { return s.disk->waited() == 1; });
    model->stopLeftoverSearch();
    // Absent means a search is running; present and empty means it ended with nothing. The stop
    // must move from the first to the second, or the area would seem to search for ever.
    EXPECT_EQ(model->leftovers(), std::vector<Match>{});
    ASSERT_TRUE(model->leftoverPlan());
    EXPECT_TRUE(model->leftoverPlan()->items().empty());
    EXPECT_EQ(model->leftoverPlan()->purpose(), Purpose::leftovers);
    EXPECT_EQ(model->sure(), sureBefore) << "the last completed search still stands";

    // Created after the stop, whose own writes are wanted, and before the disk opens, which lets
    // the stopped search run on to its end.
    const FieldWrites writes(*model);
    s.disk->open();
    s.settle();
    EXPECT_EQ(writes.of(Field::leftovers) + writes.of(Field::leftoverPlan) + writes.of(Field::sure), 0);

    // A stop once the results are in changes nothing.
    model->searchLeftovers();
    s.until([&] { return model->leftovers().has_value(); });
    const FieldWrites after(*model);
    model->stopLeftoverSearch();
    s.settle();
    EXPECT_EQ(after.of(Field::leftovers) + after.of(Field::leftoverPlan) + after.of(Field::sure), 0);
    EXPECT_EQ(model->leftovers()->size(), 4u);
}

// Holds a first search at the shut folder, changes the disk, then starts a second. The result must
// be the second's three leftovers, and must stay so after the first has had time to end.
TEST(LeftoverSearch, OnlyTheNewestOfTwoSearchesPublishes)
{
    const GoneScene s;
    const auto model = s.make();
    s.searched(*model);

    s.disk->shut();
    model->searchLeftovers();
    s.until([&] { return s.disk->waited() == 1; });
    // The first search waits on the Preferences folder; the second finds one leftover fewer.
    ASSERT_TRUE(s.mac.fs()->move(s.notSure, ItemPath("/elsewhere")));
    // Opened before the second search starts, since that one has to read Preferences too.
    s.disk->open();
    model->searchLeftovers();
    // Starting a search clears `leftovers` at once, so this wait cannot be met by the four of the
    // earlier search.
    s.until([&] { return model->leftovers().has_value(); });
    s.settle();
    EXPECT_EQ(pathsOf(*model->leftovers()), sorted(s.sure));
    EXPECT_EQ(model->leftoverPlan()->items().size(), 3u);
}

TEST(LeftoverSearch, ANetworkHomeIsNotSearched)
{
    const GoneScene s;
    // Set before the load. The search is then refused at its start, so everything below already
    // holds when the load ends, without a further wait.
    s.disk->setNetworkHome(s.mac.roots().homeLibrary());
    const auto model = s.make();
    s.loaded(*model);
    EXPECT_EQ(model->leftovers(), std::vector<Match>{});
    EXPECT_TRUE(model->leftoversNotSearched());
    EXPECT_EQ(model->unreadFolders(), std::vector<ItemPath>{s.mac.roots().homeLibrary()});
    EXPECT_FALSE(model->leftoversArea().hasSearchJob());
    EXPECT_FALSE(model->leftoversArea().sureRule());
    // Here a refused search differs from a stopped one: both publish an empty list, but the stop
    // also leaves an empty plan, while this leaves none.
    EXPECT_FALSE(model->leftoverPlan());
}

TEST(LeftoverSearch, OnlyTheLiveSystemIsAskedWhichIdentifiersItKnows)
{
    const GoneScene s;
    struct Case {
        bool live;
        bool hasAnswer;
        bool known;
    };
    // A yes from the environment counts just when it is live: not live with a yes gives false,
    // live with a yes gives true, and live without a function to ask gives false instead of
    // calling an empty one.
    for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        Places::Parts env = s.places(c.live);
        if (c.hasAnswer)
            env.knownToSystem = [](const std::string&) { return true; };
        EXPECT_EQ(UninstallModel::knownToSystem(env)("com.apple.Safari"), c.known) << c.live << c.hasAnswer;
    }
}

TEST(SureLeftoverRemoval, AsksForWhatTheAreaOffersAndMovesItOnConfirming)
{
    const GoneScene s;
    const auto model = s.make();
    model->confirmSureLeftovers(true);
    EXPECT_FALSE(model->confirming()) << "no search has answered yet";
    s.searched(*model);

    model->confirmSureLeftovers(true);
    ASSERT_TRUE(model->confirming());
    const auto& card = *model->confirming();
    EXPECT_EQ(card.count, 3);
    EXPECT_EQ(card.title, "Move 3 items left by 1 removed app to the Trash?");
    // The size is the one measured for the three together, 12288, and not the three bytes written
    // into them. The group line below it names the app by the journal.
    EXPECT_EQ(card.line, Words::sure::line(12288) + "\n\n\u2068Gone Tool\u2069: 3 items");
    EXPECT_EQ(card.button, "Remove 3 Leftovers");
    EXPECT_TRUE(card.returnConfirms);

    // From the apps area only the sure ones still ticked; from the leftovers area every ticked one.
    auto plan = *model->leftoverPlan();
    // Leaves `sure[1]`, `sure[2]` and `notSure` ticked. Asked from the apps area, the one that is
    // not sure drops out and 2 remain; from the leftovers area all 3 count.
    plan.setTick(s.sure[0], false);
    plan.setTick(s.notSure, true);
    model->leftoverPlan.set(plan);
    model->confirmSureLeftovers(true);
    EXPECT_EQ(model->confirming()->count, 2);
    model->confirmSureLeftovers(false);
    EXPECT_EQ(model->confirming()->count, 3);
    EXPECT_EQ(model->confirming()->title, "Move 3 items left by 1 removed app to the Trash?");

    // A single sure leftover is asked about too: nothing moves from the card without the question.
    auto one = plan;
    // Leaves `sure[2]` and `notSure` ticked, of which the apps area offers the first alone.
    one.setTick(s.sure[1], false);
    model->leftoverPlan.set(one);
    // The earlier question is cleared first, so that the one found below must be new.
    model->confirming.set(std::nullopt);
    model->confirmSureLeftovers(true);
    ASSERT_TRUE(model->confirming());
    EXPECT_EQ(model->confirming()->count, 1);
    EXPECT_EQ(model->confirming()->button, "Remove 1 Leftover");
    s.settle();
    EXPECT_FALSE(model->working());
    EXPECT_TRUE(s.mac.fs()->node(s.sure[2])) << "moved before the answer";
    EXPECT_EQ(model->journal().runs.size(), 1u) << "only the run that removed the app";
    // Brings back the plan with three ticks, so that the next refusal comes from the running move
    // and not from a lack of ticks.
    model->leftoverPlan.set(plan);

    // While something moves, or with nothing ticked, nothing is asked or said.
    model->confirming.set(std::nullopt);
    model->working.set(true);
    model->confirmSureLeftovers(false);
    model->working.set(false);
    // The second refusal is tried with no move running, so here the missing ticks alone are the
    // reason.
    plan.tickAll(false);
    model->leftoverPlan.set(plan);
    model->confirmSureLeftovers(false);
    EXPECT_FALSE(model->confirming());
    EXPECT_FALSE(model->message());

    // What is gone meanwhile cannot move.
    plan.setTick(s.sure[1], true);
    model->leftoverPlan.set(plan);
    // The file leaves the disk while the plan still lists and ticks it. The question must be
    // checked against the disk, and with nothing left to move a message takes its place.
    ASSERT_TRUE(s.mac.fs()->move(s.sure[1], ItemPath("/moved")));
    model->confirmSureLeftovers(false);
    EXPECT_FALSE(model->confirming());
    EXPECT_EQ(model->message(), "Nothing ticked can move right now.");
    // Put back so that the removal below finds all three sure ones again.
    ASSERT_TRUE(s.mac.fs()->move(ItemPath("/moved"), s.sure[1]));

    // Confirmed, the three sure ones go to the Trash as one leftovers run.
    model->leftoverPlan.set(std::nullopt);
    model->confirmSureLeftovers(true);
    ASSERT_TRUE(model->confirming());
    // Copied out because clearing `confirming` destroys the card in the model, and `run` is called
    // after that.
    const auto asked = *model->confirming();
    model->confirming.set(std::nullopt);
    asked.run();
    EXPECT_TRUE(model->working());
    // What moves are leftovers, yet the move belongs to the apps area, where it was asked for.
    EXPECT_EQ(model->workingArea(), Area::apps);
    s.until([&] { return !model->working(); });
    ASSERT_FALSE(model->journal().runs.empty());
    // The newest run stands first; the run set by `make` comes after it.
    const auto& run = model->journal().runs.front();
    EXPECT_EQ(run.purpose, Purpose::leftovers);
    std::vector<ItemPath> moved;
    for (const auto& entry : run.entries)
        moved.push_back(entry.original);
    EXPECT_EQ(sorted(moved), sorted(s.sure));
    model->searchLeftovers();
    s.until([&] { return model->leftovers().has_value(); });
    EXPECT_EQ(pathsOf(*model->leftovers()), std::vector<ItemPath>{s.notSure});
    EXPECT_TRUE(model->sure().empty());
    // The move's end reloads the list; the test ends once that load's jobs have.
    s.until([&] { return !model->loading() && model->sizingDone() && model->leftovers().has_value(); });
}

TEST(SureLeftoverRemoval, TheRequestWaitsForTheSearchOnlyWhileTheAppsAreaShows)
{
    const GoneScene s;
    const auto model = s.make();
    s.searched(*model);
    // Runs the main queue and its clock until `done` holds.
    const auto waited = [&](const std::function<bool()>& done) {
        // At most 400 rounds of 0.05 seconds, so 20 seconds on the scene's clock. The clock has to
        // be moved by hand because the request waits on a timer, which running the queue alone
        // would not bring due.
        for (int i = 0; i < 400 && !done(); ++i) {
            s.scene.main->advance(0.05);
            s.scene.main->runUntil(done, 0.05);
        }
        return done();
    };

    // During the search it waits, then asks.
    s.disk->shut();
    model->searchLeftovers();
    int ended = 0;
    const auto asking = model->removeSureLeftoversNow([&] { ++ended; });
    s.scene.main->advance(0.2);
    EXPECT_FALSE(asking.isDone());
    // The waiting request keeps a single timer pending, however often it has looked so far.
    EXPECT_EQ(s.scene.main->waitingTimers(), 1u);
    s.disk->open();
    ASSERT_TRUE(waited([&] { return asking.isDone(); }));
    EXPECT_EQ(ended, 1);
    ASSERT_TRUE(model->confirming());
    EXPECT_EQ(model->confirming()->count, 3);

    // Leaving the apps area, or cancelling, ends the wait silently and leaves no timer.
    struct Case {
        const char* name;
        bool cancel;
    };
    for (const Case c : {Case{"left the apps area", false}, Case{"cancelled", true}}) {
        model->confirming.set(std::nullopt);
        // The round before may have ended in the log area, and a request made there would not
        // wait.
        model->setArea(Area::apps);
        s.disk->shut();
        model->searchLeftovers();
        ended = 0;
        const auto request = model->removeSureLeftoversNow([&] { ++ended; });
        s.scene.main->advance(0.1);
        EXPECT_FALSE(request.isDone()) << c.name;
        if (c.cancel) {
            // Cancelling ends the request within the call. Leaving the area is noticed at the
            // timer's next look, which is why the other branch moves the clock before checking.
            request.cancel();
            EXPECT_TRUE(request.isDone()) << c.name;
        } else {
            model->setArea(Area::log);
            s.scene.main->advance(0.05);
        }
        EXPECT_TRUE(request.isDone()) << c.name;
        EXPECT_EQ(ended, 1) << c.name;
        EXPECT_EQ(s.scene.main->waitingTimers(), 0u) << c.name;
        s.disk->open();
        s.until([&] { return model->leftovers().has_value(); });
        // The search has its results now, and the clock moves on once more: a timer left behind by
        // the ended request would come due and put up the question.
        s.scene.main->advance(0.1);
        EXPECT_FALSE(model->confirming()) << c.name;
        EXPECT_FALSE(model->message()) << c.name;
    }
}

// Thousands of leftovers are each looked at on the disk away from the main thread: the question comes once
// it is worded, and a move begun meanwhile drops it.
TEST(SureLeftoverRemoval, ThousandsAreLookedAtAwayFromTheMainThreadBeforeTheQuestion)
{
    for (const bool moveMeanwhile : {false, true}) {
        const GoneScene s;
        // Together with the scene's own leftovers this reaches the count from which the question
        // is prepared on a job. The files are added before the load, so its search finds them.
        for (std::size_t i = 0; i < MoveArea::confirmOnJobFrom; ++i)
            s.mac.fs()->addFile(s.mac.userLibrary("Preferences/org.gone.tool.part" + std::to_string(i) + ".plist"),
                                platform::bytesOf("p"), {}, 40);
        const auto model = s.make();
        s.searched(*model);
        auto plan = *model->leftoverPlan();
        // Everything is ticked explicitly, so the count does not depend on which of the added
        // files the search holds to be sure.
        plan.tickAll(true);
        model->leftoverPlan.set(plan);
        const auto ticked = static_cast<std::int64_t>(plan.tickedItems().size());
        ASSERT_GE(ticked, static_cast<std::int64_t>(MoveArea::confirmOnJobFrom));

        model->confirmSureLeftovers(false);
        EXPECT_FALSE(model->confirming()) << moveMeanwhile << ": not worded on the main thread";
        if (moveMeanwhile) {
            // Set after the request, when the job has already been started, so the check for a
            // running move must be made again when the job comes back. The question is then
            // dropped without a message.
            model->working.set(true);
            s.settle();
            EXPECT_FALSE(model->confirming()) << "a move began meanwhile";
            EXPECT_FALSE(model->message());
            continue;
        }
        s.until([&] { return model->confirming().has_value(); });
        EXPECT_EQ(model->confirming()->count, ticked);
        // Worded through `Words` instead of a literal, because the number follows
        // `confirmOnJobFrom`.
        EXPECT_EQ(model->confirming()->button, Words::action.removeLeftovers(ticked));
        EXPECT_TRUE(model->confirming()->line.starts_with(Words::sure::line(plan.tickedSize()) + "\n\n"));
    }
}

TEST(SureLeftoverRemoval, WithoutSureLeftoversTheRequestSaysSo)
{
    const GoneScene s;
    const auto model = s.scene.make(s.places()); // no run in its journal: nothing is known to be gone
    const auto request = model->removeSureLeftoversNow();
    // Neither a load nor a search is called here, yet the four leftovers are there once the
    // request ends. The clock is stepped along with the queue because the request waits on a
    // timer.
    for (int i = 0; i < 400 && !request.isDone(); ++i) {
        s.scene.main->advance(0.05);
        s.scene.main->runUntil([&] { return request.isDone(); }, 0.05);
    }
    ASSERT_TRUE(request.isDone());
    EXPECT_EQ(model->leftovers()->size(), 4u);
    EXPECT_FALSE(model->confirming());
    EXPECT_EQ(model->message(), Words::sure::none());
}

TEST(SureLeftoverRemoval, TheQuestionCountsWhatItListsAndWhatMoves)
{
    // `sure` stands for three files, the other two for one each, so the sure ones with an
    // installer make 3 + 1 = 4.
    enum Item { sure, notSure, installer };
    struct Case {
        const char* name;
        std::vector<Item> ticked;
        const char* groups;
        std::size_t count;
        const char* title;
    };
    // An installer file is counted and listed in a group of its own, but it is not a removed app.
    // Next to leftovers the title still says 1 removed app, and alone it names no app at all.
    const Case cases[] = {
        {"the sure ones and an installer",
         {sure, installer},
         "\u2068Gone Tool\u2069: 3 items\n\u2068Installer files\u2069: 1 item",
         4,
         "Move 4 items left by 1 removed app to the Trash?"},
        {"one leftover and an installer",
         {notSure, installer},
         "\u2068Gone Tool\u2069: 1 item\n\u2068Installer files\u2069: 1 item",
         2,
         "Move 2 items left by 1 removed app to the Trash?"},
        {"an installer alone", {installer}, "\u2068Installer files\u2069: 1 item", 1, "Move 1 item to the Trash?"},
        {"leftovers alone",
         {sure, notSure},
         "\u2068Gone Tool\u2069: 4 items",
         4,
         "Move 4 items left by 1 removed app to the Trash?"},
    };
    for (const Case& c : cases) {
        // Each case really moves its files to the Trash, so each needs a fresh Mac.
        const GoneScene s;
        const ItemPath file = s.mac.fs()->addFile(s.mac.roots().home.appending("Downloads/Gone Tool 2.1.dmg"),
                                                  platform::bytesOf("d"), {}, 40);
        const auto model = s.make();
        s.searched(*model);
        auto plan = *model->leftoverPlan();
        // The search has ticked the sure ones already; they are cleared so that the case's own
        // ticks are the whole choice.
        plan.tickAll(false);
        for (const Item item : c.ticked) {
            if (item == sure)
                for (const ItemPath& path : s.sure)
                    plan.setTick(path, true);
            if (item == notSure)
                plan.setTick(s.notSure, true);
            if (item == installer)
                plan.setTick(file, true);
        }
        model->leftoverPlan.set(plan);
        ASSERT_EQ(plan.tickedItems().size(), c.count) << c.name << ": the installer is one of the leftovers";

        model->confirmSureLeftovers(false);
        ASSERT_TRUE(model->confirming()) << c.name;
        const auto asked = *model->confirming();
        EXPECT_EQ(asked.count, static_cast<std::int64_t>(c.count)) << c.name;
        EXPECT_EQ(asked.title, c.title) << c.name;
        // Just the groups at the end are compared; the text before them depends on the size of
        // what is ticked.
        EXPECT_TRUE(asked.line.ends_with(std::string("\n\n") + c.groups)) << c.name << ": " << asked.line;
        EXPECT_EQ(asked.button, Words::action.removeLeftovers(static_cast<Words::Count>(c.count))) << c.name;

        model->confirming.set(std::nullopt);
        asked.run();
        s.until([&] { return !model->working(); });
        ASSERT_FALSE(model->journal().runs.empty()) << c.name;
        // The number asked about must be the number of entries the run records, so no item is
        // counted in the question and then left behind.
        EXPECT_EQ(model->journal().runs.front().entries.size(), c.count) << c.name;
        // The move's end starts a reload with a search and sizing of its own; these have to end
        // before the scene they read goes away.
        s.until([&] { return !model->loading() && model->sizingDone() && model->leftovers().has_value(); });
    }
}
