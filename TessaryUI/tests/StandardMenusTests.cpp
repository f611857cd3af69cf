/*
 * Compares menus as plain text: each Menu is flattened to lines of titles and keys, so a failure
 * prints the whole menu. Single items are then found by title, and what they do is either
 * compared, for text and window commands, or run, for actions. StandardMenus makes them in two
 * ways here: make returns a finished main menu, while scene returns one that takes Commands
 * through with. The last test builds no menu and checks responderFor and windowFor on plain
 * strings and ints.
 */
#include "TessaryUI/MacCalls/Desk.h"
#include "TessaryUI/StandardMenus/StandardMenus.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessary::ui;

namespace {

// A menu as lines: "Title Ctrl+Z" for an item with keys, the title alone without, "-" for a separator.
std::vector<std::string> menuLines(const Menu& menu)
{
    std::vector<std::string> lines;
    // items() gives the sections already joined, with separators put in and surplus ones dropped,
    // so these lines check that joining as well as the items.
    for (const MenuItem& item : menu.items()) {
        if (item.isSeparator())
            lines.push_back("-");
        else
            lines.push_back(item.key ? item.title + " " + item.key->portableText() : item.title);
    }
    return lines;
}

std::vector<std::string> menuTitles(const std::vector<Menu>& menus)
{
    std::vector<std::string> titles;
    for (const Menu& menu : menus)
        titles.push_back(menu.title);
    return titles;
}

// The reference points into `menu`, so the menu must outlive it. With a repeated title the first
// match in section order is returned.
const MenuItem& menuItemTitled(const Menu& menu, const std::string& title)
{
    for (const Menu::Section& section : menu.sections)
        for (const MenuItem& item : section.items)
            if (item.title == title)
                return item;
    throw std::runtime_error("no item " + title);
}

// std::get throws std::bad_variant_access when the item holds a Responder or a window command, so
// running the wrong sort of item fails the test.
void runAction(const MenuItem& item) { std::get<MenuItem::Action>(item.does)(); }

// Stands in for the program's desk so that Quit can be seen reaching it.
class QuitCountingDesk : public Desk {
public:
    int quits = 0;
    void quit() override { ++quits; }
    std::vector<platform::URL> openPanel(const OpenAsk&) override { return {}; }
    std::optional<platform::URL> savePanel(const SaveAsk&) override { return std::nullopt; }
    Pasteboard& pasteboard() override { throw std::logic_error("no pasteboard"); }
    bool showItems(const std::vector<platform::URL>&) override { return false; }
};

} // namespace

