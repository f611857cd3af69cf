/*
 * Checks what a row of the app list states about its app, and what clicks and the row's menu do to
 * the model. The facts tests hand appRowFacts a row and a state and compare the texts it returns.
 * The tests after them drive an AppsScene through functions such as clickRow and hideApp, then
 * read the outcome from the model's list, selection and undo, or from the calls the scene
 * recorded. Steps inside a test build on the ticks and choice left by the steps before, so their
 * order matters.
 */
#include "Uninstall/views/AppRow/AppRow.h"

#include "Uninstall/views/AppsArea/AppsArea.h"
#include "Uninstall/views/tests/AppsScene.h"

#include <gtest/gtest.h>

using namespace uninstall;
using namespace uninstall::views;
using viewtests::AppsScene;
using viewtests::sceneApp;
using viewtests::sceneNow;

namespace {

// Has to spell the path just as sceneApp does, because rows are found by path and not by name.
ItemPath appRowPath(const std::string& name) { return ItemPath("/Applications/" + name + ".app"); }

// Counts back from the scene's fixed time, so the relative texts do not depend on the clock: 2
// days give 1'790'000'000 - 172'800 = 1'789'827'200.
platform::Date appRowDaysAgo(double days) { return platform::Date{sceneNow - days * 86'400}; }

} // namespace

TEST(AppRowFacts, LastUseBadgesSizeAndWhatIsSpoken)
{
    struct Case {
        const char* what;
        AppRow row;
        bool open, sizeUnknown;
        // An add-on of this kind, view only or not.
        int addOnKind;
        // Read only when addOnKind names a kind; the cases without an add-on leave it false.
        bool viewOnly;
        // Nothing here means that the row has no such line at all, which is not the same as an
        // empty text.
        std::optional<std::string> lastUse;
        std::vector<std::string> badges;
        std::string size;
        std::string spoken;
    };
    AppRow opened2 = sceneApp("Foo");
    opened2.lastSeen = LastSeen::opened(appRowDaysAgo(2));
    AppRow opened60 = opened2;
    opened60.lastSeen = LastSeen::opened(appRowDaysAgo(60));
    AppRow used = opened2;
    used.lastSeen = LastSeen::used(appRowDaysAgo(1));
    AppRow powerPC = sceneApp("Foo");
    powerPC.identity.architectures = {"ppc"};
    // A web app with an architecture that cannot run gets both badges. This pins their order, and
    // that "Can't run" is spoken while "Web app" is not.
    AppRow web = sceneApp("Foo");
    web.identity.webApp = WebApp{.browser = "Chrome", .site = "example.com"};
    web.identity.architectures = {"ppc"};
    AppRow sized = sceneApp("Foo");
    // Its case also sets sizeUnknown: a measured size wins over that mark. 1'500'000 bytes read as
    // "1.5 MB", so a megabyte counts as 1'000'000 bytes.
    sized.size = 1'500'000;
    AppRow named = sceneApp("Foo");
    named.identity.displayName = "Foo Pro";
    // The table keeps kinds as plain numbers so that a case can also say "no add-on"; the loop
    // turns any other value back into a Kind.
    constexpr int none = -1;
    constexpr int audioUnit = static_cast<int>(AddOn::Kind::audioUnit);
    const Case cases[] = {
        {"opened 2 days ago", opened2, false, false, none, false, "Opened 2 days ago", {}, "", "Foo"},
        {"opened 60 days ago", opened60, false, false, none, false, "Opened 2 months ago", {}, "", "Foo"},
        {"used yesterday", used, false, false, none, false, "Used yesterday", {}, "", "Foo"},
        {"running, never seen", sceneApp("Foo"), true, false, none, false, "Open now", {}, "", "Foo"},
        {"nothing known", sceneApp("Foo"), false, false, none, false, std::nullopt, {}, "", "Foo"},
        {"cannot run", powerPC, false, false, none, false, std::nullopt, {"Can't run"}, "", "Foo, Can't run"},
        {"web app, never spoken",
         web,
         false,
         false,
         none,
         false,
         std::nullopt,
         {"Can't run", "Web app"},
         "",
         "Foo, Can't run"},
        {"view-only add-on",
         sceneApp("Foo"),
         false,
         false,
         audioUnit,
         true,
         std::nullopt,
         {"Part of macOS: view only"},
         "",
         "Foo, Part of macOS: view only"},
        {"add-on",
         sceneApp("Foo"),
         false,
         false,
         audioUnit,
         false,
         std::nullopt,
         {"Audio Unit"},
         "",
         "Foo, Audio Unit"},
        {"size not known", sceneApp("Foo"), false, true, none, false, std::nullopt, {}, "Size not known", "Foo"},
        {"size measured", sized, false, true, none, false, std::nullopt, {}, "1.5 MB", "Foo"},
        {"display name", named, false, false, none, false, std::nullopt, {}, "", "Foo Pro"},
    };
    const platform::Date now{sceneNow};
    for (const Case& c : cases) {
        AppRowState state{.now = now, .open = c.open, .sizeUnknown = c.sizeUnknown};
        // Without a kind the state's add-on stays unset, which is what keeps the add-on badges
        // away from the ordinary cases.
        if (c.addOnKind != none)
            state.addOn = AddOn{.identity = {}, .kind = static_cast<AddOn::Kind>(c.addOnKind), .viewOnly = c.viewOnly};
        const AppRowFacts facts = appRowFacts(c.row, state);
        EXPECT_EQ(facts.lastUse, c.lastUse) << c.what;
        EXPECT_EQ(facts.badges, c.badges) << c.what;
        EXPECT_EQ(facts.size, c.size) << c.what;
        EXPECT_EQ(facts.accessibleName, c.spoken) << c.what;
    }
    // The tick state is always spoken, a refused app's too.
    EXPECT_EQ(appRowFacts(sceneApp("Foo"), {.now = now, .ticked = true, .allowed = false}).accessibleValue, "Ticked");
    // With ticked left at its default the row still speaks a state, so the value is not empty for
    // an unticked app.
    EXPECT_EQ(appRowFacts(sceneApp("Foo"), {.now = now}).accessibleValue, "Not ticked");
}

TEST(AppRowFacts, StateComesFromTheModelAndSelectedOnlyWhileNothingIsTicked)
{
    // The identifier com.apple.Safari is what makes protection refuse the second app; its path and
    // the rest are made like Alpha's.
    AppsScene scene({sceneApp("Alpha"), sceneApp("Safari", "com.apple.Safari")});
    scene->appList().setAddOns({{appRowPath("Alpha"), AddOn{.identity = {}, .kind = AddOn::Kind::widget}}});
    // The model keeps the paths whose size could not be found as a set, and the row's state asks
    // whether its own path is in it.
    scene->sizeUnknown.set({appRowPath("Alpha")});
    const AppRow alpha = scene->list().rows().front();
    const AppRowState state = appRowState(*scene, alpha, false);
    EXPECT_TRUE(state.allowed);
    EXPECT_TRUE(state.sizeUnknown);
    ASSERT_TRUE(state.addOn);
    EXPECT_FALSE(appRowState(*scene, scene->list().rows().back(), false).allowed) << "Apple's app";

    scene->selection.set(appRowPath("Alpha"));
    EXPECT_TRUE(rowSelected(*scene, appRowPath("Alpha")));
    EXPECT_FALSE(rowSelected(*scene, appRowPath("Safari")));
    // Nothing here resets the selection. The same path stops reading as selected because a tick
    // now exists.
    scene->toggleTick(appRowPath("Alpha"));
    EXPECT_FALSE(rowSelected(*scene, appRowPath("Alpha"))) << "the choice is drawn only while nothing is ticked";
}

TEST(AppRowClicks, PlainClickChoosesOrTicksAndModifiedClicksTickByTheListsRules)
{
    // Sorted: Alpha, Beta, Gamma, Safari (refused).
    AppsScene scene({sceneApp("Gamma"), sceneApp("Alpha"), sceneApp("Safari", "com.apple.Safari"), sceneApp("Beta")});
    // The two flags are Shift, then Command. With nothing ticked a plain click moves the choice
    // and leaves the ticks alone.
    clickRow(*scene, appRowPath("Beta"), false, false);
    EXPECT_EQ(scene->selection(), appRowPath("Beta"));
    EXPECT_TRUE(scene->list().tickedPaths().empty());

    // A modified click on a refused app that is not ticked does nothing.
    clickRow(*scene, appRowPath("Safari"), false, true);
    clickRow(*scene, appRowPath("Safari"), true, false);
    EXPECT_TRUE(scene->list().tickedPaths().empty());

    // Command alone flips one app; then a plain click ticks another and unticks a ticked one.
    clickRow(*scene, appRowPath("Alpha"), false, true);
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appRowPath("Alpha")}));
    clickRow(*scene, appRowPath("Gamma"), false, false);
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appRowPath("Alpha"), appRowPath("Gamma")}));
    clickRow(*scene, appRowPath("Gamma"), false, false);
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appRowPath("Alpha")}));
    EXPECT_EQ(scene->selection(), appRowPath("Beta")) << "clicks in a batch choose nothing";

    // Shift with Command extends the range from the anchor, Gamma, the app clicked last, to Beta: it
    // does not toggle.
    clickRow(*scene, appRowPath("Beta"), true, true);
    // Alpha keeps its tick and the range adds Beta and Gamma. A toggle would have given Alpha and
    // Beta alone, and a range from Alpha would have missed Gamma.
    EXPECT_EQ(scene->list().tickedPaths(),
              (AppList::PathSet{appRowPath("Alpha"), appRowPath("Beta"), appRowPath("Gamma")}));
}

