// An update row's rules: its lines, its control and click by the step its app reached, and Copy Command.

#include "TessaryKit/text/Formatting.h"
#include "Uninstall/views/UpdateRow/UpdateRow.h"
#include "Uninstall/views/tests/AppsScene.h"
#include "UninstallCore/updates/SystemUpdate.h"

#include <gtest/gtest.h>

#include <limits>

using namespace uninstall;
using namespace uninstall::views;
namespace S = UpdateSteps;

namespace {

// Gives the row tests a model whose published report holds four findings, each with a different
// route: install, App Store, a command for Terminal and Software Update. Steps and ticks live in
// that model, so a test that needs a clean start builds another scene.
struct RowScene {
    viewtests::AppsScene scene{{}};
    // The one finding here that is built with a date, a size and a version to come from, so its
    // version line has all its parts.
    UpdateFinding foo = UpdateFinding::make(viewtests::sceneApp("Foo").identity, UpdateFinding::Source::feed, "1.3",
                                            {.date = platform::Date{1'709'640'000}, // 2024-03-05 12:00 UTC
                                             .size = 52'000'000,
                                             .route = UpdateRoute::Install{},
                                             .from = "1.2"});
    UpdateFinding store = viewtests::sceneFinding("Shop", UpdateFinding::Source::appStore, UpdateRoute::AppStore{});
    UpdateFinding brew =
        viewtests::sceneFinding("Brewed", UpdateFinding::Source::brew, UpdateRoute::BrewInTerminal{"foo"});
    UpdateFinding macOS = UpdateFinding::make(SystemUpdate::macOSApp(), UpdateFinding::Source::macOS, "26.2",
                                              {.route = UpdateRoute::SoftwareUpdate{}});

    RowScene()
    {
        scene.model->setUpdateChecks(true);
        scene.model->publishReport(UpdateReport{.found = {foo, store, brew, macOS}});
    }
    UninstallModel& model() { return *scene.model; }
    // Copies the whole map, replaces one entry and sets the map back. Steps of other findings
    // stay, and a second call for the same finding overwrites its first step.
    void step(const UpdateFinding& finding, UpdateStep step)
    {
        auto steps = model().updateSteps();
        steps.insert_or_assign(finding.app.path, std::move(step));
        model().updateSteps.set(std::move(steps));
    }
    // The facts are a snapshot of the model at the time of the call, so a test asks again after
    // each change. The time zone is fixed to UTC to keep the day in the version line the same on
    // every machine.
    UpdateRowFacts row(const UpdateFinding& finding, bool copied = false)
    {
        return updateRow(model(), finding, copied, versionLine(finding, "UTC"));
    }
};

} // namespace

// A size of 52'000'000 reads as 52 MB, counted in decimal units. The macOS finding has no version
// to come from and gets a sentence in place of the version pair.
TEST(UpdateRow, TheVersionLineLeavesOutWhatTheFeedGotWrong)
{
    RowScene rows;
    EXPECT_EQ(versionLine(rows.foo, "UTC"), "1.2 to 1.3 \u00B7 52 MB \u00B7 Mar 5");
    EXPECT_EQ(versionLine(rows.macOS, "UTC"), "A macOS update is waiting");
    auto odd = rows.foo;
    // A negative size and a date that is not a number are left out along with their separators,
    // which gives the same line as when both are absent.
    odd.size = -1;
    odd.date = platform::Date{std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ(versionLine(odd, "UTC"), "1.2 to 1.3");
    odd.size = std::nullopt;
    odd.date = std::nullopt;
    EXPECT_EQ(versionLine(odd, "UTC"), "1.2 to 1.3");

    // The date is the user's: month names and order follow the formatting locale.
    tessary::Formatting::setLocale("fr_FR");
    // Only the size and the date change with the locale: the unit becomes Mo after a narrow
    // no-break space, and the day goes before the month. The words of the version pair stay
    // English.
    EXPECT_EQ(versionLine(rows.foo, "UTC"), "1.2 to 1.3 \u00B7 52\u202FMo \u00B7 5 mars");
    // The locale is not tied to this scene and outlasts the test, so it is set back for the tests
    // that expect "52 MB" and "Mar 5".
    tessary::Formatting::setLocale("en_US");
}

TEST(UpdateRow, EachStepHasItsStatusControlAndClick)
{
    using T = UpdateTrailing;
    using C = UpdateRowClick;
    struct Case {
        std::optional<UpdateStep> step;
        std::optional<std::string> status;
        bool failed;
        T trailing;
        std::string text;
        C click;
    };
    // Only the step varies here and updatingNow stays unset, which is why Downloading and
    // Installing still give runUpdate. It is the run flag that holds a click back, as the next
    // test checks. Homebrew's message must come through with its angle brackets unchanged.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, false, T::update, "Update", C::runUpdate},
        {S::Downloading{42}, std::nullopt, false, T::progress, "Downloading 42%", C::runUpdate},
        {S::Installing{}, std::nullopt, false, T::progress, "Installing", C::runUpdate},
        {S::Updated{"1.3"}, std::nullopt, false, T::updated, "Updated to 1.3", C::nothing},
        {S::Opened{UpdateFinding::Note::openApp}, std::nullopt, false, T::opened, "Opened Foo", C::nothing},
        {S::Failed{UpdateFailures::StillOpen{}}, "Foo is still open. Quit it, then update again.", true, T::tryAgain,
         "Try Again", C::runUpdate},
        {S::Failed{UpdateFailures::Brew{"Error: <b>no</b>"}}, "Homebrew couldn't update Foo. It said: Error: <b>no</b>",
         true, T::tryAgain, "Try Again", C::runUpdate},
        {S::Stopped{}, std::nullopt, false, T::update, "Update", C::nothing},
    };
    for (const auto& test : cases) {
        RowScene rows;
        // Without a step the map has no entry for the app, which is the state before any run.
        if (test.step)
            rows.step(rows.foo, *test.step);
        const auto row = rows.row(rows.foo);
        EXPECT_EQ(row.status, test.status) << test.text;
        EXPECT_EQ(row.statusFailed, test.failed) << test.text;
        EXPECT_EQ(row.trailing, test.trailing) << test.text;
        EXPECT_EQ(row.trailingText, test.text);
        // updateRowClick only tells what a click would do; clickUpdateRow carries it out. So no
        // run starts in this loop.
        EXPECT_EQ(updateRowClick(rows.model(), rows.foo), test.click) << test.text;
    }

    // A route that finishes elsewhere keeps its note while the run goes on, and loses it once it is done.
    RowScene rows;
    EXPECT_EQ(rows.row(rows.store).status, "Opens Shop in the App Store. Press Update there.");
    rows.step(rows.store, S::Waiting{});
    EXPECT_EQ(rows.row(rows.store).status, "Opens Shop in the App Store. Press Update there.");
    rows.step(rows.store, S::Opened{UpdateFinding::Note::appStore});
    EXPECT_EQ(rows.row(rows.store).status, std::nullopt);
    EXPECT_EQ(rows.row(rows.store).trailingText, "Opened the App Store");
}

// The order of the steps matters, as all of them share one scene: foo's tick is turned off early
// on, and the checks during the run and after it build on that.
TEST(UpdateRow, TheRowSpeaksAsOneAndItsButtonsRestWhileARunGoesOn)
{
    RowScene rows;
    auto foo = rows.row(rows.foo);
    EXPECT_EQ(foo.accessibleLabel, "Foo, 1.2 to 1.3 \u00B7 52 MB \u00B7 Mar 5");
    // Nothing has set a tick yet, so this is the state that publishing the report gives an app
    // that can be installed.
    EXPECT_EQ(foo.accessibleValue, "Ticked");
    EXPECT_EQ(foo.accessibleHint, "Update Foo");
    EXPECT_EQ(foo.trailingSpoken, "Update Foo");
    EXPECT_TRUE(foo.tickBoxEnabled && foo.trailingEnabled);

    const auto macOS = rows.row(rows.macOS);
    EXPECT_TRUE(macOS.macOS);
    EXPECT_EQ(macOS.status, "Opens Software Update to finish");
    EXPECT_EQ(macOS.accessibleHint, "");
    EXPECT_EQ(updateRowClick(rows.model(), rows.macOS), UpdateRowClick::flipTick);
    // The tick is read first, so the check below holds whichever way the macOS finding starts out.
    const bool macOSTicked = rows.model().updateTicks().isSelected(rows.macOS.app.path);
    clickUpdateRow(rows.model(), rows.macOS.app.path);
    EXPECT_NE(rows.model().updateTicks().isSelected(rows.macOS.app.path), macOSTicked) << "the label flips its tick";
    EXPECT_FALSE(rows.model().updatingNow());
    flipUpdateTick(rows.model(), rows.foo.app.path);
    EXPECT_EQ(rows.row(rows.foo).accessibleValue, "Not ticked");

    // A finding for Terminal has no tick to speak, so its value is empty, and its status tells the
    // user what to do instead.
    const auto brew = rows.row(rows.brew);
    EXPECT_FALSE(brew.tickable || brew.tickBoxEnabled);
    EXPECT_EQ(brew.accessibleValue, "");
    EXPECT_EQ(brew.status, "Homebrew needs your password. Run the command in Terminal.");
    EXPECT_EQ(brew.trailing, UpdateTrailing::copyCommand);
    EXPECT_EQ(brew.trailingSpoken, "Copy the Command for Brewed");
    // The copied flag comes from the caller, not from the model, and swaps the button's text.
    EXPECT_EQ(rows.row(rows.brew, true).trailingText, "Copied");
    flipUpdateTick(rows.model(), rows.brew.app.path);
    clickUpdateRow(rows.model(), rows.brew.app.path);
    EXPECT_FALSE(rows.model().updateTicks().isSelected(rows.brew.app.path));
    EXPECT_FALSE(rows.model().updatingNow()) << "a finding for Terminal never runs from here";

    rows.step(rows.foo, S::Failed{UpdateFailures::Download{}});
    // Sets the flag by hand without starting a run, so the disabled state can be checked with no
    // job at work.
    rows.model().updatingNow.set(true);
    foo = rows.row(rows.foo);
    EXPECT_FALSE(foo.tickBoxEnabled || foo.trailingEnabled);
    EXPECT_EQ(foo.trailingSpoken, "Try Foo Again");
    EXPECT_TRUE(rows.row(rows.brew).trailingEnabled) << "Copy Command stays on";
    EXPECT_EQ(updateRowClick(rows.model(), rows.foo), UpdateRowClick::nothing);
    // foo was unticked above, so a flip that got through would tick it. Finding it still off
    // proves that the flip was refused.
    flipUpdateTick(rows.model(), rows.foo.app.path);
    EXPECT_FALSE(rows.model().updateTicks().isSelected(rows.foo.app.path)) << "no tick changes during a run";
    // Must come before the click below, because a click gives nothing while the flag is set.
    rows.model().updatingNow.set(false);

    clickUpdateRow(rows.model(), rows.foo.app.path);
    EXPECT_TRUE(rows.model().updatingNow()) << "a click on an app's label updates it alone";
    // foo's tick is off at this point, so the job comes from the click itself and not from the
    // ticked findings.
    EXPECT_EQ(rows.model().updateJobs(), std::vector<ItemPath>{rows.foo.app.path});
    // The run ends, as this Mac's door refuses it, before the scene goes.
    EXPECT_TRUE(rows.scene.main->runUntil([&] { return !rows.model().updatingNow(); }, 30));
}

TEST(UpdateRow, CopyCommandWritesTheBoardOnlyForAPlainCask)
{
    struct Case {
        std::string token;
        bool copies;
    };
    // The command is meant to be pasted into a shell, where text after a semicolon would run as a
    // second command and a leading dash would be read as an option. Such tokens and an empty one
    // are refused whole, not trimmed or quoted.
    const std::vector<Case> cases{{"foo", true}, {"foo; rm -rf ~", false}, {"", false}, {"--force", false}};
    for (const auto& test : cases) {
        viewtests::AppsScene scene({});
        const auto& board = scene.board;
        // A known text on the board lets a refused copy show as "before", which an empty board
        // could not tell apart from a copy of nothing.
        board->setString("before");
        scene.model->setUpdateChecks(true);
        const auto brew =
            viewtests::sceneFinding("Brewed", UpdateFinding::Source::brew, UpdateRoute::BrewInTerminal{test.token});
        const auto feed = viewtests::sceneFinding("Feed", UpdateFinding::Source::feed, UpdateRoute::Install{});
        scene.model->publishReport(UpdateReport{.found = {brew, feed}});
        EXPECT_EQ(copyUpdateCommand(*scene.model, brew.app.path), test.copies) << test.token;
        // An Install route has no command to copy. This runs before the board is checked, so it
        // also shows that the refusal leaves an earlier copy in place.
        EXPECT_FALSE(copyUpdateCommand(*scene.model, feed.app.path));
        EXPECT_EQ(board->contents, test.copies ? "brew upgrade --cask " + test.token : "before") << test.token;
    }
}