TEST(StandardMenus, MakesTheApplicationEditAndWindowMenusAndHelpOnlyWithAHelpAction)
{
    // The actions capture these counters by reference, so the counters must stay in scope as long
    // as the menus built here, copies included.
    int settings = 0;
    int help = 0;
    const MainMenu plain = StandardMenus::make("Uninstall", [&] { ++settings; });
    EXPECT_EQ(menuTitles(plain.shown()), (std::vector<std::string>{"Uninstall", "Edit", "Window"}));
    const MainMenu withHelp = StandardMenus::make(
        "Uninstall", [&] { ++settings; }, [&] { ++help; });
    ASSERT_EQ(menuTitles(withHelp.shown()), (std::vector<std::string>{"Uninstall", "Edit", "Window", "Help"}));

    const std::vector<std::vector<std::string>> expected = {
        {"Settings… Ctrl+,", "-", "Quit Uninstall Ctrl+Q"},
        {"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V", "Select All Ctrl+A", "-",
         "Find Ctrl+F"},
        {"Minimize Ctrl+M", "Close Ctrl+W"},
        {"Uninstall Help Ctrl+?"},
    };
    for (std::size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(menuLines(withHelp.menus[index]), expected[index]) << withHelp.menus[index].title;

    const Menu& edit = withHelp.menus[1];
    // Redo carries a Responder, to be answered by something on the focus chain, while Find carries
    // a window command. From make, that command is aimed at the key window alone.
    EXPECT_EQ(std::get<Responder>(menuItemTitled(edit, "Redo").does), Responder::redo);
    EXPECT_EQ(std::get<MenuItem::OnWindow>(menuItemTitled(edit, "Find").does),
              (MenuItem::OnWindow{WindowCommand::find, WhichWindow::key}));

    // The actions outlive the builder's own references to them.
    const MainMenu copy = withHelp;
    runAction(menuItemTitled(copy.menus[0], "Settings…"));
    runAction(menuItemTitled(copy.menus[3], "Uninstall Help"));
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(help, 1);

    // Quit goes through the live calls to the program's desk.
    const auto desk = std::make_shared<QuitCountingDesk>();
    // Installed after the menus were made, so the Quit action must look the desk up when it runs;
    // a desk caught at build time would leave the count at 0.
    Desk::install(desk);
    runAction(menuItemTitled(copy.menus[0], "Quit Uninstall"));
    Desk::install(nullptr);
    EXPECT_EQ(desk->quits, 1);
}

TEST(StandardMenus, CommandsTakeTheirPlacesInASceneMenu)
{
    int settings = 0;
    // The scene supplies the places and commands() the groups to fill them. Compared with make,
    // Close moves from the Window menu to a File menu, and Window keeps Minimize.
    const MainMenu menu = StandardMenus::scene("Uninstall")
                              .with(StandardCommands{
                                  .name = "Uninstall",
                                  .settings = [&] { ++settings; },
                              }
                                        .commands());
    const std::vector<Menu> shown = menu.shown();
    ASSERT_EQ(menuTitles(shown), (std::vector<std::string>{"Uninstall", "File", "Edit", "Window"}));
    EXPECT_EQ(menuLines(shown[0]), (std::vector<std::string>{"Settings… Ctrl+,", "-", "Quit Uninstall Ctrl+Q"}));
    EXPECT_EQ(menuLines(shown[1]), (std::vector<std::string>{"Close Ctrl+W"}));
    EXPECT_EQ(menuLines(shown[2]),
              (std::vector<std::string>{"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "-", "Cut Ctrl+X", "Copy Ctrl+C",
                                        "Paste Ctrl+V", "Select All Ctrl+A", "-", "Find Ctrl+F"}));
    EXPECT_EQ(menuLines(shown[3]), (std::vector<std::string>{"Minimize Ctrl+M"}));

    // Find and Close fall back to the window whose menu was used.
    EXPECT_EQ(std::get<MenuItem::OnWindow>(menuItemTitled(shown[2], "Find").does).window, WhichWindow::keyOrEvent);
    EXPECT_EQ(std::get<MenuItem::OnWindow>(menuItemTitled(shown[1], "Close").does),
              (MenuItem::OnWindow{WindowCommand::close, WhichWindow::keyOrEvent}));
    runAction(menuItemTitled(shown[0], "Settings…"));
    EXPECT_EQ(settings, 1);
}

TEST(StandardMenus, PlacesGroupsInTheirOrderAndOwnMenusBeforeTheWindowMenu)
{
    const auto item = [](std::string title) { return MenuItem{.title = std::move(title), .does = [] {}}; };
    using Placement = CommandGroup::Placement;
    // Groups with the same anchor and placement follow each other in list order, so Untick All
    // comes after Tick All. A replacing group without items empties its anchor but keeps the
    // place: newItem is emptied and Uninstall stands there alone.
    const Commands commands{
        .groups =
            {
                {.placement = Placement::replacing, .group = MenuGroup::newItem},
                {.placement = Placement::after, .group = MenuGroup::newItem, .items = {item("Uninstall")}},
                {.placement = Placement::replacing, .group = MenuGroup::undoRedo, .items = {item("Put Back")}},
                {.placement = Placement::after,
                 .group = MenuGroup::textEditing,
                 .items = {item("Find"), MenuItem::separator(), item("Tick All")}},
                {.placement = Placement::after, .group = MenuGroup::textEditing, .items = {item("Untick All")}},
                {.placement = Placement::before, .group = MenuGroup::pasteboard, .items = {item("Before Cut")}},
                {.placement = Placement::after, .group = MenuGroup::appSettings, .items = {item("Remove…")}},
                // The scene has no Help menu: this group is left out.
                {.placement = Placement::after, .group = MenuGroup::help, .items = {item("Nowhere")}},
            },
        .menus = {{.title = "List", .items = {item("Sort")}}, {.title = "Go", .items = {item("Back")}}},
    };
    const std::vector<Menu> shown = StandardMenus::scene("Uninstall").with(commands).shown();
    ASSERT_EQ(menuTitles(shown), (std::vector<std::string>{"Uninstall", "File", "Edit", "List", "Go", "Window"}));
    EXPECT_EQ(menuLines(shown[0]), (std::vector<std::string>{"Remove…", "-", "Quit Uninstall Ctrl+Q"}));
    EXPECT_EQ(menuLines(shown[1]), (std::vector<std::string>{"Uninstall"}));
    // Each inserted group becomes a section of its own, so a separator parts Before Cut from Cut
    // though both sit at the pasteboard group.
    EXPECT_EQ(menuLines(shown[2]),
              (std::vector<std::string>{"Put Back", "-", "Before Cut", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V",
                                        "Select All Ctrl+A", "-", "Find", "-", "Tick All", "-", "Untick All"}));
    EXPECT_EQ(menuLines(shown[3]), (std::vector<std::string>{"Sort"}));
}

TEST(StandardMenus, DrawsSeparatorsOnlyBetweenItems)
{
    const auto item = [](std::string title) { return MenuItem{.title = std::move(title), .does = [] {}}; };
    const auto sep = MenuItem::separator();
    // Sections in, expected lines out. In the second case one section holds sep, a, sep, sep, b,
    // sep: the outer separators go and the middle pair becomes one. In the third, two separators
    // and a section border collapse to one line.
    const struct {
        std::vector<std::vector<MenuItem>> sections;
        std::vector<std::string> lines;
    } cases[] = {
        {{{}, {item("a")}, {}, {item("b")}, {}}, {"a", "-", "b"}},
        {{{sep, item("a"), sep, sep, item("b"), sep}}, {"a", "-", "b"}},
        {{{item("a"), sep}, {sep, item("b")}}, {"a", "-", "b"}},
        {{{sep}, {}, {sep}}, {}},
    };
    for (const auto& [sections, lines] : cases) {
        Menu menu{.title = "m", .role = Menu::Role::own};
        // The sections all get the same group, so the border between two sections, not a change of
        // group, is what draws the line.
        for (const auto& items : sections)
            menu.sections.push_back({.group = MenuGroup::window, .items = items});
        EXPECT_EQ(menuLines(menu), lines);
    }
}

TEST(StandardMenus, SendsTextCommandsToTheNearestAnswerAndWindowCommandsToTheirWindow)
{
    // The chain from the focus item up: which commands each answers.
    const std::vector<std::pair<std::string, std::vector<std::string>>> chain = {
        {"label", {}},
        {"field", {"undo", "redo", "copy", "selectAll"}},
        {"page", {"paste", "copy"}},
    };
    // Makes a test of one chain item for `command`, which is captured by value because the
    // returned closure outlives this call.
    const auto answers = [](Responder command) {
        return [command](const std::pair<std::string, std::vector<std::string>>& item) {
            return std::ranges::find(item.second, answeredBy(command)) != item.second.end();
        };
    };
    // Copy is listed by both field and page, and the search from the focus up stops at field.
    // Paste is missing from field and goes on to page. No item lists cut, so nothing is found.
    const std::pair<Responder, std::optional<std::string>> cases[] = {
        {Responder::redo, "field"}, {Responder::selectAll, "field"}, {Responder::copy, "field"},
        {Responder::paste, "page"}, {Responder::cut, std::nullopt},
    };
    for (const auto& [command, expected] : cases) {
        const auto found = responderFor(chain, answers(command));
        EXPECT_EQ(found ? std::optional(found->first) : std::nullopt, expected) << answeredBy(command);
    }
    EXPECT_FALSE(
        responderFor(std::vector<std::pair<std::string, std::vector<std::string>>>{}, answers(Responder::undo)));

    int key = 1;
    int event = 2;
    EXPECT_EQ(windowFor(WhichWindow::key, &key, &event), &key);
    EXPECT_EQ(windowFor(WhichWindow::keyOrEvent, &key, &event), &key);
    // Key alone gives nullptr even with an event window at hand; keyOrEvent turns to the event's
    // window when there is no key window. A bare nullptr has no type to deduce from, hence the
    // spelled-out int.
    EXPECT_EQ(windowFor<int>(WhichWindow::key, nullptr, &event), nullptr);
    EXPECT_EQ(windowFor<int>(WhichWindow::keyOrEvent, nullptr, &event), &event);
    EXPECT_EQ(windowFor<int>(WhichWindow::keyOrEvent, nullptr, nullptr), nullptr);
}
