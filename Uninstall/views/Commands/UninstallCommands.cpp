/*
 * Builds the menu-bar commands from a snapshot of facts and binds their actions to the model.
 * CommandFacts::of reads the model into plain values, commands() turns those values into groups
 * and menus, and menu() lays them over the standard menus. Enabled states and the check mark come
 * from the snapshot, while an action reaches the live model through a weak pointer at the moment
 * it runs. What an item shows can therefore be older than the model it acts on, and actions that
 * depend on the current state read it again.
 */
#include "Uninstall/views/Commands/UninstallCommands.h"

#include "TessaryUI/StandardMenus/StandardMenus.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/MainView/MainWindow.h"
#include "UninstallCore/resources/CoreTexts.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <string>
#include <utility>

namespace uninstall::views {

namespace {

using tessary::ui::CommandGroup;
using tessary::ui::CommandMenu;
using tessary::ui::KeyEquivalent;
using tessary::ui::MenuGroup;
using tessary::ui::MenuItem;
using Placement = CommandGroup::Placement;
// The model the items act on, and what the window does first whenever one acts.
struct Model {
    // Weak, so that the closures kept inside the menu do not keep the model alive; each action
    // locks it for its own run.
    std::weak_ptr<UninstallModel> model;
    // May be empty, so it is tested before it is called.
    std::function<void()> acted;
};

// An item whose action runs on the model while it still exists. None of them acts under a sheet.
MenuItem item(const CommandFacts& facts, std::string title, std::optional<KeyEquivalent> key, bool enabled, Model model,
              std::function<void(UninstallModel&)> action)
{
    // The sheet test is joined here, once for all items, so a caller passes only its own
    // condition. Find passes true, for example, and is still off while facts.sheetShown is set.
    enabled = enabled && !facts.sheetShown;
    return {.title = std::move(title),
            .key = std::move(key),
            .does = MenuItem::Action([model = std::move(model), action = std::move(action)] {
                // Runs before the model is locked, so the window is told even when the model has
                // gone and the action itself is skipped.
                if (model.acted)
                    model.acted();
                // The locked pointer owns the model until the action returns, so the reference
                // handed over stays valid even if the action releases another owner.
                if (const auto held = model.model.lock())
                    action(*held);
            }),
            .enabled = enabled};
}

// The key is the position in decimal, so it is a single character only up to 9. The List menu sets
// option and the Go menu does not, which lets both count from 1 without sharing a key.
KeyEquivalent digit(int position, bool option = false) { return {.key = std::to_string(position), .option = option}; }

// The List menu's changes of the list: the apps first, then the list changed, pruned and stored back.
void changeList(UninstallModel& model, const std::function<void(AppList&)>& change, bool showApps = true)
{
    // Passing false for showApps leaves the user in the current area, as the Apple item does.
    if (showApps)
        model.setArea(Area::apps);
    // The change is made on a copy and published once, so the model never holds a list that is
    // changed but not yet pruned. Pruning comes after the change because it has to work on the new
    // sort, group or Apple setting.
    AppList next = model.list();
    change(next);
    next.prune();
    model.publishList(std::move(next));
}

std::vector<MenuItem> listMenu(const CommandFacts& facts, const Model& model)
{
    std::vector<MenuItem> items;
    int position = 0;
    // The position is raised before use, so the first sort gets option-1 and the second option-2.
    // The digits follow the order of allSorts: reordering it moves the keys.
    for (const AppList::Sort sort : AppList::allSorts)
        items.push_back(
            item(facts, Words::menu::sortBy(sort), digit(++position, true), true, model,
                 [sort](UninstallModel& held) { changeList(held, [sort](AppList& list) { list.setSort(sort); }); }));
    items.push_back(MenuItem::separator());
    items.push_back(item(facts, Words::show::all(), std::nullopt, true, model, [](UninstallModel& held) {
        changeList(held, [](AppList& list) { list.setGroup(AppList::Group::all()); });
    }));
    items.push_back(item(facts, Words::show::lately(), std::nullopt, true, model, [](UninstallModel& held) {
        changeList(held, [](AppList& list) { list.setGroup(AppList::Group::notOpenedLately()); });
    }));
    items.push_back(MenuItem::separator());
    // The toggle flips the value the list has when the action runs, not facts.showApple, so an
    // outdated mark cannot make it set the wrong state.
    MenuItem apple = item(facts, Words::filter::showApple(), std::nullopt, true, model, [](UninstallModel& held) {
        changeList(
            held, [](AppList& list) { list.setShowApple(!list.showApple()); }, false);
    });
    // The mark is fixed when the menu is made; it follows a toggle only once the menu is made
    // again from new facts.
    apple.checked = facts.showApple;
    items.push_back(std::move(apple));
    return items;
}

std::vector<MenuItem> goMenu(const CommandFacts& facts, const Model& model)
{
    std::vector<MenuItem> items;
    for (const Area area : allAreas) {
        // Stays empty for an area without a tile: the item is still listed and works, just without
        // a digit.
        std::optional<KeyEquivalent> key;
        if (const auto place = goDigit(area, facts.extensionsKnown))
            key = digit(*place);
        items.push_back(item(facts, areaTitle(area), std::move(key), true, model,
                             [area](UninstallModel& held) { held.setArea(area); }));
    }
    items.push_back(item(facts, Words::log::title(), KeyEquivalent::command("L"), true, model,
                         [](UninstallModel& held) { held.setArea(Area::log); }));
    items.push_back(MenuItem::separator());
    items.push_back(item(facts, Words::flow::back(), KeyEquivalent::command("["), facts.canGoBack, model,
                         [](UninstallModel& held) { held.goBack(); }));
    return items;
}

} // namespace

// The area and canUninstall are copied separately; commands() combines them. Any one of the four
// sheet conditions is enough to set sheetShown.
CommandFacts CommandFacts::of(const UninstallModel& model, bool otherSheet)
{
    return {.area = model.area(),
            .canUninstall = model.canUninstall(),
            .canPutBack = model.hasLastPutBackRun(),
            .working = model.working(),
            .canGoBack = model.canGoBack(),
            .showApple = model.list().showApple(),
            .extensionsKnown = extensionsTileShown(model),
            .sheetShown =
                otherSheet || model.confirming().has_value() || model.message().has_value() || model.askingToQuit()};
}

std::optional<int> goDigit(Area area, bool extensionsKnown)
{
    // The place is counted in the same list of tiles that extensionsKnown gives, so when the
    // Extensions tile comes or goes, the digits of the tiles after it shift by one.
    const auto tiles = areaTiles(true, extensionsKnown);
    const auto found = std::ranges::find(tiles, area, &AreaTile::area);
    if (found == tiles.end())
        return std::nullopt;
    // The distance counts from zero and the keys from one: a tile at index 2 gets digit 3.
    return static_cast<int>(found - tiles.begin()) + 1;
}

// Takes a shared pointer but keeps only a weak one, so the caller must go on owning the model for
// the items to have any effect.
UninstallCommands::UninstallCommands(std::shared_ptr<UninstallModel> model, std::function<void()> find,
                                     std::function<void()> acted)
    : model_(std::move(model)), find_(std::move(find)), acted_(std::move(acted))
{
}

// Depends only on the facts and the stored callbacks, so equal facts give the same enabled states,
// keys and marks.
tessary::ui::Commands UninstallCommands::commands(const CommandFacts& facts) const
{
    const Model model{.model = model_, .acted = acted_};
    // Copied so that the Find action captures its own callback and not this object, which the menu
    // may outlive.
    const auto find = find_;
    // The first entry has no items and so clears the New group, which still serves as the anchor
    // for Uninstall after it. Uninstall needs the Apps area as well as canUninstall, and passes
    // false, the variant without force quitting.
    return {.groups =
                {
                    {.placement = Placement::replacing, .group = MenuGroup::newItem},
                    {.placement = Placement::after,
                     .group = MenuGroup::newItem,
                     .items = {item(facts, Words::menu::uninstall(), KeyEquivalent{.key = "Backspace"},
                                    facts.canUninstall && facts.area == Area::apps, model,
                                    [](UninstallModel& held) { held.uninstall(false); })}},
                    {.placement = Placement::replacing,
                     .group = MenuGroup::undoRedo,
                     .items = {item(facts, Words::action.putBackLast(), KeyEquivalent::command("z"),
                                    facts.canPutBack && !facts.working, model,
                                    [](UninstallModel& held) {
                                        // Read again: the journal may have changed since the menu was made.
                                        if (held.hasLastPutBackRun())
                                            held.putBack(held.journal().runs.front());
                                    })}},
                    {.placement = Placement::after,
                     .group = MenuGroup::textEditing,
                     .items = {item(facts, Words::menu::find(), KeyEquivalent::command("f"), true, model,
                                    [find](UninstallModel& held) {
                                        // The area changes before the request is posted, so that
                                        // the apps are already the shown area when Find is asked
                                        // for.
                                        held.setArea(Area::apps);
                                        if (find)
                                            find();
                                    }),
                               MenuItem::separator(),
                               item(facts, Words::menu::tickAllShown(), std::nullopt, true, model,
                                    [](UninstallModel& held) { held.tickAllShown(); }),
                               item(facts, Words::menu::untickAll(), KeyEquivalent::command("A"), true, model,
                                    [](UninstallModel& held) { held.untickAll(); })}},
                    {.placement = Placement::after,
                     .group = MenuGroup::appSettings,
                     .items = {item(facts, CoreTexts::selfRemove() + "\u2026", std::nullopt, true, model,
                                    [](UninstallModel& held) { held.removeSelf(); })}},
                },
            .menus = {
                CommandMenu{.title = Words::menu::list(), .items = listMenu(facts, model)},
                CommandMenu{.title = Words::menu::go(), .items = goMenu(facts, model)},
            }};
}

tessary::ui::MainMenu UninstallCommands::menu(std::string_view name, std::function<void()> settings,
                                              const CommandFacts& facts) const
{
    auto standard =
        tessary::ui::StandardCommands{.name = std::string(name), .settings = std::move(settings)}.commands();
    // The standard text editing group goes before the merge, since commands() brings its own Find
    // on the same key; keeping both would give two items for one shortcut.
    std::erase_if(standard.groups, [](const CommandGroup& group) { return group.group == MenuGroup::textEditing; });
    return tessary::ui::StandardMenus::scene(name).with(standard).with(commands(facts));
}

} // namespace uninstall::views
