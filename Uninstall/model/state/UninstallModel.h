#pragma once

#include "TessaryKit/flow/FlowStage.h"
#include "TessaryKit/selection/ListSelection.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "TessaryUI/DoingPieces/CountedConfirm.h"
#include "TessaryUI/DoingPieces/UndoLine.h"
#include "Uninstall/model/applist/AppListArea.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/environment/UpdateNotices.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/extensions/ExtensionsArea.h"
#include "Uninstall/model/fields/AppEvents.h"
#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "Uninstall/model/fields/ModelValues.h"
#include "Uninstall/model/fields/Published.h"
#include "Uninstall/model/fields/Request.h"
#include "Uninstall/model/fields/StopFlag.h"
#include "Uninstall/model/files/FilesArea.h"
#include "Uninstall/model/leftovers/LeftoversArea.h"
#include "Uninstall/model/removal/MoveArea.h"
#include "Uninstall/model/updates/UpdatesArea.h"
#include "Uninstall/model/waysin/WaysInArea.h"
#include "UninstallCore/addons/AddOn.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/catalog/InstalledApps.h"
#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/finder/Lookup.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/games/Game.h"
#include "UninstallCore/journal/Journal.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/RemovalSummary.h"
#include "UninstallCore/suggestions/Suggestion.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "UninstallCore/updates/UpdateSettings.h"
#include "UninstallCore/updates/UpdateStep.h"
#include "UninstallCore/wayin/WayIn.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// The one model behind every window, menu and request of the application. Its state lives on the
/// main thread and changes only there, on its main executor; background jobs get copies and a weak
/// reference and post their results back. The published fields tell the model's `FieldHub` before
/// every write; a view writes them through `set`, which runs the same hooks as the model's own writes.
class UninstallModel : public ModelFields, public std::enable_shared_from_this<UninstallModel> {
public:
    using Context = tessary::ui::AppContext;
    using PathSet = std::unordered_set<ItemPath>;
    using TextSet = std::unordered_set<std::string>;

    /// Defaults keys the model keeps.
    static constexpr std::string_view hiddenKey = AppListArea::hiddenKey;

    /// Builds the model on the main thread (stops the program elsewhere): loads `journal.json` from the
    /// context's application folder after bringing back the runs that a killed removal left in its move
    /// logs, reads the hidden apps and the update switch from the context's defaults, unregisters the
    /// privileged helper in the live environment unless it is off, and registers its observers on
    /// `appEvents`. Starts no job and cannot fail.
    static std::shared_ptr<UninstallModel> make(std::shared_ptr<const Context> context, Places env,
                                                std::shared_ptr<MainExecutor> main);

    UninstallModel(const UninstallModel&) = delete;
    UninstallModel& operator=(const UninstallModel&) = delete;

    // What the model was built with.
    const Context& context() const { return *context_; }
    const Places& env() const { return env_; }
    MainExecutor& main() const { return *main_; }
    /// Where the platform's app events reach the model.
    AppEvents& appEvents() { return appEvents_; }
    /// The observers the model keeps registered for its whole life.
    const std::vector<AppEvents::Registration>& appWatch() const { return appWatch_; }
    /// Where `journal` is saved; saves go only through it.
    JournalFile& journalStore() const { return *journalStore_; }

    // The areas the model's state lies in.
    AppListArea& appList() { return appList_; }
    const AppListArea& appList() const { return appList_; }
    ExtensionsArea& extensionsArea() { return extensions_; }
    const ExtensionsArea& extensionsArea() const { return extensions_; }
    UpdatesArea& updates() { return updates_; }
    const UpdatesArea& updates() const { return updates_; }
    LeftoversArea& leftoversArea() { return leftovers_; }
    const LeftoversArea& leftoversArea() const { return leftovers_; }
    FilesArea& filesArea() { return files_; }
    const FilesArea& filesArea() const { return files_; }
    MoveArea& moves() { return moves_; }
    const MoveArea& moves() const { return moves_; }
    WaysInArea& waysIn() { return waysIn_; }
    const WaysInArea& waysIn() const { return waysIn_; }

public:
    // The plain fields, on the main thread alone.
    /// The area shown before the last `setArea`.
    Area previousArea = Area::apps;

    // Areas and navigation.

