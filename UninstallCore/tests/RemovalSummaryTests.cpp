/*
 * Checks what a removal plan is condensed to for display: lines by kind, items that may belong,
 * items that stay, notes, and the button with its permission to act. Small helpers build a Plan
 * from terse item descriptions, and a RemovalSummary is made from that plan with the identifiers
 * of open and refused apps. Ticks are changed on the plan, never on a summary, so a new summary
 * has to be made after a tick to see its effect. The last test checks the shortcut for this, where
 * a summary is made with the help of the one before it.
 */
#include "UninstallCore/removal/RemovalSummary.h"

#include <gtest/gtest.h>

using namespace uninstall;
using tessary::TickState;
using Button = RemovalSummary::Button;
using Note = RemovalSummary::Note;

namespace {

// The name is the last part of the path with its extension. An app without a display name is
// therefore shown as "Viewer.app" in the expected notes and buttons.
AppIdentity removedApp(std::string_view path, std::string_view bundleID,
                       std::optional<std::string> displayName = std::nullopt)
{
    AppIdentity identity;
    identity.path = ItemPath(path);
    identity.bundleID = bundleID;
    identity.name = identity.path.name();
    identity.displayName = std::move(displayName);
    return identity;
}

// Filled by position, so the order of the fields matters to each braced item below. A bare path
// means a cache of tier certain with 100 bytes, no need for root and no clash.
struct SummaryItem {
    const char* path;
    Kind kind = Kind::caches;
    Tier tier = Tier::certain;
    bool needsRoot = false;
    // Names another owner of the item. An item with a clash stays even when its tier is certain.
    std::optional<std::string> clash = std::nullopt;
    std::int64_t size = 100;
};

Match summaryMatch(const SummaryItem& item)
{
    Match found;
    found.path = ItemPath(item.path);
    found.kind = item.kind;
    found.tier = item.tier;
    found.size = item.size;
    // The node gets just its path; its other fields keep their defaults, so these tests can't rest
    // on them.
    found.node.path = found.path;
    found.needsRoot = item.needsRoot;
    found.clash = item.clash;
    return found;
}

// The plan sets the first ticks itself from kind, tier and clash. Tests call setTick only where
// they want something else.
Plan plan(std::vector<AppIdentity> apps, std::initializer_list<SummaryItem> items, Purpose purpose = Purpose::uninstall)
{
    std::vector<Match> matches;
    for (const auto& item : items)
        matches.push_back(summaryMatch(item));
    return Plan(purpose, std::move(apps), std::move(matches));
}

std::vector<std::string> summaryPaths(const std::vector<Match>& matches)
{
    std::vector<std::string> result;
    for (const auto& m : matches)
        result.push_back(m.path.string());
    return result;
}

// Both sets hold bundle identifiers, not names or paths. The plan is taken by value: a test that
// passes its plan without std::move can go on ticking it and ask for another summary.
RemovalSummary summary(Plan made, const std::unordered_set<std::string>& open = {},
                       const std::unordered_set<std::string>& refused = {})
{
    return RemovalSummary(std::move(made), open, refused);
}

// The editor has a display name and the viewer has none, so the expected texts cover both ways of
// naming an app.
const AppIdentity editor = removedApp("/Applications/Editor.app", "com.example.editor", "Editor Pro");
const AppIdentity viewer = removedApp("/Applications/Viewer.app", "com.example.viewer");
// The bundle sizes differ from each other and from the default of 100, so a wrong sum shows which
// item was missed or counted twice.
const SummaryItem editorBundle{"/Applications/Editor.app", Kind::bundle, Tier::certain, false, std::nullopt, 5000};
const SummaryItem viewerBundle{"/Applications/Viewer.app", Kind::bundle, Tier::certain, false, std::nullopt, 3000};

} // namespace

