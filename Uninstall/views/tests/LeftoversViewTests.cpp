/*
 * Checks the logic behind the leftovers view: which pane shows, how a plan's items fall into named
 * groups, how ticks change and what the keys do. Small helpers build matches that go into a Plan;
 * LeftoverNames gives each item a name, and leftoverSections gathers items of one name into groups
 * that hold indexes into that plan. Names that depend on container metadata come from a file
 * system in memory with a counting layer on top. Changes to ticks go through an AppsScene, whose
 * leftoverPlan is read again after each step.
 */
#include "Uninstall/views/LeftoversView/LeftoversView.h"

#include "Uninstall/views/tests/AppsScene.h"
#include "UninstallCore/filesystem/ForwardingFileSystem.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/words/Words.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace uninstall;
using namespace uninstall::views;
using viewtests::AppsScene;

namespace {

// Rows shorten this folder to ~, and goneLibrary has to stay beneath it, since items there are
// expected to show as ~/Library.
const ItemPath goneHome("/Users/fixture");
const std::string goneLibrary = "/Users/fixture/Library";

// The defaults matter to the tests: a likely item starts unticked, and one that does not need root
// stays out of the password note. A test that wants a ticked start passes Tier::certain, and one
// that wants an item no tick reaches passes Tier::kept.
Match goneItem(const std::string& path, Reason reason, Tier tier = Tier::likely, Kind kind = Kind::caches,
               std::int64_t size = 1000, bool needsRoot = false)
{
    Match match;
    match.path = ItemPath(path);
    match.kind = kind;
    match.tier = tier;
    match.reason = std::move(reason);
    match.size = size;
    match.needsRoot = needsRoot;
    return match;
}

// The reason and the kind both mark the match as an installer, so it is expected in the separate
// installers section and not in a group under its own name.
Match installerItem(const std::string& name)
{
    return goneItem("/Users/fixture/Downloads/" + name, Reason::installerFile(), Tier::likely, Kind::installer);
}

// Leaves the ticks as the plan sets them at the start: certain items on, likely and kept ones off.
// Several tests build on that state.
Plan gonePlan(std::vector<Match> items) { return Plan(Purpose::leftovers, {}, std::move(items)); }

/// A file system that counts what it is asked: every read of a node, a folder or a file.
class AskCountingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;
    // The overrides are const, so the counter has to be mutable; being atomic, it loses no count
    // if calls come from several threads.
    mutable std::atomic<int> asked = 0;

    // Counts before it forwards, so a question that finds nothing counts too. A kind of read
    // without such an override would pass unseen, and the test that a tick reads nothing would
    // prove less.
    std::optional<Node> node(const ItemPath& path) const override
    {
        ++asked;
        return ForwardingFileSystem::node(path);
    }
    std::vector<Node> children(const ItemPath& path) const override
    {
        ++asked;
        return ForwardingFileSystem::children(path);
    }
    std::optional<platform::Bytes> read(const ItemPath& path, std::int64_t limit) const override
    {
        ++asked;
        return ForwardingFileSystem::read(path, limit);
    }
};

/// The rule of a search on a Mac in memory: Foo was removed by an earlier uninstall, Bar's container
/// names its app, and Baz's container has metadata that does not read.
struct GoneRule {
    // Files are added straight to memory, so the setup is not counted, while the rule asks through
    // fs. The order of these members matters: fs is built from memory, and members are initialised
    // in the order they are declared.
    std::shared_ptr<MemoryFileSystem> memory = std::make_shared<MemoryFileSystem>(platform::Date{viewtests::sceneNow});
    std::shared_ptr<AskCountingFileSystem> fs = std::make_shared<AskCountingFileSystem>(memory);
    // Optional so that it can be built at the end of the constructor, once the containers exist.
    // Tests pass a pointer to the value inside, which is good only as long as this GoneRule lives.
    std::optional<SureLeftovers> rule;

