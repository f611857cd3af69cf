/*
 * Works out what an app's row shows and carries out its clicks and menu actions. appRowState
 * gathers from the model what the row itself lacks; appRowFacts then turns row and state into
 * texts and flags without touching the model. A click goes one of two ways: to the tick selection,
 * through a changed copy of the list that is then published, or to the model's single choice.
 */
#include "Uninstall/views/AppRow/AppRow.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/catalog/MachO.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>

namespace uninstall::views {

AppRowFacts appRowFacts(const AppRow& row, const AppRowState& state)
{
    const AppIdentity& app = row.identity;
    AppRowFacts facts{.name = app.title(),
                      .lastUse = Words::lastSeen(row.lastSeen, state.open, state.now),
                      .ticked = state.ticked,
                      .allowed = state.allowed,
                      .selected = state.selected};
    std::vector<std::string> spoken{facts.name};
    if (MachO::fit(app.architectures) == MachO::Fit::cannotRun) {
        facts.badges.push_back(Words::fact::cannotRunShort());
        spoken.push_back(facts.badges.back());
    }
    if (app.webApp)
        facts.badges.push_back(Words::webapp::badge());
    if (state.addOn) {
        facts.badges.push_back(state.addOn->viewOnly ? std::string(Words::addon.viewOnly())
                                                     : Words::addon(state.addOn->kind));
        spoken.push_back(facts.badges.back());
    }
    // A measured size wins over the unknown mark, so a row that has both still shows its bytes.
    if (row.size)
        facts.size = tessary::Formatting::bytes(*row.size);
    else if (state.sizeUnknown)
        facts.size = Words::list::sizeUnknown();
    for (const auto& part : spoken)
        facts.accessibleName += (facts.accessibleName.empty() ? "" : ", ") + part;
    facts.accessibleValue = state.ticked ? tessary::Copy::Ticks::on() : tessary::Copy::Ticks::off();
    return facts;
}

AppRowState appRowState(const UninstallModel& model, const AppRow& row, bool selected)
{
    const AppList& list = model.list();
    AppRowState state{.now = list.now(),
                      .open = list.open().contains(row.id()),
                      .sizeUnknown = model.sizeUnknown().contains(row.id()),
                      .ticked = list.tickedPaths().contains(row.id()),
                      .allowed = !protectionOf(model).refusalFor(row.identity),
                      .selected = selected};
    if (const auto addOn = model.appList().addOns().find(row.id()); addOn != model.appList().addOns().end())
        state.addOn = addOn->second;
    return state;
}

bool rowSelected(const UninstallModel& model, const ItemPath& path)
{
    // Ticks only hold back the drawing: the choice stays in the model, and its row is drawn as
    // chosen again once no app is ticked.
    return model.selection() == path && model.list().tickedPaths().empty();
}

void clickRow(UninstallModel& model, const ItemPath& path, bool shift, bool command)
{
    if (shift || command) {
        const AppList& list = model.list();
        // An app already ticked passes without a question to protection, so it can be unticked
        // even if protection now refuses it. Any other refused or unknown path leaves the list
        // unpublished.
        if (!list.tickedPaths().contains(path) && !tickable(list, protectionOf(model), path))
            return;
        AppList next = list;
        // Shift with Command extends the range; Command alone flips this one app.
        next.clickTick(path, shift, command && !shift);
        next.prune();
        model.publishList(std::move(next));
        return;
    }
    if (!model.list().tickedPaths().empty()) {
        model.toggleTick(path);
        return;
    }
    model.selection.set(path);
}

void openApp(const UninstallModel& model, const ItemPath& path)
{
    // The call may be unset in the environment; then the action does nothing.
    if (model.env().calls().open)
        model.env().calls().open(platform::URL::fileURL(path.string()));
}

void revealApp(const UninstallModel& model, const ItemPath& path)
{
    if (model.env().calls().reveal)
        model.env().calls().reveal({platform::URL::fileURL(path.string())});
}

void hideApp(UninstallModel& model, const ItemPath& path)
{
    const auto& rows = model.list().rows();
    // The model hides by identity, not by path, so the row is looked up first; a path without a
    // row hides nothing.
    if (const auto row = std::ranges::find(rows, path, &AppRow::id); row != rows.end())
        model.hide(row->identity);
}

} // namespace uninstall::views