TEST(RemovalKind, GathersEveryKindOfItemOnce)
{
    // An empty result means that the kind has no line of its own: such items are left out of the
    // kinds even when their tier is certain.
    const std::pair<Kind, std::optional<RemovalKind>> cases[] = {
        {Kind::bundle, RemovalKind::app},
        {Kind::game, RemovalKind::app},
        {Kind::dockTile, RemovalKind::app},
        {Kind::preferences, RemovalKind::settings},
        {Kind::crashReport, RemovalKind::caches},
        {Kind::temporary, RemovalKind::caches},
        {Kind::savedState, RemovalKind::support},
        {Kind::pdfService, RemovalKind::support},
        {Kind::loginItem, RemovalKind::background},
        {Kind::systemExtension, RemovalKind::background},
        {Kind::browserHost, RemovalKind::plugIns},
        {Kind::addOn, RemovalKind::plugIns},
        {Kind::receiptFile, RemovalKind::installer},
        {Kind::installer, std::nullopt},
        {Kind::iCloud, std::nullopt},
        {Kind::documents, std::nullopt},
        {Kind::makerFolder, std::nullopt},
    };
    for (auto [kind, removal] : cases)
        EXPECT_EQ(removalKind(kind), removal) << rawValue(kind);
    // The raw values run from 0 to 6. Numbers on either side give an empty result, so a raw value
    // from elsewhere can be passed in unchecked.
    EXPECT_EQ(removalKindFromRaw(0), RemovalKind::app);
    EXPECT_EQ(removalKindFromRaw(6), RemovalKind::installer);
    EXPECT_EQ(removalKindFromRaw(7), std::nullopt);
    EXPECT_EQ(removalKindFromRaw(-1), std::nullopt);
    EXPECT_EQ(rawValue(RemovalKind::plugIns), 5);
    EXPECT_EQ(caseName(RemovalKind::plugIns), "plugIns");
}

TEST(RemovalSummary, AnEmptyPlanShowsNothing)
{
    // A plan without apps or items must give empty lists and no button, not a failure.
    const auto empty = summary(Plan());
    EXPECT_TRUE(empty.kinds().empty());
    EXPECT_TRUE(empty.maybe().empty());
    EXPECT_TRUE(empty.stays().empty());
    EXPECT_TRUE(empty.notes().empty());
    EXPECT_FALSE(empty.keepsLoginRow());
    EXPECT_EQ(empty.button(), Button::none());
    EXPECT_FALSE(empty.canAct());

    // Leftovers are removed without an app, so this purpose keeps its button even at a count of
    // zero. Reset and items name an app on theirs: without one there is no button, although the
    // last plan does hold an item.
    EXPECT_EQ(summary(plan({}, {}, Purpose::leftovers)).button(), Button::removeLeftovers(0));
    EXPECT_EQ(summary(plan({}, {}, Purpose::reset)).button(), Button::none());
    EXPECT_EQ(summary(plan({}, {{"/Library/Caches/x"}}, Purpose::items)).button(), Button::none());
}

TEST(RemovalSummary, GroupsItemsByKindInKindOrder)
{
    Plan made = plan(
        {editor},
        {
            {"/Users/ann/Library/Preferences/com.example.editor.plist", Kind::preferences},
            {"/Users/ann/Library/Caches/com.example.editor", Kind::caches, Tier::certain, false, std::nullopt, 700},
            {"/Users/ann/Library/Logs/Editor", Kind::logs, Tier::certain, false, std::nullopt, 50},
            editorBundle,
            {"/Users/ann/Library/Caches/b", Kind::caches, Tier::certain, false, std::nullopt, 20},
            {"/Library/Receipts/x.bom", Kind::receiptFile},
            {"/Users/ann/Library/Application Support/Editor", Kind::support},
        });
    // Unticked before the summary is made, because the summary takes the ticks as it finds them.
    made.setTick(ItemPath("/Users/ann/Library/Caches/b"), false);
    const auto shown = summary(std::move(made));
    std::vector<RemovalKind> kinds;
    for (const auto& line : shown.kinds())
        kinds.push_back(line.kind);
    // Lines follow the order of RemovalKind, not that of the plan, where preferences came first.
    // Kinds without items, here background and plugIns, get no line.
    EXPECT_EQ(kinds, (std::vector{RemovalKind::app, RemovalKind::settings, RemovalKind::caches, RemovalKind::support,
                                  RemovalKind::installer}));
    const auto& caches = shown.kinds()[2];
    // Caches and logs share one line. Its items don't keep the order they were passed in: "b" was
    // added after "com.example.editor" and stands before it.
    EXPECT_EQ(summaryPaths(caches.items),
              (std::vector<std::string>{"/Users/ann/Library/Caches/b", "/Users/ann/Library/Caches/com.example.editor",
                                        "/Users/ann/Library/Logs/Editor"}));
    // The count takes in unticked items, the size doesn't: three items, but 700 + 50 = 750 without
    // the 20 of "b". One unticked item among ticked ones makes the state mixed.
    EXPECT_EQ(caches.count(), 3u);
    EXPECT_EQ(caches.state, TickState::mixed);
    EXPECT_EQ(caches.size, 750);
    EXPECT_EQ(shown.kinds()[0].size, 5000);
    // The bundle, preferences, cache, logs, receipt file and support folder, 6050 in all. The
    // unticked 20 is again left out.
    EXPECT_EQ(shown.tickedSize(), 5000 + 100 + 700 + 50 + 100 + 100);
    EXPECT_EQ(shown.button(), Button::uninstall("Editor Pro"));
    EXPECT_TRUE(shown.canAct());
}

