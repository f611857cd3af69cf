/*
 * Merges an application's commands into a standard menu and works out what is drawn.
 * MainMenu::with edits a copy, finding its place by each section's group tag, so sections must
 * keep their tags until all commands are in. Menu::items then flattens the sections into lines,
 * and MainMenu::shown uses it to leave out menus with nothing to draw.
 */
#include "TessaryUI/StandardMenus/MainMenu.h"

#include <algorithm>

namespace tessary::ui {

std::string_view answeredBy(Responder command)
{
    switch (command) {
    case Responder::undo:
        return "undo";
    case Responder::redo:
        return "redo";
    case Responder::cut:
        return "cut";
    case Responder::copy:
        return "copy";
    case Responder::paste:
        return "paste";
    case Responder::selectAll:
        return "selectAll";
    }
    return {};
}

KeyEquivalent KeyEquivalent::command(std::string_view key)
{
    KeyEquivalent equivalent{.key = std::string(key)};
    // "Z" sets shift and so reads "Ctrl+Shift+Z", while "z" reads "Ctrl+Z"; without the flag both
    // would give the same text, since portableText upper-cases letters.
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z')
        equivalent.shift = true;
    return equivalent;
}

std::string KeyEquivalent::portableText() const
{
    std::string text = "Ctrl+";
    if (option)
        text += "Alt+";
    if (shift)
        text += "Shift+";
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        text += static_cast<char>(key[0] - 'a' + 'A');
    else
        text += key;
    return text;
}

std::vector<MenuItem> Menu::items() const
{
    std::vector<MenuItem> drawn;
    for (const Section& section : sections) {
        if (section.items.empty())
            continue;
        if (!drawn.empty() && !drawn.back().isSeparator())
            drawn.push_back(MenuItem::separator());
        for (const MenuItem& item : section.items) {
            // Sections {Cut}, {} and {separator, Find, separator} come out as Cut, separator,
            // Find: the section break already stands, so the leading separator is skipped, and the
            // loop below drops the trailing one.
            if (item.isSeparator() && (drawn.empty() || drawn.back().isSeparator()))
                continue;
            drawn.push_back(item);
        }
    }
    while (!drawn.empty() && drawn.back().isSeparator())
        drawn.pop_back();
    return drawn;
}

MainMenu MainMenu::with(const Commands& commands) const
{
    using Placement = CommandGroup::Placement;
    MainMenu result = *this;
    for (const CommandGroup& group : commands.groups) {
        for (Menu& menu : result.menus) {
            auto& sections = menu.sections;
            // Placed sections carry the same group tag, so they are passed over to keep the
            // standard section the anchor.
            const auto standard = std::find_if(sections.begin(), sections.end(), [&](const Menu::Section& section) {
                return section.group == group.group && !section.placed;
            });
            if (standard == sections.end())
                continue;
            Menu::Section placed{.group = group.group, .placed = group.placement, .items = group.items};
            if (group.placement == Placement::replacing) {
                // The section stays unplaced, so later groups can still be placed against it, even
                // when its new items are empty.
                standard->items = group.items;
            } else if (group.placement == Placement::before) {
                // Each such section lands directly before the standard one, so of two placed
                // before it the later is nearer.
                sections.insert(standard, std::move(placed));
            } else {
                // After the group and after what was placed after it earlier, in the order given.
                auto at = standard + 1;
                while (at != sections.end() && at->group == group.group && at->placed == Placement::after)
                    ++at;
                sections.insert(at, std::move(placed));
            }
            break;
        }
    }
    for (const CommandMenu& own : commands.menus) {
        auto at = std::find_if(result.menus.begin(), result.menus.end(), [](const Menu& menu) {
            return menu.role == Menu::Role::window || menu.role == Menu::Role::help;
        });
        // The section is marked as placed so that a later call to with does not take it for the
        // standard Window section, which comes after it.
        result.menus.insert(
            at, Menu{.title = own.title,
                     .role = Menu::Role::own,
                     .sections = {
                         {.group = MenuGroup::window, .placed = CommandGroup::Placement::after, .items = own.items}}});
    }
    return result;
}

std::vector<Menu> MainMenu::shown() const
{
    std::vector<Menu> drawn;
    std::copy_if(menus.begin(), menus.end(), std::back_inserter(drawn),
                 [](const Menu& menu) { return !menu.items().empty(); });
    return drawn;
}

} // namespace tessary::ui
