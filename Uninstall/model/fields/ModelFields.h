/*
 * Gathers the model's state in one object whose values are written through `Published`, so a write
 * first tells the listeners of the one shared hub, then stores the value and runs the field's
 * hook. The areas hold a reference to this object instead of copies of its values, and work on
 * each other through it: a plan that one area writes leads to a new summary. Listeners are told
 * before the value changes, so a field read while being told still gives the old value.
 */
#pragma once

#include "TessaryKit/selection/ListSelection.h"
#include "TessaryUI/DoingPieces/CountedConfirm.h"
#include "TessaryUI/DoingPieces/UndoLine.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelValues.h"
#include "Uninstall/model/fields/Published.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/RemovalSummary.h"
#include "UninstallCore/suggestions/Suggestion.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "UninstallCore/updates/UpdateSettings.h"
#include "UninstallCore/updates/UpdateStep.h"
#include "platform/base/UUID.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The model's published fields with the hub told before each write: what every area of the model
/// writes and every view reads. Each area says which of them it writes.
class ModelFields {
public:
    using PathSet = std::unordered_set<ItemPath>;
    using TextSet = std::unordered_set<std::string>;

    ModelFields() = default;
    // The fields keep references to this object's own hub, so a copy could not simply take them
    // over.
    ModelFields(const ModelFields&) = delete;
    ModelFields& operator=(const ModelFields&) = delete;