TEST(RemovalSummary, ALineWithNothingTickedStaysListed)
{
    // A line exists because of its items and not because of their ticks. If it went away with the
    // last tick, there would be nothing left to tick again.
    Plan made = plan({editor}, {editorBundle, {"/c/1", Kind::caches}, {"/c/2", Kind::logs}});
    made.setTicks({ItemPath("/c/1"), ItemPath("/c/2")}, false);
    const auto shown = summary(std::move(made));
    ASSERT_EQ(shown.kinds().size(), 2u);
    EXPECT_EQ(shown.kinds()[1].count(), 2u);
    EXPECT_EQ(shown.kinds()[1].size, 0);
    EXPECT_EQ(shown.kinds()[1].state, TickState::off);
}

TEST(RemovalSummary, SortsItemsIntoMaybeAndStays)
{
    // Each item is here for one rule. "/clash" stays for its other owner although its tier is
    // certain, and "/receipt" stays because receipts start unticked. The maker folders, the info
    // item, the installer, iCloud and documents show up nowhere, not even "/keptMaker" with its
    // tier of kept. The likely cache inside the bundle is no "maybe", since it goes with the
    // bundle.
    Plan made = plan({editor}, {
                                   editorBundle,
                                   {"/likely", Kind::support, Tier::likely},
                                   {"/kept", Kind::support, Tier::kept},
                                   {"/keptMaker", Kind::makerFolder, Tier::kept},
                                   {"/clash", Kind::preferences, Tier::certain, false, "Other"},
                                   {"/receipt", Kind::receipt},
                                   {"/info", Kind::support, Tier::info},
                                   {"/installer", Kind::installer},
                                   {"/iCloud", Kind::iCloud},
                                   {"/documents", Kind::documents},
                                   {"/maker", Kind::makerFolder},
                                   {"/Applications/Editor.app/Contents/Library/Caches", Kind::caches, Tier::likely},
                               });
    auto shown = summary(made);
    EXPECT_EQ(summaryPaths(shown.maybe()), std::vector<std::string>{"/likely"});
    // The order is the plan's own, not alphabetical: "/kept" comes before "/clash".
    EXPECT_EQ(summaryPaths(shown.stays()), (std::vector<std::string>{"/kept", "/clash", "/receipt"}));
    ASSERT_EQ(shown.kinds().size(), 1u);
    EXPECT_EQ(summaryPaths(shown.kinds()[0].items), std::vector<std::string>{"/Applications/Editor.app"});

    // A ticked receipt moves from what stays to the installer line.
    made.setTick(ItemPath("/receipt"), true);
    shown = summary(made);
    EXPECT_EQ(summaryPaths(shown.stays()), (std::vector<std::string>{"/kept", "/clash"}));
    ASSERT_EQ(shown.kinds().size(), 2u);
    EXPECT_EQ(shown.kinds()[1].kind, RemovalKind::installer);
    EXPECT_EQ(summaryPaths(shown.kinds()[1].items), std::vector<std::string>{"/receipt"});
}