    /// Switches to the area, remembering the one it leaves; entering `updates` also ends a pending
    /// self-removal and refreshes what the shown updates wait for.
    void setArea(Area to);
    /// Leaves a result screen of the shown area, or the log for the area before it.
    void goBack();
    bool canGoBack() const;
    /// The stage the area's tab shows.
    tessary::FlowStage areaState(Area of) const;
    /// The override's icon, else the loaded one, else the shared placeholder.
    AppIcon icon(const ItemPath& path) const { return appList_.icon(path); }

    // Upkeep of what derives from other state.

    /// Stores and publishes a new app list.
    void publishList(AppList next) { appList_.publishList(std::move(next)); }
    /// Applies `hidden` to the list, publishes it, and stores `hidden` sorted under "ignored.ids".
    void saveHidden() { appList_.saveHidden(); }
    /// The list with the open apps the environment gives now.
    void refreshOpenApps() { appList_.refreshOpenApps(); }
    /// Rebuilds `summary` from `plan`, `openIDs` and the protection rules.
    void updateSummary();
    void pruneExtensionTicks() { extensions_.pruneExtensionTicks(); }
    static std::vector<BrowserExtension> sortChosenExtensions(std::vector<BrowserExtension> chosen)
    {
        return ExtensionsArea::sortChosenExtensions(std::move(chosen));
    }
    /// Pairs paths and findings by position; the first pair of a path wins.
    static std::map<ItemPath, Findings> findingsByApp(const std::vector<ItemPath>& paths,
                                                      const std::vector<Findings>& found);
    /// What may not go, for the apps hidden now.
    Protection protection() const { return appList_.protection(); }
    /// Items that need administrator rights have a Trash to go to.
    bool hasRootTrash() const { return env_.hasRootTrash(); }

    // Updates of other apps: checking, installing, and what the shown updates wait for (`UpdatesArea`).

    void setUpdateChecks(bool on) { updates_.setUpdateChecks(on); }
    void checkUpdates() { updates_.checkUpdates(); }
    void publishReport(UpdateReport report) { updates_.publishReport(std::move(report)); }
    void setUpdateTicks(tessary::ListSelection<ItemPath> ticks) { updates_.setUpdateTicks(std::move(ticks)); }
    std::vector<UpdateFinding> tickedUpdates() const { return updates_.tickedUpdates(); }
    std::string updateActionTitle() const { return updates_.updateActionTitle(); }
    static std::map<ItemPath, BundleVersion> currentVersions(const std::vector<UpdateFinding>& findings,
                                                             const BundleReader& reader)
    {
        return UpdatesArea::currentVersions(findings, reader);
    }
    void postUpdateNotice(const std::string& title, const std::string& identifier)
    {
        updates_.postUpdateNotice(title, identifier);
    }
    void dropUpdateSteps(const PathSet& gone) { updates_.dropUpdateSteps(gone); }
    void keepFailedUpdateSteps(const PathSet& finished) { updates_.keepFailedUpdateSteps(finished); }
    UpdateDoorRef installDoor() const { return updates_.installDoor(); }
    bool canRunUpdate(const ItemPath& path) const { return updates_.canRunUpdate(path); }
    void runUpdates(std::vector<UpdateFinding> findings) { updates_.runUpdates(std::move(findings)); }
    void runUpdate(ItemPath path) { updates_.runUpdate(std::move(path)); }
    void putBackOldVersions() { updates_.putBackOldVersions(); }
    void closeUpdateDone() { updates_.closeUpdateDone(); }
    void refreshOpenForUpdate() { updates_.refreshOpenForUpdate(); }
    void refreshAfterActivation() { updates_.refreshAfterActivation(); }

    // Loading the app list and keeping it current (`AppListArea`).

    /// Loads the list; then starts icons, sizes, the leftovers search and the updates' refresh.
    void load(std::function<void()> done = {}) { appList_.load(std::move(done)); }
    Matcher makeMatcher(FileSystemRef fs = nullptr) const { return appList_.makeMatcher(std::move(fs)); }
    void loadIcons() { appList_.loadIcons(); }
    void measureSizes() { appList_.measureSizes(); }
    void refreshSuggestions() { appList_.refreshSuggestions(); }
    static AppIcon bundleIcon(const FileSystem& fs, const ItemPath& bundle)
    {
        return AppListArea::bundleIcon(fs, bundle);
    }

    // App list actions (`AppListArea`).