    GoneRule()
    {
        memory->addFolder(goneLibrary + "/Containers/com.example.bar");
        memory->addPlist(goneLibrary + "/Containers/com.example.bar/.com.apple.containermanagerd.metadata.plist",
                         {{"MCMMetadataIdentifier", std::string("com.example.bar")}});
        memory->addFolder(goneLibrary + "/Containers/com.example.baz");
        memory->addFile(goneLibrary + "/Containers/com.example.baz/.com.apple.containermanagerd.metadata.plist",
                        "not a property list");
        // The single RemovedApp record is what turns items of com.example.foo into the group Foo.
        // There is no record for com.example.bar, so its group keeps the identifier as its name.
        rule.emplace(fs, Roots::under(ItemPath("/")), InstalledApps(), platform::Date{viewtests::sceneNow},
                     std::vector<RemovedApp>{{.id = "com.example.foo", .name = "Foo"}}, std::vector<Receipt>{}, nullptr,
                     501);
    }
};

// Leaves out the installers, which are checked on their own, and keeps the order of the groups, so
// that a comparison checks the sorting as well as the names.
std::vector<std::string> groupNames(const LeftoverSections& sections)
{
    std::vector<std::string> names;
    for (const LeftoverGroup& group : sections.gone)
        names.push_back(group.name);
    return names;
}

} // namespace

TEST(LeftoversPane, DecidesResultThenSearchThenListThenNothing)
{
    AppsScene scene({});
    const Plan withItems = gonePlan({goneItem(goneLibrary + "/Caches/com.example.foo", Reason::leftover("x"))});
    const Outcome here{
        .run = {}, .putBack = std::nullopt, .area = Area::leftovers, .stayed = std::nullopt, .retry = {}};
    Outcome elsewhere = here;
    elsewhere.area = Area::apps;
    struct Case {
        std::optional<Outcome> result;
        std::optional<std::vector<Match>> leftovers;
        std::optional<Plan> plan;
        LeftoversPane pane;
    };
    // A result for this area wins even while the search has no answer, as the last case shows; one
    // for the apps area is passed over. Leftovers without a value mean the search is still open,
    // so a plan with items does not show yet. An empty vector means that nothing was found, and
    // then a missing plan and an empty one give the same pane.
    const Case cases[] = {
        {std::nullopt, std::nullopt, withItems, LeftoversPane::searching},
        {std::nullopt, std::vector<Match>{}, std::nullopt, LeftoversPane::nothing},
        {std::nullopt, std::vector<Match>{}, gonePlan({}), LeftoversPane::nothing},
        {std::nullopt, withItems.items(), withItems, LeftoversPane::list},
        {elsewhere, withItems.items(), withItems, LeftoversPane::list},
        {here, std::nullopt, withItems, LeftoversPane::result},
    };
    // One scene serves all cases, so each sets all three values; otherwise a result left by one
    // case would decide the next.
    for (const Case& test : cases) {
        scene->result.set(test.result);
        scene->leftovers.set(test.leftovers);
        scene->leftoverPlan.set(test.plan);
        EXPECT_EQ(leftoversPane(*scene), test.pane) << static_cast<int>(test.pane);
    }
}