TEST(RemovalSummary, ItemsInsideTheBundleAreInNoList)
{
    // What lies inside the bundle goes or stays with it, so a line of its own would list it twice.
    // The test for "inside" must compare whole path parts: "Editor.appendix" starts with the
    // letters of "Editor.app" but is a separate folder and gets its line.
    const auto shown = summary(
        plan({editor}, {
                           editorBundle,
                           {"/Applications/Editor.app/Contents/Library/LoginItems/Helper.app", Kind::loginItem},
                           {"/Applications/Editor.app/Contents/Kept", Kind::support, Tier::kept},
                           {"/Applications/Editor.app/Contents/Clash", Kind::support, Tier::certain, false, "Other"},
                           {"/Applications/Editor.appendix/x", Kind::support},
                       }));
    // Set by the login item inside the bundle. The same kind outside the bundle, below, doesn't
    // set it.
    EXPECT_TRUE(shown.keepsLoginRow());
    EXPECT_TRUE(shown.maybe().empty());
    EXPECT_TRUE(shown.stays().empty());
    ASSERT_EQ(shown.kinds().size(), 2u);
    EXPECT_EQ(summaryPaths(shown.kinds()[0].items), std::vector<std::string>{"/Applications/Editor.app"});
    EXPECT_EQ(summaryPaths(shown.kinds()[1].items), std::vector<std::string>{"/Applications/Editor.appendix/x"});
    EXPECT_FALSE(
        summary(plan({editor}, {editorBundle, {"/Library/LaunchAgents/x.plist", Kind::loginItem}})).keepsLoginRow());
}

TEST(RemovalSummary, WarnsInOrderAndOnce)
{
    // Three apps in three roles: the editor brings a system extension, the viewer is open, and the
    // old one is both open and refused.
    AppIdentity withExtension = editor;
    withExtension.systemExtensions = {"com.example.editor.filter"};
    const AppIdentity refusedApp = removedApp("/Applications/Old.app", "com.example.old");
    Plan made = plan(
        {withExtension, viewer, refusedApp},
        {
            editorBundle,
            viewerBundle,
            {"/Applications/Editor.app/Contents/Library/LaunchServices/tool", Kind::helperTool, Tier::certain, true},
            {"/Library/LaunchDaemons/x.plist", Kind::launchDaemon, Tier::certain, true},
            {"/Library/Extensions/X.kext", Kind::kernelExtension},
            {"/Library/LaunchAgents/y.plist", Kind::launchAgent},
            {"/Library/Unticked", Kind::support, Tier::certain, true},
        });
    made.setTick(ItemPath("/Library/Unticked"), false);
    // "com.example.other" is open too but not part of the plan, so no note may name it.
    const auto shown =
        summary(made, {"com.example.viewer", "com.example.old", "com.example.other"}, {"com.example.old"});
    // The open note names apps in plan order, the refused one included. The password count is 2:
    // the daemon and the tool inside the bundle need root and are ticked, while
    // "/Library/Unticked" needs it but isn't. The order of the notes is part of what is compared.
    EXPECT_EQ(shown.notes(), (std::vector{Note::open({"Viewer.app", "Old.app"}), Note::password(2),
                                          Note::systemPart("Editor Pro"), Note::restart()}));
    // The two numbers count different things. The first is the open apps of the plan, Viewer.app
    // and the refused Old.app; the second is the apps that aren't refused, the editor and the
    // viewer.
    EXPECT_EQ(shown.button(), Button::quitAndUninstallMany(2, 2));

    // Each note only when it applies: a launch agent that needs no password keeps nothing running.
    made.setTicks({ItemPath("/Library/Extensions/X.kext"), ItemPath("/Library/LaunchDaemons/x.plist"),
                   ItemPath("/Applications/Editor.app/Contents/Library/LaunchServices/tool"),
                   ItemPath("/Applications/Editor.app")},
                  false);
    EXPECT_TRUE(summary(made).notes().empty());
    // Counts the apps of the plan, not ticked bundles: the editor's bundle is unticked and the old
    // app never had one here, yet the number is 3.
    EXPECT_EQ(summary(made).button(), Button::uninstallMany(3));
}

