/*
 * Checks the main menu that UninstallCommands builds: its items and keys, when they can be chosen,
 * and what choosing them does to the model. A menu is built from CommandFacts, a value either read
 * from the model or written by hand, and it decides which items are enabled or checked. The
 * actions work on the live model. Tests that act several times therefore mostly ask the scene for
 * a new menu at each step, so that its facts match the area and list of that moment.
 */
#include "Uninstall/views/Commands/UninstallCommands.h"

#include "AppsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace uninstall;
using namespace uninstall::views;
using tessary::ui::Menu;
using tessary::ui::MenuItem;

namespace {

// The result points into the menu passed in, so the caller has to keep that menu alive. A missing
// title throws, which fails the test with the name in the message.
const Menu& commandMenuNamed(const tessary::ui::MainMenu& menu, const std::string& title)
{
    const auto found = std::ranges::find_if(menu.menus, [&](const Menu& each) { return each.title == title; });
    if (found == menu.menus.end())
        throw std::runtime_error("no menu " + title);
    return *found;
}

// One text per line of the menu: "-" for a divider, otherwise the title, followed by a space and
// the key if it has one, as in "Close Ctrl+W". One comparison thus covers titles, keys, order and
// dividers.
std::vector<std::string> commandTitles(const Menu& menu)
{
    std::vector<std::string> titles;
    for (const MenuItem& line : menu.items())
        titles.push_back(line.isSeparator() ? "-" : line.title + (line.key ? " " + line.key->portableText() : ""));
    return titles;
}

// The item of that title in any menu.
MenuItem commandItem(const tessary::ui::MainMenu& menu, const std::string& title)
{
    // Gives a copy of the first match in menu order, so the item stays usable after a temporary
    // menu is gone. Only items are compared: "Uninstall" finds the command in File, not the menu
    // of that title.
    for (const Menu& each : menu.menus)
        for (const MenuItem& line : each.items())
            if (line.title == title)
                return line;
    throw std::runtime_error("no item " + title);
}

void chooseCommand(const tessary::ui::MainMenu& menu, const std::string& title)
{
    const MenuItem line = commandItem(menu, title);
    // A failed check leaves this helper only: the action does not run, and the calling test goes
    // on to its next line.
    ASSERT_TRUE(line.enabled) << title;
    // Throws for an item that holds something other than an action of its own.
    std::get<MenuItem::Action>(line.does)();
}

AppRow appleApp()
{
    AppRow safari = viewtests::sceneApp("Safari", "com.apple.Safari");
    // Marks the app as Apple's for the list, which keeps it hidden until Apple's apps are shown.
    safari.identity.source = AppSource::apple;
    return safari;
}

// An AppsScene with the commands on top and a count of how often Find asked for the search field.
// Foo and Bar are shown at the start, Safari is not.
struct CommandsScene : viewtests::AppsScene {
    int finds = 0;
    // The base class has made the model by the time this is built. The function holds the address
    // of this scene, so the scene has to stay where it is.
    UninstallCommands commands{model, [this] { ++finds; }};

    CommandsScene() : AppsScene({viewtests::sceneApp("Foo"), viewtests::sceneApp("Bar"), appleApp()}) {}
    // Reads the facts anew at each call, so the menu shows the model as it is now.
    tessary::ui::MainMenu menu() const
    {
        return commands.menu(
            "Uninstall", [] {}, CommandFacts::of(*model));
    }
};

} // namespace