TEST(LeftoversGroups, FileItemsUnderTheRemovedAppsNameSortedAsTheFinderDoesWithInstallersApart)
{
    GoneRule gone;
    // The indexes expected below are places in this list: 0 and 5 for Foo, 3 and 7 for the
    // installers. Neither pair stands side by side, so a grouping that joined only neighbours
    // would fail.
    const std::vector<Match> items{
        goneItem(goneLibrary + "/Caches/com.example.foo", Reason::leftover("com.example.foo")),
        goneItem(goneLibrary + "/Containers/com.example.bar", Reason::namedLike("com.example.bar")),
        goneItem(goneLibrary + "/Caches/App 10", Reason::leftover("App 10")),
        installerItem("Foo.dmg"),
        goneItem(goneLibrary + "/Containers/com.example.baz", Reason::namedLike("com.example.baz")),
        goneItem(goneLibrary + "/Preferences/com.example.foo.plist", Reason::leftover("com.example.foo")),
        goneItem(goneLibrary + "/Caches/App 2", Reason::leftover("App 2")),
        installerItem("Bar.pkg"),
    };
    const Plan plan = gonePlan(items);
    LeftoverNames names;
    // Names belong to items by place, so the list that is named and the plan must hold the same
    // matches in the same order. In the sorted groups App 2 comes before App 10 because the digits
    // compare as a number; character by character, App 10 would come first.
    const LeftoverSections sections = leftoverSections(plan, names.names(items, &*gone.rule));
    // Bar's container names its app by its identifier; Baz's metadata does not read, so its file name stays.
    EXPECT_EQ(groupNames(sections),
              (std::vector<std::string>{"App 2", "App 10", "com.example.bar", "com.example.baz", "Foo"}));
    EXPECT_EQ(sections.gone.back().items, (std::vector<std::size_t>{0, 5})) << "Foo's items in plan order";
    ASSERT_TRUE(sections.installers);
    EXPECT_EQ(sections.installers->name, "Installer files");
    EXPECT_EQ(sections.installers->items, (std::vector<std::size_t>{3, 7}));
    EXPECT_TRUE(plan.ticked().empty()) << "nothing likely is ticked for you";

    // Each section can be missing without the other. Installers alone leave the list of groups
    // empty and need no rule, so null is passed for it; a cache item alone leaves the installers
    // unset.
    const Plan installersOnly = gonePlan({installerItem("Foo.dmg")});
    const LeftoverSections alone =
        leftoverSections(installersOnly, LeftoverNames().names(installersOnly.items(), nullptr));
    EXPECT_TRUE(alone.gone.empty());
    EXPECT_TRUE(alone.installers);
    const Plan noInstallers = gonePlan({items[0]});
    EXPECT_FALSE(leftoverSections(noInstallers, LeftoverNaming({"Foo"})).installers);
}

TEST(LeftoversGroups, ItemsBeyondTheNamesGoUnderTheirFileNamesWithTheNamedOnesOfThatName)
{
    const Plan plan = gonePlan({
        goneItem(goneLibrary + "/Caches/one/Foo", Reason::leftover("x")),
        goneItem(goneLibrary + "/Caches/two/foo", Reason::leftover("x")),
        goneItem(goneLibrary + "/Caches/three/Bar", Reason::leftover("x")),
        goneItem(goneLibrary + "/Caches/four/Foo", Reason::leftover("x")),
        goneItem(goneLibrary + "/Caches/five/Baz", Reason::leftover("x")),
    });
    // Two names for five items: the third item on go under their file names.
    const LeftoverSections sections = leftoverSections(plan, LeftoverNaming({"Baz", "Foo"}));
    // Items 0 and 1 take the given names Baz and Foo, whatever their files are called. Items 2, 3
    // and 4 fall back to Bar, Foo and Baz from their paths. Sorted, that makes Bar {2}, Baz {0, 4}
    // and Foo {1, 3}.
    EXPECT_EQ(groupNames(sections), (std::vector<std::string>{"Bar", "Baz", "Foo"}));
    EXPECT_EQ(sections.gone[1].items, (std::vector<std::size_t>{0, 4})) << "a named group takes a file of its name";
    EXPECT_EQ(sections.gone[2].items, (std::vector<std::size_t>{1, 3}));
    // Names that differ only in case are groups apart, ordered by the case.
    EXPECT_EQ(groupNames(leftoverSections(plan, LeftoverNaming({"foo", "Foo", "FOO", "foo", "Foo"}))),
              (std::vector<std::string>{"foo", "Foo", "FOO"}));
}