    /// Told before every write of a published field.
    FieldHub& fields() { return fields_; }

private:
    // Built before and destroyed after the fields below, which each keep a reference to it.
    FieldHub fields_;

public:
    // The published fields, in declaration order.
    Published<Area> area{fields_, Field::area, Area::apps};
    Published<AppList> list{fields_, Field::list, AppList({}, platform::Date::now())};
    // The one flag here that starts true: until a load has finished, `list` is just the empty list
    // made above.
    Published<bool> loading{fields_, Field::loading, true};
    Published<InstalledApps> installed{fields_, Field::installed, InstalledApps()};
    // Decides what is searched only while no app is ticked; ticks go before it.
    Published<std::optional<ItemPath>> selection{fields_, Field::selection, std::nullopt};
    // A search of several apps leaves this empty although `plan` is filled, so an empty value does
    // not mean that nothing was found.
    Published<std::optional<Findings>> findings{fields_, Field::findings, std::nullopt};
    /// Every write rebuilds `summary`, an equal plan too.
    Published<std::optional<Plan>> plan{fields_, Field::plan, std::nullopt};
    // Belongs to the current `plan` and `openIDs`; whether an uninstall may start after a search
    // is read from here.
    Published<std::optional<RemovalSummary>> summary{fields_, Field::summary, std::nullopt};
    /// A write of another set rebuilds `summary`.
    Published<TextSet> openIDs{fields_, Field::openIDs, {}};
    // Emptied when another row's files are looked up or the ticks change.
    Published<std::vector<Blocker>> stuck{fields_, Field::stuck, {}};
    Published<std::optional<std::vector<std::string>>> quittingNames{fields_, Field::quittingNames, std::nullopt};
    Published<bool> showRemoved{fields_, Field::showRemoved, false};
    // True from the start of a file search until its plan is published. Meanwhile a repeated
    // search is not started, and a plan already on show may come from the cache.
    Published<bool> finding{fields_, Field::finding, false};
    // The ticked apps that were kept out of the search, with the reason for each; they have no
    // part in `plan`.
    Published<std::vector<LeftOut>> leftOut{fields_, Field::leftOut, {}};
    // While true, an app refused for being this application itself is not counted as refused;
    // other refusals still hold. A new selection or a change of ticks sets it back to false.
    Published<bool> removingSelf{fields_, Field::removingSelf, false};
    // One slot shared by the areas: `Outcome::area` tells whose result it is, and an area checks
    // that before clearing it.
    Published<std::optional<Outcome>> result{fields_, Field::result, std::nullopt};
    Published<Journal> journal{fields_, Field::journal, Journal{}};
    /// While the journal kept from earlier starts is still being read: `journal` holds none of its runs yet.
    Published<bool> readingJournal{fields_, Field::readingJournal, false};
    Published<std::optional<std::string>> message{fields_, Field::message, std::nullopt};
    Published<std::optional<tessary::ui::UndoNote>> undo{fields_, Field::undo, std::nullopt};
    Published<std::optional<tessary::ui::CountedConfirm>> confirming{fields_, Field::confirming, std::nullopt};
    Published<bool> askingToQuit{fields_, Field::askingToQuit, false};
    /// Lower-cased bundle identifiers; every write applies them to the list and stores them.
    Published<std::set<std::string>> hidden{fields_, Field::hidden, {}};
    Published<PathSet> sizeUnknown{fields_, Field::sizeUnknown, {}};
    Published<bool> sizingDone{fields_, Field::sizingDone, false};
    /// Nothing until a search has answered.
    Published<std::optional<std::vector<Match>>> leftovers{fields_, Field::leftovers, std::nullopt};
    Published<std::vector<ItemPath>> unreadFolders{fields_, Field::unreadFolders, {}};
    Published<bool> leftoversNotSearched{fields_, Field::leftoversNotSearched, false};
    Published<std::optional<Plan>> leftoverPlan{fields_, Field::leftoverPlan, std::nullopt};
    Published<std::vector<Match>> sure{fields_, Field::sure, {}};
    Published<std::vector<Suggestion>> suggestions{fields_, Field::suggestions, {}};
    Published<UpdateSettings> updateSettings{fields_, Field::updateSettings, UpdateSettings{}};
    Published<std::optional<UpdateReport>> updateReport{fields_, Field::updateReport, std::nullopt};
    Published<bool> checkingUpdates{fields_, Field::checkingUpdates, false};
    Published<tessary::ListSelection<ItemPath>> updateTicks{
        fields_, Field::updateTicks, tessary::ListSelection<ItemPath>(tessary::ListSelection<ItemPath>::Kind::ticks)};
    Published<std::map<ItemPath, UpdateStep>> updateSteps{fields_, Field::updateSteps, {}};
    Published<bool> updatingNow{fields_, Field::updatingNow, false};
    Published<std::vector<ItemPath>> updateJobs{fields_, Field::updateJobs, {}};
    // Its `putBack` count, once present, rules out putting the old versions back a second time.
    Published<std::optional<UpdateDone>> updateDone{fields_, Field::updateDone, std::nullopt};
    Published<std::vector<std::string>> openForUpdate{fields_, Field::openForUpdate, {}};
    // While true, `canUninstall` answers false whatever the plan holds.
    Published<bool> working{fields_, Field::working, false};
    Published<std::optional<Area>> workingArea{fields_, Field::workingArea, std::nullopt};
    Published<std::optional<Progress>> progress{fields_, Field::progress, std::nullopt};
    Published<bool> workingIsPutBack{fields_, Field::workingIsPutBack, false};
    Published<std::vector<std::string>> workingNames{fields_, Field::workingNames, {}};
    Published<Focus> focus{fields_, Field::focus, Focus::list};
    Published<std::optional<platform::UUID>> sweepingRun{fields_, Field::sweepingRun, std::nullopt};
    /// A write of another set rebuilds the extension plan.
    Published<PathSet> extensionTicks{fields_, Field::extensionTicks, {}};
    Published<std::optional<Plan>> extensionPlan{fields_, Field::extensionPlan, std::nullopt};
    Published<std::vector<std::string>> openBrowsers{fields_, Field::openBrowsers, {}};
    // An icon without a file stands for the placeholder, so an entry here need not name an image.
    Published<std::map<ItemPath, AppIcon>> icons{fields_, Field::icons, {}};
};

} // namespace uninstall