TEST(UninstallCommands, MenusHoldTheCommandsInTheirPlaces)
{
    CommandsScene scene;
    const auto menu = scene.menu();
    std::vector<std::string> titles;
    for (const Menu& each : menu.shown())
        titles.push_back(each.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Uninstall", "File", "Edit", "List", "Go", "Window"}));

    EXPECT_EQ(commandTitles(commandMenuNamed(menu, "Uninstall")),
              (std::vector<std::string>{"Settings\u2026 Ctrl+,", "-", "Remove Uninstall\u2026", "-",
                                        "Quit Uninstall Ctrl+Q"}));
    EXPECT_EQ(commandTitles(commandMenuNamed(menu, "File")),
              (std::vector<std::string>{"Uninstall Ctrl+Backspace", "-", "Close Ctrl+W"}));
    // No Undo or Redo: Put Back Last Removal has their key.
    EXPECT_EQ(commandTitles(commandMenuNamed(menu, "Edit")),
              (std::vector<std::string>{"Put Back Last Removal Ctrl+Z", "-", "Cut Ctrl+X", "Copy Ctrl+C",
                                        "Paste Ctrl+V", "Select All Ctrl+A", "-", "Find Ctrl+F", "-", "Tick All Shown",
                                        "Untick All Ctrl+Shift+A"}));
    EXPECT_EQ(commandTitles(commandMenuNamed(menu, "List")),
              (std::vector<std::string>{"Sort by Name Ctrl+Alt+1", "Sort by Size Ctrl+Alt+2",
                                        "Sort by Last opened Ctrl+Alt+3", "Sort by Last updated Ctrl+Alt+4", "-",
                                        "All Apps", "Not Opened Lately", "-", "Show Apple's apps"}));
    // Without a known extension the digits follow the tiles shown, and Extensions has none.
    EXPECT_EQ(commandTitles(commandMenuNamed(menu, "Go")),
              (std::vector<std::string>{"Apps Ctrl+1", "Leftovers Ctrl+2", "Extensions", "Updates Ctrl+3", "Log Ctrl+4",
                                        "Removal Log Ctrl+Shift+L", "-", "Back Ctrl+["}));
}

TEST(UninstallCommands, GoDigitsFollowTheTilesShown)
{
    // The digit without a known extension, then with one. Extensions takes 3 when it is there,
    // which pushes Updates from 3 to 4 and Log from 4 to 5; without it the digits close up and
    // leave no gap.
    const std::tuple<Area, std::optional<int>, std::optional<int>> cases[] = {
        {Area::apps, 1, 1},    {Area::leftovers, 2, 2}, {Area::extensions, std::nullopt, 3},
        {Area::updates, 3, 4}, {Area::log, 4, 5},
    };
    for (const auto& [area, without, with] : cases) {
        EXPECT_EQ(goDigit(area, false), without) << rawValue(area);
        EXPECT_EQ(goDigit(area, true), with) << rawValue(area);
    }
}

TEST(UninstallCommands, EnabledStatesFollowTheFacts)
{
    CommandsScene scene;
    struct Case {
        CommandFacts facts;
        const char* title;
        bool enabled;
    };
    // Uninstall needs both the apps area and something to uninstall, so canUninstall alone does
    // not enable it elsewhere. Work under way turns off putting back, even when there is something
    // to put back, but not ticking.
    const Case cases[] = {
        {{.area = Area::apps, .canUninstall = true}, "Uninstall", true},
        {{.area = Area::apps, .canUninstall = false}, "Uninstall", false},
        {{.area = Area::leftovers, .canUninstall = true}, "Uninstall", false},
        {{.area = Area::extensions, .canUninstall = true}, "Uninstall", false},
        {{.area = Area::updates, .canUninstall = true}, "Uninstall", false},
        {{.area = Area::log, .canUninstall = true}, "Uninstall", false},
        {{.canPutBack = true}, "Put Back Last Removal", true},
        {{.canPutBack = false}, "Put Back Last Removal", false},
        {{.canPutBack = true, .working = true}, "Put Back Last Removal", false},
        {{.canGoBack = true}, "Back", true},
        {{.canGoBack = false}, "Back", false},
        {{.working = true}, "Tick All Shown", true},
    };
    for (const Case& each : cases) {
        // The facts come from the case and not from the scene's model, so combinations can be
        // tried without bringing the model into them.
        const auto menu = scene.commands.menu(
            "Uninstall", [] {}, each.facts);
        EXPECT_EQ(commandItem(menu, each.title).enabled, each.enabled)
            << each.title << " in " << rawValue(each.facts.area);
    }
    for (bool shown : {false, true})
        EXPECT_EQ(
            commandItem(scene.commands.menu("Uninstall", [] {}, {.showApple = shown}), "Show Apple's apps").checked,
            shown);
}

// While a sheet or a question stands over the window, no key of the menus acts on what lies under it:
// the commands on the content are off whatever else would allow them, and the application's and the
// window's own (Settings, Quit, the text commands, Close) still act.
TEST(UninstallCommands, UnderASheetOnlyTheApplicationsAndTheWindowsOwnCommandsAct)
{
    CommandsScene scene;
    using Set = std::function<void(UninstallModel&)>;
    // Each entry puts one thing over the window by setting the one field of the model that stands
    // for it.
    const std::pair<const char*, Set> sheets[] = {
        {"the confirmation",
         [](UninstallModel& model) {
             model.confirming.set(tessary::ui::CountedConfirm(3, "Reset Foo?", "", "Reset Foo", true, [] {}));
         }},
        {"the message alert", [](UninstallModel& model) { model.message.set("That's not an app."); }},
        {"the quit question", [](UninstallModel& model) { model.askingToQuit.set(true); }},
    };
    EXPECT_FALSE(CommandFacts::of(*scene.model).sheetShown);
    // The model does not know of this sheet here: the caller reports it through the second
    // argument, and that alone is enough.
    EXPECT_TRUE(CommandFacts::of(*scene.model, true).sheetShown) << "the Full Disk Access sheet";
    for (const auto& [sheet, set] : sheets) {
        // A new scene for each, so that one question left standing cannot make the next case pass.
        CommandsScene shown;
        set(*shown.model);
        EXPECT_TRUE(CommandFacts::of(*shown.model).sheetShown) << sheet;
    }

    // "Remove Uninstall" belongs here although it stands in the application's menu: it is switched
    // off with the commands on the content.
    const std::string content[] = {"Uninstall",
                                   "Put Back Last Removal",
                                   "Find",
                                   "Tick All Shown",
                                   "Untick All",
                                   "Sort by Name",
                                   "Sort by Size",
                                   "All Apps",
                                   "Not Opened Lately",
                                   "Show Apple's apps",
                                   "Apps",
                                   "Leftovers",
                                   "Updates",
                                   "Log",
                                   "Removal Log",
                                   "Back",
                                   "Remove Uninstall\u2026"};
    const std::string own[] = {"Settings\u2026", "Quit Uninstall", "Cut", "Copy", "Paste", "Select All", "Close"};
    // Whatever else could turn a command off is allowed here, so the sheet is the one difference
    // between the two rounds.
    const CommandFacts allowed{.area = Area::apps, .canUninstall = true, .canPutBack = true, .canGoBack = true};
    // The round without a sheet matters too: it shows that the content commands were on, so that
    // their being off in the other round is due to the sheet.
    for (const bool sheetShown : {false, true}) {
        CommandFacts facts = allowed;
        facts.sheetShown = sheetShown;
        const auto menu = scene.commands.menu(
            "Uninstall", [] {}, facts);
        for (const std::string& title : content)
            EXPECT_EQ(commandItem(menu, title).enabled, !sheetShown) << title << (sheetShown ? " under a sheet" : "");
        for (const std::string& title : own)
            EXPECT_TRUE(commandItem(menu, title).enabled) << title << (sheetShown ? " under a sheet" : "");
    }
}

// Whatever command acts, the window hears of it first, and lets go of what stood over its content.
TEST(UninstallCommands, EveryCommandTellsTheWindowBeforeItActs)
{
    CommandsScene scene;
    std::vector<std::string> heard;
    // The last function is called ahead of a command. It notes the area at that moment, which
    // tells whether the command has already acted.
    const UninstallCommands commands(scene.model, {}, [&] { heard.emplace_back(rawValue(scene.model->area())); });
    scene->setArea(Area::apps);
    const auto menu = commands.menu(
        "Uninstall", [] {}, CommandFacts::of(*scene.model));
    chooseCommand(menu, "Log");
    chooseCommand(menu, "Sort by Size");
    // Log is announced while the area is still apps. Sort by Size is announced in the log, and
    // then leads back to the apps.
    EXPECT_EQ(heard, (std::vector<std::string>{"apps", "log"})) << "told before the area changed";
    EXPECT_EQ(scene.model->area(), Area::apps);
}

TEST(UninstallCommands, ListItemsShowTheAppsAndChangeTheList)
{
    CommandsScene scene;
    // Starts away from the apps, so that the change of area is the command's doing.
    scene->setArea(Area::log);
    chooseCommand(scene.menu(), "Sort by Size");
    EXPECT_EQ(scene->area(), Area::apps);
    EXPECT_EQ(scene->list().sort(), AppList::Sort::size);

    // All Apps comes last, so the group checked after the loop is the one it set, in place of Not
    // Opened Lately.
    for (const char* title : {"Not Opened Lately", "All Apps"}) {
        scene->setArea(Area::updates);
        chooseCommand(scene.menu(), title);
        EXPECT_EQ(scene->area(), Area::apps) << title;
    }
    EXPECT_EQ(scene->list().group(), AppList::Group::all());

    // The Apple switch changes the list where it stands, and the mark follows it.
    scene->setArea(Area::log);
    // Counted first, because the switch should bring in exactly one more row, Safari.
    const auto before = scene->list().visibleRows().size();
    chooseCommand(scene.menu(), "Show Apple's apps");
    EXPECT_EQ(scene->area(), Area::log);
    EXPECT_TRUE(scene->list().showApple());
    EXPECT_EQ(scene->list().visibleRows().size(), before + 1);
    EXPECT_EQ(commandItem(scene.menu(), "Show Apple's apps").checked, true);
    // The same item turns the switch off again, so it flips the state and does not just set it.
    chooseCommand(scene.menu(), "Show Apple's apps");
    EXPECT_FALSE(scene->list().showApple());
}

TEST(UninstallCommands, TicksFindAndGoActOnTheShownArea)
{
    CommandsScene scene;
    scene->setArea(Area::log);
    chooseCommand(scene.menu(), "Tick All Shown");
    EXPECT_EQ(scene->area(), Area::apps);
    EXPECT_EQ(scene->list().tickedPaths().size(), 2u) << "the shown apps, Apple's hidden";

    scene->setArea(Area::updates);
    // Ticks of the apps can be cleared from the updates area, and unlike Tick All Shown this does
    // not lead to the apps.
    chooseCommand(scene.menu(), "Untick All");
    EXPECT_EQ(scene->area(), Area::updates);
    EXPECT_TRUE(scene->list().tickedPaths().empty());

    // In the leftovers area the ticks are the leftovers', and the apps stay as they are.
    scene->list.set([&] {
        // Works on a copy and publishes it whole. The ticks are set on the list directly, because
        // the menu's command would also change the area.
        AppList ticked = scene->list();
        ticked.tickAll([](const ItemPath&) { return true; });
        return ticked;
    }());
    scene->setArea(Area::leftovers);
    chooseCommand(scene.menu(), "Untick All");
    EXPECT_EQ(scene->area(), Area::leftovers);
    // The same command cleared these ticks from the updates area above; here it has to leave them
    // alone.
    EXPECT_FALSE(scene->list().tickedPaths().empty());

    chooseCommand(scene.menu(), "Find");
    EXPECT_EQ(scene->area(), Area::apps);
    // Find shows the apps and also calls the function given to the commands, once for one choice.
    EXPECT_EQ(scene.finds, 1);

    // Chosen from the apps, where Find has just led, so Back has the apps to return to.
    chooseCommand(scene.menu(), "Removal Log");
    EXPECT_EQ(scene->area(), Area::log);
    chooseCommand(scene.menu(), "Back");
    EXPECT_EQ(scene->area(), Area::apps);
    // The areas have changed many times in this test, yet after one step back there is nowhere
    // further to go.
    EXPECT_FALSE(commandItem(scene.menu(), "Back").enabled);
    chooseCommand(scene.menu(), "Updates");
    EXPECT_EQ(scene->area(), Area::updates);
}