TEST(LeftoversGroups, AGroupsHeaderTickIsThePlansTickStateOfItsPaths)
{
    // One item of each tier: the certain one starts ticked, the likely one starts unticked, and
    // the kept one cannot be ticked.
    const std::vector<Match> items{
        goneItem(goneLibrary + "/Caches/a", Reason::leftover("A"), Tier::certain),
        goneItem(goneLibrary + "/Caches/b", Reason::leftover("A"), Tier::likely),
        goneItem(goneLibrary + "/Caches/c", Reason::leftover("A"), Tier::kept),
    };
    struct Case {
        std::vector<std::size_t> group;
        std::vector<std::size_t> ticked;
    };
    const Case cases[] = {
        {{0, 1, 2}, {}}, {{0, 1, 2}, {0}}, {{0, 1, 2}, {0, 1}}, {{2}, {}}, {{1, 2}, {1}}, {{0, 2}, {}},
    };
    // Each case gets a fresh plan, since ticks would carry over from the case before. The listed
    // ticks come on top of the plan's own, so item 0 is on even where none are listed.
    for (const Case& test : cases) {
        Plan plan = gonePlan(items);
        for (const std::size_t at : test.ticked)
            plan.setTick(items[at].path, true);
        const LeftoverGroup group{.name = "A", .items = test.group};
        // The expected state is asked of the plan and not written out: the header must agree with
        // it for groups with kept items too, and not work out a state of its own.
        EXPECT_EQ(groupHeader(plan, group).tick, plan.tickState(groupPaths(plan, group)))
            << test.group.size() << " items, " << test.ticked.size() << " ticked";
    }
}

TEST(LeftoversGroups, NamesAreReadOnceForEachNewListAndATickReadsNothing)
{
    GoneRule gone;
    std::vector<Match> items{
        goneItem(goneLibrary + "/Containers/com.example.bar", Reason::namedLike("com.example.bar")),
        goneItem(goneLibrary + "/Caches/com.example.bar", Reason::leftover("com.example.bar")),
    };
    Plan plan = gonePlan(items);
    LeftoverNames names;
    EXPECT_EQ(names.names(plan.items(), &*gone.rule).perItem(),
              (std::vector<std::string>{"com.example.bar", "com.example.bar"}));
    // Building the rule and the first naming both lie before this point, so a later rise in the
    // count can only come from naming again.
    const int firstReads = gone.fs->asked;
    EXPECT_GT(firstReads, 0);
    // Ticking changes the plan but not its list of items, and the names depend on the list. The
    // second call has to go to the same LeftoverNames, as a new one would have nothing kept from
    // the first.
    plan.tickAll(true);
    (void)names.names(plan.items(), &*gone.rule);
    EXPECT_EQ(gone.fs->asked, firstReads) << "a tick reads nothing";

    // Names kept from the shorter list would leave this item without one, and it would then go
    // under its file name, com.example.foo, instead of Foo.
    items.push_back(goneItem(goneLibrary + "/Caches/com.example.foo", Reason::leftover("com.example.foo")));
    EXPECT_EQ(names.names(items, &*gone.rule).perItem().back(), "Foo") << "a new list is named anew";
}