TEST(RemovalSummary, TheButtonFollowsThePurposeTheAppsAndTheirVerdicts)
{
    const std::unordered_set<std::string> none;
    const std::unordered_set<std::string> editorOpen{"com.example.editor"};
    const std::unordered_set<std::string> viewerOpen{"com.example.viewer"};
    const std::unordered_set<std::string> editorRefused{"com.example.editor"};
    const std::unordered_set<std::string> bothRefused{"com.example.editor", "com.example.viewer"};
    const Plan single = plan({editor}, {editorBundle, {"/c"}});
    const Plan both = plan({editor, viewer}, {editorBundle, viewerBundle, {"/c"}});
    // An app already in the Trash: its plan has no bundle.
    const Plan trashed = plan({editor, viewer}, {{"/c"}, {"/d"}, {"/e", Kind::support, Tier::likely}});
    // One row of the table. The members are references, so whatever a row names must live as long
    // as the table.
    struct Case {
        const Plan& plan;
        const std::unordered_set<std::string>& open;
        const std::unordered_set<std::string>& refused;
        Button button;
    };
    // Some rows build their plan in place. Brace initialization binds that temporary to the
    // reference member and extends its life to that of the array. Making the rows through a
    // function or a container would leave the references dangling. In the rows with one app
    // refused, the button names the remaining app, but an open refused app still gives the
    // quitting form. For the trashed apps, verdicts and open state no longer count, only the two
    // ticked items; the likely one starts unticked. A reset ignores the refusal.
    const Case cases[] = {
        {single, none, none, Button::uninstall("Editor Pro")},
        {single, editorOpen, none, Button::quitAndUninstall("Editor Pro")},
        {single, none, editorRefused, Button::refused()},
        {both, none, none, Button::uninstallMany(2)},
        {both, editorOpen, none, Button::quitAndUninstallMany(1, 2)},
        {both, viewerOpen, editorRefused, Button::quitAndUninstall("Viewer.app")},
        {both, editorOpen, editorRefused, Button::quitAndUninstall("Viewer.app")},
        {both, none, bothRefused, Button::refused()},
        {trashed, editorOpen, bothRefused, Button::removeLeftovers(2)},
        {plan({editor}, {editorBundle}, Purpose::reset), none, editorRefused, Button::reset("Editor Pro")},
        {plan({}, {{"/a"}, {"/b"}, {"/c", Kind::caches, Tier::likely}}, Purpose::leftovers), none, none,
         Button::removeLeftovers(2)},
        {plan({editor}, {editorBundle}, Purpose::items), none, none, Button::uninstall("Editor Pro")},
    };
    // The row's index comes from its address, and the index of the button's variant tells which
    // case came out when the values differ.
    for (const auto& c : cases)
        EXPECT_EQ(RemovalSummary(c.plan, c.open, c.refused).button(), c.button)
            << "case " << (&c - cases) << " gives case index "
            << RemovalSummary(c.plan, c.open, c.refused).button().value.index();
}

TEST(RemovalSummary, ActsOnlyOnSomethingTickedThatIsAllowed)
{
    Plan made = plan({editor, viewer}, {editorBundle, viewerBundle, {"/c"}});
    const std::unordered_set<std::string> bothRefused{"com.example.editor", "com.example.viewer"};
    // The bundles and "/c" are ticked here, so the refusal of both apps is what stops the action.
    EXPECT_FALSE(summary(made, {}, bothRefused).canAct());
    EXPECT_TRUE(summary(made).canAct());
    made.tickAll(false);
    EXPECT_FALSE(summary(made).canAct());
    EXPECT_FALSE(summary(made, {}, bothRefused).canAct());
    // One ticked file is enough for the apps that are allowed, even with both bundles unticked.
    // With both apps refused it still isn't.
    made.setTick(ItemPath("/c"), true);
    EXPECT_FALSE(summary(made, {}, bothRefused).canAct());
    EXPECT_TRUE(summary(made).canAct());
}

TEST(RemovalSummary, CountsTheTickedFilesBesideTheApps)
{
    Plan made = plan({editor, viewer}, {
                                           editorBundle,
                                           viewerBundle,
                                           {"/Applications/Editor.app/Contents/Helper", Kind::helperTool},
                                           {"/Applications/Editor.appendix"},
                                           {"/Library/Caches/a"},
                                           {"/Library/Caches/b"},
                                       });
    made.setTick(ItemPath("/Library/Caches/b"), false);
    // Leaves "/Applications/Editor.appendix" and "/Library/Caches/a". The bundles and the helper
    // inside one aren't counted, nor is the unticked "b".
    EXPECT_EQ(summary(made).plan().tickedOutsideApps(), 2);
    EXPECT_EQ(Plan().tickedOutsideApps(), 0);
}