    void take(const std::vector<platform::URL>& urls) { appList_.take(urls); }
    void toggleTick(ItemPath path) { appList_.toggleTick(std::move(path)); }
    void untick(ItemPath path) { appList_.untick(std::move(path)); }
    void clearTicks() { appList_.clearTicks(); }
    void tickAllShown() { appList_.tickAllShown(); }
    void untickAll() { appList_.untickAll(); }
    void hide(AppIdentity app) { appList_.hide(std::move(app)); }
    void unhide(const std::string& lowerID) { appList_.unhide(lowerID); }
    std::optional<AppRow> selectedRow() const { return appList_.selectedRow(); }

    // Finding an app's files and its plan (`FilesArea`).

    /// Shows what belongs to the app at the path, or nothing.
    void findFiles(std::optional<ItemPath> path) { files_.findFiles(std::move(path)); }
    /// Searches the items of these apps together.
    void findFilesOf(std::vector<AppIdentity> apps) { files_.findFilesOf(std::move(apps)); }
    /// Searches the ticked batch, or the chosen app when none is ticked.
    void ticksChanged() { files_.ticksChanged(); }
    void tickMatch(const ItemPath& path, bool ticked) { files_.tickMatch(path, ticked); }
    void untickMatch(const std::vector<ItemPath>& paths, bool ticked) { files_.untickMatch(paths, ticked); }
    /// Whether the Uninstall action may run now.
    bool canUninstall() const { return files_.canUninstall(); }
    /// Runs `then` once a plan is published and no search runs, or after 333 steps of 0.03 seconds.
    void waitForPlan(std::function<void()> then) { files_.waitForPlan(std::move(then)); }

    // Leftovers of removed apps (`LeftoversArea`).

    /// Searches with the receipts the last load read.
    void searchLeftovers() { leftovers_.searchLeftovers(appList_.receipts()); }
    void stopLeftoverSearch() { leftovers_.stopLeftoverSearch(); }
    std::vector<Match> tickedSure() const { return leftovers_.tickedSure(); }
    /// Asks to move the ticked sure leftovers (`fromApps`) or every ticked leftover of the leftovers
    /// area, by a confirmation in `confirming`; "sure.nothing" when none of them can move. Nothing
    /// while `working`, before a search has answered, or with nothing ticked.
    void confirmSureLeftovers(bool fromApps) { moves_.confirmSureLeftovers(fromApps); }
    static bool isLeftoverSearchLate(const std::stop_token& job, const StopFlag& stop)
    {
        return LeftoversArea::isLeftoverSearchLate(job, stop);
    }
    static Leftovers::KnownToSystem knownToSystem(const Places& env) { return LeftoversArea::knownToSystem(env); }

    // Browser extensions (`ExtensionsArea`).

    void setExtensionTicks(PathSet ticks) { extensions_.setExtensionTicks(std::move(ticks)); }
    void rebuildExtensionPlan() { extensions_.rebuildExtensionPlan(); }
    std::string extensionActionTitle() const { return extensions_.extensionActionTitle(); }
    /// Hands the extension plan to the move, which asks the ticked extensions' browsers to quit first
    /// (forcing them with `quitBrowsers`) and moves nothing while one still runs. Nothing without a
    /// plan, with nothing ticked in it, or while `working`.
    void removeExtensions(bool quitBrowsers) { moves_.removeExtensions(quitBrowsers); }

    // Ways in: URL requests and intents (`WaysInArea`). Each loads the app list first when it never was, acts on the
    // main queue and ends its request; names, identifiers and paths that match nothing give
    // "drop.notAnApp" and leave the list, the choice and the area as they were.

    /// Chooses an app by identifier (any letter case; the first listed), takes an app bundle by path
    /// as a drop, or shows what an app lying in the Trash left.
    Request open(const WayIn& wayIn, std::function<void()> done = {}) { return waysIn_.open(wayIn, std::move(done)); }
    /// Chooses the first app whose name is the given one in any letter case, else the first whose name
    /// holds it.
    Request uninstallNamed(std::string name, std::function<void()> done = {})
    {
        return waysIn_.uninstallNamed(std::move(name), std::move(done));
    }
    /// Waits while the leftovers search runs and the apps area shows, then asks to remove the sure
    /// leftovers, or says none is sure ("sure.none"); leaving the apps area ends it silently.
    Request removeSureLeftoversNow(std::function<void()> done = {})
    {
        return waysIn_.removeSureLeftoversNow(std::move(done));
    }
    /// Shows one app of the list: the apps area, no ticks, the app chosen.
    void selectApp(ItemPath path) { waysIn_.selectApp(std::move(path)); }

