#pragma once

#include "Uninstall/model/applist/AppListArea.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/finder/Lookup.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/games/Game.h"
#include "UninstallCore/knownapps/KnownApps.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/RemovalSummary.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// Finding the chosen apps' files and the plan made of them.
/// Writes `findings`, `plan`, `openIDs`, `finding`, `leftOut`, `stuck`, `showRemoved`, `removingSelf` and `result`.
class FilesArea {
public:
    FilesArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields, AppListArea& apps);
    FilesArea(const FilesArea&) = delete;
    FilesArea& operator=(const FilesArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<FilesArea> self) { self_ = std::move(self); }

    // What the area asks of the model above it.
    /// Rebuilds `summary` when no plan stands to do it.
    std::function<void()> updateSummary;

    void findFiles(std::optional<ItemPath> path);
    /// `fromCache`: the findings the lookup kept of a single app show while it searches.
    void findFilesOf(std::vector<AppIdentity> apps, bool fromCache = true);
    /// Reads the shown files afresh, as a move left them: those of the ticked apps, of the chosen app,
    /// or of an app in the Trash shown with no app chosen (only its leftovers, as when it was opened).
    /// Nothing while a search runs, which reads them as they are already.
    void findAgain();
    void ticksChanged();
    void tickMatch(const ItemPath& path, bool ticked);
    void untickMatch(const std::vector<ItemPath>& paths, bool ticked);
    bool canUninstall() const;
    void waitForPlan(std::function<void()> then);

    /// Stamp of the latest search for the chosen apps' files; a search answers only while it holds.
    std::int64_t planToken() const { return planToken_; }
    /// Starts a new stamp, which every older search no longer holds.
    std::int64_t nextPlanToken() { return ++planToken_; }
    /// Replaces the running search by one made elsewhere.
    void setFindingTask(Task task) { findingTask_ = std::move(task); }
    /// Cancels the running search, if any; it then never answers.
    void stopFinding();

    /// The summary a search made with the plan it publishes, taken by the summary's update that the plan's
    /// write runs, when the apps it refuses are `refused`: nothing otherwise, and the summary is made anew.
    std::optional<RemovalSummary> takeReadySummary(const std::unordered_set<std::string>& refused);
    /// The plan's apps that the protection rules refuse, as the summary counts them.
    static std::unordered_set<std::string> refusedApps(const Plan& plan, const Protection& protection,
                                                       bool removingSelf);

private:
    /// The ticked rows, in row order, split by what protection allows.
    struct TickedApps {
        std::vector<AppIdentity> allowed;
        std::vector<LeftOut> refused;
    };
    TickedApps tickedApps() const;
    void waitForPlanStep(int slept, std::function<void()> then);
    /// The app the list knows at the path: installed, else a row of the list.
    std::optional<AppIdentity> identityAt(const ItemPath& path) const;
    /// Shows the findings of the game at the path; false when it is no game.
    bool showGame(const ItemPath& path);
    void findTrashedApp(AppIdentity app);

    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    AppListArea& apps_;
    std::weak_ptr<FilesArea> self_;
    std::optional<Task> findingTask_;
    std::int64_t planToken_ = 0;
    /// A summary made off the main queue with the plan being published, and the apps it refused.
    std::optional<std::pair<RemovalSummary, std::unordered_set<std::string>>> readySummary_;
};

} // namespace uninstall