TEST(AppRowClicks, AShiftRangeTicksARefusedAppThatNeverEntersTheBatchAndAPlainClickUnticksIt)
{
    // Safari sorts between the other two, so a range from Alpha to Zed has to pass over it.
    AppsScene scene({sceneApp("Alpha"), sceneApp("Safari", "com.apple.Safari"), sceneApp("Zed")});
    // This Command click ticks Alpha and also sets the anchor that the Shift click on Zed extends
    // from.
    clickRow(*scene, appRowPath("Alpha"), false, true);
    clickRow(*scene, appRowPath("Zed"), true, false);
    EXPECT_TRUE(scene->list().tickedPaths().contains(appRowPath("Safari")));
    // The batch leaves it out and says so.
    ASSERT_EQ(scene->leftOut().size(), 1u);
    EXPECT_EQ(scene->leftOut().front().name, "Safari");

    // Ticks exist, so the plain click flips Safari's tick instead of choosing it. Taking a tick
    // away is possible for a refused app, and the note about what was left out goes with it.
    clickRow(*scene, appRowPath("Safari"), false, false);
    EXPECT_EQ(scene->list().tickedPaths(), (AppList::PathSet{appRowPath("Alpha"), appRowPath("Zed")}));
    EXPECT_TRUE(scene->leftOut().empty());
}

TEST(AppRowMenu, OpensRevealsAndHidesTheRowsApp)
{
    AppsScene scene({sceneApp("Alpha", "com.example.alpha"), sceneApp("Beta")});
    openApp(*scene, appRowPath("Alpha"));
    revealApp(*scene, appRowPath("Alpha"));
    // The scene records the web form of the path, and a reveal takes a list of places, hence one
    // inner list for the single call.
    EXPECT_EQ(scene.opened, (std::vector<std::string>{"file:///Applications/Alpha.app"}));
    EXPECT_EQ(scene.revealed, (std::vector<std::vector<std::string>>{{"file:///Applications/Alpha.app"}}));

    // Alpha is chosen first so that the test can see hiding clear a choice that rests on the
    // hidden app.
    scene->selection.set(appRowPath("Alpha"));
    hideApp(*scene, appRowPath("Alpha"));
    EXPECT_EQ(scene->list().visibleRows().size(), 1u);
    EXPECT_EQ(scene->selection(), std::nullopt);
    EXPECT_TRUE(scene->undo().has_value()) << "hiding offers its undo";
}