TEST(LeftoversGroups, AGroupsBoxTicksWhatItCanThenUnticksAndAKeptGroupStaysOff)
{
    AppsScene scene({});
    const std::vector<Match> items{
        goneItem(goneLibrary + "/Caches/a", Reason::leftover("A"), Tier::certain),
        goneItem(goneLibrary + "/Caches/b", Reason::leftover("A"), Tier::likely),
        goneItem(goneLibrary + "/Caches/c", Reason::leftover("A"), Tier::kept),
        goneItem(goneLibrary + "/Caches/d", Reason::leftover("K"), Tier::kept),
    };
    scene->leftoverPlan.set(gonePlan(items));
    const LeftoverSections sections = leftoverSections(*scene->leftoverPlan(), LeftoverNaming({"A", "A", "A", "K"}));
    // The paths are taken once and serve all toggles of this group, because ticking does not
    // change them. The group starts out mixed: only item a, being certain, is ticked.
    const auto groupA = groupPaths(*scene->leftoverPlan(), sections.gone[0]);
    EXPECT_EQ(groupHeader(*scene->leftoverPlan(), sections.gone[0]).tick, tessary::TickState::mixed);

    // From mixed, the box turns on what it can; from on, it turns that off again. The kept item
    // does not count towards the state, or the group could never read as on.
    toggleLeftoverGroup(*scene, groupA);
    EXPECT_EQ(scene->leftoverPlan()->tickState(groupA), tessary::TickState::on);
    EXPECT_FALSE(scene->leftoverPlan()->isTicked(items[2].path)) << "a kept item stays as it is";
    toggleLeftoverGroup(*scene, groupA);
    EXPECT_EQ(scene->leftoverPlan()->tickState(groupA), tessary::TickState::off);

    // This group holds nothing but a kept item, so there is nothing to turn on and its box remains
    // off after a click.
    const auto groupK = groupPaths(*scene->leftoverPlan(), sections.gone[1]);
    toggleLeftoverGroup(*scene, groupK);
    EXPECT_EQ(groupHeader(*scene->leftoverPlan(), sections.gone[1]).tick, tessary::TickState::off);

    // While a move runs nothing changes the plan.
    scene->working.set(true);
    // All of group A was unticked just before, so an empty set of ticks afterwards shows that none
    // of the three calls got through. They look at working themselves; the caller does not have
    // to.
    toggleLeftoverGroup(*scene, groupA);
    tickAllLeftovers(*scene, true);
    tickLeftover(*scene, items[1].path, true);
    EXPECT_TRUE(scene->leftoverPlan()->ticked().empty());
    scene->working.set(false);
    tickAllLeftovers(*scene, true);
    // Two of the four items are kept and do not enter the total, so ticking all gives 2 of 2. The
    // second argument says whether a move runs: it turns enabled off and leaves the counts as they
    // are.
    EXPECT_EQ(leftoverCounts(*scene->leftoverPlan(), false),
              (LeftoverCounts{.ticked = 2, .total = 2, .enabled = true}));
    tickLeftover(*scene, items[0].path, false);
    EXPECT_EQ(leftoverCounts(*scene->leftoverPlan(), true),
              (LeftoverCounts{.ticked = 1, .total = 2, .enabled = false}));

    // Without a plan there is nothing to change.
    scene->leftoverPlan.set(std::nullopt);
    tickAllLeftovers(*scene, true);
    EXPECT_FALSE(scene->leftoverPlan());
}