TEST(RemovalSummary, NotesAndButtonsHashAsTheyCompare)
{
    // Each pair differs in one respect: the order of the names, the number, or the case with the
    // same text "A" inside. Different values may share a hash in general, so these checks hold for
    // these values only; they would fail if the order or the case were left out of the hash.
    const std::pair<Note, Note> notes[] = {
        {Note::open({"A", "B"}), Note::open({"B", "A"})},
        {Note::password(1), Note::password(2)},
        {Note::systemPart("A"), Note::open({"A"})},
    };
    for (const auto& [a, b] : notes) {
        EXPECT_NE(a, b);
        EXPECT_EQ(std::hash<Note>{}(a), std::hash<Note>{}(Note(a)));
        EXPECT_NE(std::hash<Note>{}(a), std::hash<Note>{}(b));
    }
    EXPECT_NE(std::hash<Button>{}(Button::uninstall("A")), std::hash<Button>{}(Button::quitAndUninstall("A")));
    // The same two numbers swapped, which a hash that merely adds its parts would not tell apart.
    EXPECT_NE(std::hash<Button>{}(Button::quitAndUninstallMany(1, 2)),
              std::hash<Button>{}(Button::quitAndUninstallMany(2, 1)));
    EXPECT_EQ(Button::none(), Button::none());
    EXPECT_NE(Button::none(), Button::refused());
}

TEST(RemovalSummary, ASummaryMadeAgainAfterATickIsTheOneMadeAfresh)
{
    const std::unordered_set<std::string> open{"com.example.editor"};
    Plan made =
        plan({editor}, {
                           editorBundle,
                           {"/Library/LaunchDaemons/com.example.editor.plist", Kind::launchDaemon, Tier::certain, true},
                           {"/var/db/receipts/com.example.editor.plist", Kind::receipt, Tier::certain, true},
                           {"/var/db/receipts/com.example.shared.plist", Kind::receipt, Tier::certain, true, "Viewer"},
                           {"/Library/Receipts/editor.bom", Kind::receiptFile},
                           {"/Users/ann/Library/Caches/a"},
                           {"/Users/ann/Library/Caches/b"},
                           {"/Users/ann/Library/Editor", Kind::support, Tier::likely},
                           {"/Users/ann/Library/Kept", Kind::support, Tier::kept},
                       });
    // Receipts start unticked, so both are ticked by hand, the one with a clash included.
    // Otherwise the daemon's tick would have nothing to take along.
    made.setTick(ItemPath("/var/db/receipts/com.example.shared.plist"), true);
    made.setTick(ItemPath("/var/db/receipts/com.example.editor.plist"), true);
    const ItemPath daemon("/Library/LaunchDaemons/com.example.editor.plist");
    const ItemPath cache("/Users/ann/Library/Caches/b");
    const ItemPath likely("/Users/ann/Library/Editor");
    // Each step ticks or unticks one path of the same plan; the unticked daemon takes the receipts along.
    const std::pair<ItemPath, bool> steps[] = {{cache, false},  {likely, true},
                                               {daemon, false}, {daemon, true},
                                               {cache, true},   {ItemPath("/Applications/Editor.app"), false}};
    // Made before the first step, so it is always one tick behind the plan it is handed in with.
    RemovalSummary before(made, open, {});
    for (const auto& [path, on] : steps) {
        made.setTick(path, on);
        // Compares the shortcut with a summary made from nothing after each step. The result
        // becomes the next starting point, so an error carried over from one step shows in a later
        // one at the latest.
        const RemovalSummary again(made, open, {}, before);
        EXPECT_EQ(again, RemovalSummary(made, open, {})) << path.string() << " " << on;
        before = again;
    }
    // After the daemon went and came back the app's receipt stays, as does the shared one.
    EXPECT_EQ(summaryPaths(before.stays()),
              (std::vector<std::string>{"/var/db/receipts/com.example.editor.plist",
                                        "/var/db/receipts/com.example.shared.plist", "/Users/ann/Library/Kept"}));

    // A summary of another plan gathers its own items.
    const Plan other = plan({viewer}, {viewerBundle, {"/Users/ann/Library/Caches/v"}});
    // The earlier summary is of no use here: the result must equal one made without it, with none
    // of the editor's items left in it.
    EXPECT_EQ(RemovalSummary(other, {}, {}, before), summary(other));
}