    // The Uninstall action and quitting open apps (`MoveArea`).

    using QuitWait = MoveArea::QuitWait;

    /// The Uninstall action: the plan shown, its running apps asked to quit first (forced with
    /// `quitFirst`). While a search runs it waits for the plan; after a quit left apps stuck, the forced
    /// action goes ahead even when the plain one may not.
    void uninstall(bool quitFirst) { moves_.uninstall(quitFirst); }
    /// Quits the plan's running apps on a background job, searches their files again keeping the user's
    /// ticks, and moves the fresh plan; apps that stay open end in `stuck` and nothing moves.
    void startMove(Plan plan, Area area, bool quitFirst) { moves_.startMove(std::move(plan), area, quitFirst); }
    /// The running apps of the plan, each once: an extension's browser, else the app; never the
    /// application itself.
    std::vector<Blocker> blockers(const Plan& plan) const { return moves_.blockers(plan); }
    /// Asks the blockers to quit (or forces them) and waits for them; gives those still open. Any thread.
    static std::vector<Blocker> quitBlockers(const std::vector<Blocker>& blockers, bool force, const Places& env,
                                             QuitWait wait)
    {
        return MoveArea::quitBlockers(blockers, force, env, wait);
    }
    /// Unticks the stuck apps and uninstalls the rest once their plan is there.
    void skipOpenApps() { moves_.skipOpenApps(); }

    // Moving to the Trash and back (`MoveArea`).

    /// Starts moving the approved items to the Trash on a background job and returns; ignored while
    /// `working`. The run is logged beside `journal.json` until the journal holding it is saved.
    void move(const Approval& approval, Area area) { moves_.move(approval, area); }
    /// Asks the running move to stop before its next item.
    void stopMove() { moves_.stopMove(); }
    /// Moves again what the result screen offers to retry.
    void retryStayed() { moves_.retryStayed(); }
    /// Asks to reset the app shown: its files go, the app stays. Waits for a running search first.
    void confirmReset() { moves_.confirmReset(); }
    /// Searches the application's own files and asks to move them; the move quits the application once
    /// its bundle is in the Trash.
    void removeSelf() { moves_.removeSelf(); }
    /// The bundle that counts as the application itself: the running program's in the live system, the
    /// installed app of the own identifier on a Mac in a folder.
    std::optional<ItemPath> ownBundle() const { return moves_.ownBundle(); }
    /// The run the command for the last removal puts back: the newest, unless it was put back, has
    /// no entries or is still being swept.
    std::optional<JournalRun> lastPutBackRun() const { return moves_.lastPutBackRun(); }
    /// Whether there is such a run, without copying it.
    bool hasLastPutBackRun() const { return moves_.hasLastPutBackRun(); }
    /// Returns the run's entries from the Trash on a background job and returns; ignored while
    /// `working` and for the run being swept.
    void putBack(const JournalRun& run) { moves_.putBack(run); }
    /// The items of a move still on disk after its sweep: the plan's (but for what moved, what lies
    /// in a planned app's bundle, information and maker folders), then what the sweep's last search
    /// found beyond the plan. Any thread.
    static std::vector<Match> stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                               const std::vector<Match>& found)
    {
        return MoveArea::stayedAfterSweep(moved, plan, env, found);
    }

private:
    UninstallModel(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main);
    void wireHooks();
    void observeApps();
    /// Publishes the journal read on the background job, then runs the search that waited for it.
    void takeJournal(Journal read);

    std::shared_ptr<const Context> context_;
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    AppEvents appEvents_;
    std::vector<AppEvents::Registration> appWatch_;
    std::shared_ptr<JournalFile> journalStore_;
    /// The list loaded before the journal was read: the search of leftovers waits for the journal.
    bool leftoversAfterJournal_ = false;
    ExtensionsArea extensions_;
    UpdatesArea updates_;
    LeftoversArea leftovers_;
    AppListArea appList_;
    FilesArea files_;
    MoveArea moves_;
    WaysInArea waysIn_;
};

} // namespace uninstall