TEST(LeftoversGroups, HeaderRowAndPasswordNoteSayWhatIsThere)
{
    const std::vector<Match> items{
        goneItem(goneHome.string() + "/.foo", Reason::leftover("com.example.foo"), Tier::certain, Kind::support, 1500),
        goneItem("/Library/Caches/com.example.foo", Reason::leftover("com.example.foo"), Tier::likely, Kind::caches,
                 2500, true),
        goneItem("/Library/Logs/com.example.foo", Reason::leftover("com.example.foo"), Tier::likely, Kind::logs, 0,
                 true),
    };
    Plan plan = gonePlan(items);
    const LeftoverGroup group{.name = "Foo", .items = {0, 1, 2}};
    // Sizes are added before they are rounded: 1500 + 2500 + 0 is 4000 bytes, shown as 4 KB, while
    // the first item alone shows as 2 KB. Only that item, the certain one, is ticked, hence the
    // mixed state.
    EXPECT_EQ(groupHeader(plan, group), (GroupHeader{.count = "3 files",
                                                     .size = "4 KB",
                                                     .tick = tessary::TickState::mixed,
                                                     .label = "\u2068Foo\u2069, 3 files"}));
    EXPECT_EQ(groupHeader(plan, {.name = "Foo", .items = {0}}).count, "1 file");

    // The names of others in a line of ours are set apart, so that their direction stays theirs.
    const auto set = [](const std::string& name) { return "\u2068" + name + "\u2069"; };
    const std::string reason = Words::reason(items[0].reason, set("Foo"));
    // The help gives the item's folder, not its full path, and then the reason. The file .foo lies
    // directly in the home folder, so its folder is just ~; a folder outside the home, such as
    // /Library/Caches, is written out.
    const LeftoverRow inHome = leftoverRow(plan, items[0], "Foo", goneHome);
    EXPECT_EQ(inHome, (LeftoverRow{.fileName = ".foo",
                                   .size = "2 KB",
                                   .ticked = true,
                                   .needsRoot = false,
                                   .help = set("~") + " \u00B7 " + reason}));
    EXPECT_EQ(leftoverRow(plan, items[1], "Foo", goneHome).help, set("/Library/Caches") + " \u00B7 " + reason);
    EXPECT_EQ(leftoverRow(plan, goneItem(goneLibrary + "/Caches/x", Reason::leftover("x")), "x", goneHome).help,
              set("~/Library/Caches") + " \u00B7 " + Words::reason(Reason::leftover("x"), set("x")));
    // The first name holds U+202E, which forces right-to-left order on what follows it, and the
    // second is in Arabic letters. U+2068 and U+2069 around a name keep that effect from reaching
    // the count or the reason after it.
    for (const std::string name : {"evil\u202Eog", "\u0645\u062D\u0631\u0631"}) {
        EXPECT_EQ(groupHeader(plan, {.name = name, .items = {0}}).label, set(name) + ", 1 file");
        const Match inFolder = goneItem(goneLibrary + "/Caches/" + name + "/x", Reason::leftover("x"));
        EXPECT_EQ(leftoverRow(plan, inFolder, name, goneHome).help,
                  set("~/Library/Caches/" + name) + " \u00B7 " + Words::reason(inFolder.reason, set(name)));
    }

    // A row made from the item's place in the plan reads the same, its tick too, ticked or not.
    for (std::size_t at = 0; at < plan.items().size(); ++at)
        EXPECT_EQ(leftoverRow(plan, at, "Foo", goneHome), leftoverRow(plan, plan.items()[at], "Foo", goneHome)) << at;

    // Only ticked items count: two items need root from the start, yet there is no note until one
    // of them is ticked. The second tick moves the sentence to the plural.
    EXPECT_EQ(passwordNote(plan), std::nullopt);
    plan.setTick(items[1].path, true);
    EXPECT_EQ(passwordNote(plan), "macOS asks for your password once. 1 file is in a system folder.");
    plan.setTick(items[2].path, true);
    EXPECT_EQ(passwordNote(plan), "macOS asks for your password once. 2 files are in system folders.");
}

TEST(LeftoversKeys, CommandAIsTakenAndTicksUnlessAMoveRunsAndAPlainAGoesOn)
{
    struct Case {
        bool command, shift, working, hasPlan;
        LeftoverKey answer;
    };
    // The answer taken means that the key goes no further although nothing changes, as while a
    // move runs or when there is no plan. Shift chooses between ticking and unticking, but only
    // together with Command.
    const Case cases[] = {
        {false, false, false, true, LeftoverKey::passOn}, {false, true, false, true, LeftoverKey::passOn},
        {true, false, false, true, LeftoverKey::tickAll}, {true, true, false, true, LeftoverKey::untickAll},
        {true, false, true, true, LeftoverKey::taken},    {true, true, true, true, LeftoverKey::taken},
        {true, false, false, false, LeftoverKey::taken},
    };
    for (const Case& test : cases)
        EXPECT_EQ(leftoverKey(test.command, test.shift, test.working, test.hasPlan), test.answer)
            << test.command << test.shift << test.working << test.hasPlan;
}

