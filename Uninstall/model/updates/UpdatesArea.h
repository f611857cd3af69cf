#pragma once

#include "TessaryKit/selection/ListSelection.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/environment/UpdateNotices.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "UninstallCore/catalog/BundleReader.h"
#include "UninstallCore/updates/UpdateReport.h"
#include "UninstallCore/updates/UpdateRun.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

/// Checking for updates of other apps, installing them, and what the shown updates wait for.
/// Writes `updateSettings`, `updateReport`, `checkingUpdates`, `updateTicks`, `updateSteps`,
/// `updatingNow`, `updateJobs`, `updateDone` and `openForUpdate`.
class UpdatesArea {
public:
    using Context = tessary::ui::AppContext;
    using PathSet = ModelFields::PathSet;

    UpdatesArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
                ModelFields& fields);
    UpdatesArea(const UpdatesArea&) = delete;
    UpdatesArea& operator=(const UpdatesArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life: a job never outlives the
    /// model, and a job that ends after it does nothing.
    void adopt(std::weak_ptr<UpdatesArea> self) { self_ = std::move(self); }
    /// Called once the apps on disk changed under an update run or its put back.
    std::function<void()> onAppsChanged;

    /// Where update notices go; none posts nothing. The application hands in the desktop's.
    UpdateNoticesRef updateNotices;
    /// Whether the application is in front, as the application tells it.
    bool applicationActive = true;

    // Checking for updates of other apps.

    /// The settings switch, stored under "updates.enabled"; switching off drops a running check, the
    /// report, the ticks and the steps at once.
    void setUpdateChecks(bool on);
    /// Starts a check of the installed apps but the application itself, unless checks are off or one
    /// runs; the report publishes with the installable findings ticked.
    void checkUpdates();
    /// Publishes a report with its default ticks and no steps.
    void publishReport(UpdateReport report);
    /// The only way the update ticks change; a new set of ticked paths refreshes `openForUpdate`.
    void setUpdateTicks(tessary::ListSelection<ItemPath> ticks) { fields_.updateTicks.set(std::move(ticks)); }
    /// The findings of the report whose apps are ticked, in report order.
    std::vector<UpdateFinding> tickedUpdates() const;
    /// The title of the updates area's run button.
    std::string updateActionTitle() const;
    /// The installed version of each finding's app but macOS, read anew; an app that cannot be read has
    /// no entry. Any thread.
    static std::map<ItemPath, BundleVersion> currentVersions(const std::vector<UpdateFinding>& findings,
                                                             const BundleReader& reader);
    /// Asks `updateNotices` for leave and posts the notice on a background job; silent on refusal.
    void postUpdateNotice(const std::string& title, const std::string& identifier);
    /// Forgets the steps of apps whose update finding went away.
    void dropUpdateSteps(const PathSet& gone);
    /// Keeps only the failed steps of apps that did not finish.
    void keepFailedUpdateSteps(const PathSet& finished);
    /// The door of update installs: the environment's, else one that refuses all but its Trash.
    UpdateDoorRef installDoor() const { return env_.updateDoor(); }

    // Installing updates of other apps.

    /// Whether the finding of the app can be installed from here: there is one, and it need not run
    /// in Terminal.
    bool canRunUpdate(const ItemPath& path) const;
    /// Starts installing the findings on a background job and returns; each app's step publishes as it
    /// comes, then the result card. Nothing with no findings, while a run goes or with checks off.
    void runUpdates(std::vector<UpdateFinding> findings);
    /// Runs the finding of one app, when the report has one.
    void runUpdate(ItemPath path);
    /// Whether a run started and has not ended on the main queue yet.
    bool running() const { return runWork_.has_value(); }
    /// Asks the running run to stop; it ends as a stopped run does.
    void stopRun();
    /// Brings back the old versions the last run replaced, once; nothing while a put back runs.
    void putBackOldVersions();
    /// True while old versions of an update run are being put back.
    bool puttingBack() const { return puttingBack_; }
    /// Closes the result card: the apps updated or handed over leave the report (unless their old
    /// versions came back), only the failed steps stay, and the list reloads after an update.
    void closeUpdateDone();

    // What the shown updates wait for.

    /// The names of the ticked apps that must quit before their update, found on a background job;
    /// only the newest refresh publishes.
    void refreshOpenForUpdate();
    /// Raised by each refresh of `openForUpdate`; only the newest may publish.
    std::int64_t openToken() const { return openToken_; }
    /// Drops the shown update findings whose apps changed, moved or went since the check, found on a
    /// background job; does nothing while a check or an install runs or a result card shows.
    void refreshAfterActivation();

private:
    void finishUpdateRun(const std::vector<UpdateFinding>& findings, std::vector<UpdateRun::Outcome> outcomes,
                         std::map<ItemPath, std::string> names, const PathSet& byBrew);
    void appsChanged() const;

    std::shared_ptr<const Context> context_;
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    std::weak_ptr<UpdatesArea> self_;
    std::optional<Task> checkTask_;
    std::optional<Task> runWork_;
    std::int64_t openToken_ = 0;
    bool puttingBack_ = false;
};

} // namespace uninstall