TEST(LeftoversKeys, ArrowsGoOverTheLinesThatActKeepingToTheChevronsAndStopAtTheEnds)
{
    using enum LeftoverLineKind;
    using enum LeftoverMove;
    // A note, the removed apps' heading, an open group of two items, a closed group, the installers'
    // heading and their group.
    const std::vector<LeftoverLineKind> lines = {note, heading, group, item, item, group, heading, group};
    struct Case {
        LeftoverSpot from;
        LeftoverMove move;
        std::int64_t page;
        LeftoverSpot to;
    };
    const Case cases[] = {
        {{2, false}, down, 1, {3, false}},
        {{4, false}, down, 1, {5, false}},
        {{5, false}, down, 1, {7, false}}, // past the installers' heading
        {{7, false}, down, 1, {7, false}}, // the last line stays
        {{2, false}, up, 1, {2, false}},   // the first line that acts stays: notes and headings are read only
        {{7, true}, up, 1, {5, true}},
        {{2, false}, right, 1, {2, true}},
        {{2, true}, right, 1, {2, true}},
        {{3, false}, right, 1, {3, false}}, // an item has no chevron
        {{2, true}, left, 1, {2, false}},
        {{2, true}, down, 1, {3, true}}, // kept over the items, from chevron to chevron
        {{4, true}, down, 1, {5, true}},
        {{5, false}, first, 1, {2, false}},
        {{2, true}, last, 1, {7, true}},
        {{2, false}, pageDown, 3, {5, false}},
        {{2, false}, pageDown, 4, {7, false}}, // a heading where the page ends: the line that acts below it
        {{3, false}, pageDown, 40, {7, false}},
        {{7, false}, pageUp, 3, {4, false}},
        {{7, false}, pageUp, 6, {2, false}}, // above the first line that acts: the first
        {{0, false}, down, 1, {3, false}},   // from a line that does not act: from the first that does
        {{-1, false}, down, 1, {3, false}},
        {{40, false}, up, 1, {5, false}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(moveInLeftovers(lines, test.from, test.move, test.page), test.to)
            << test.from.line << " " << test.from.chevron << " " << static_cast<int>(test.move);
    }
    // Without a line that acts the answer is line -1, also for an empty list, so a caller must
    // check for it before using the line as an index.
    EXPECT_EQ(moveInLeftovers({note, heading}, {0, false}, down, 1).line, -1);
    EXPECT_EQ(moveInLeftovers({}, {}, last, 1).line, -1);
}

TEST(LeftoversKeys, AfterTheLinesChangeTheKeysStandOnALineThatActsAndOnAChevronOnlyOnAGroup)
{
    using enum LeftoverLineKind;
    const std::vector<LeftoverLineKind> lines = {note, heading, group, item, heading, group};
    // The chevron flag is kept even on an item, where it has no effect, so that it holds again at
    // the next group. Whether the keys really stand on a chevron is for onChevron to say, which
    // also looks at the kind of line.
    EXPECT_EQ(settleSpot(lines, {3, true}), (LeftoverSpot{3, true}));
    // A heading gives way to the line that acts below it, here 4 to 5. A place past the end, such
    // as 9, falls back to the last line that acts.
    EXPECT_EQ(settleSpot(lines, {4, false}), (LeftoverSpot{5, false}));
    EXPECT_EQ(settleSpot(lines, {9, false}), (LeftoverSpot{5, false}));
    EXPECT_EQ(settleSpot(lines, {0, false}), (LeftoverSpot{2, false}));
    EXPECT_EQ(settleSpot({note}, {0, false}).line, -1);
    EXPECT_TRUE(onChevron(lines, {2, true}));
    EXPECT_FALSE(onChevron(lines, {3, true}));
    EXPECT_FALSE(onChevron(lines, {2, false}));
    // Line -1 is a permitted input and answers false, so the spot settled in a list where nothing
    // acts can be passed on unchecked.
    EXPECT_FALSE(onChevron(lines, {-1, true}));
}
