#pragma once

#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/executor/Task.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "Uninstall/model/fields/StopFlag.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/receipts/Receipt.h"
#include "UninstallCore/suggestions/Suggestion.h"

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace uninstall {

/// What removed apps left: the search for it and the sure leftovers among it.
/// Writes `leftovers`, `leftoversNotSearched`, `unreadFolders`, `sure` and `leftoverPlan`.
class LeftoversArea {
public:
    LeftoversArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields);
    LeftoversArea(const LeftoversArea&) = delete;
    LeftoversArea& operator=(const LeftoversArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<LeftoversArea> self) { self_ = std::move(self); }
    /// Called in the step that publishes a search, with the leftover cards' matches: the sure ones, and
    /// the rest.
    std::function<void(const MatchList& sure, const MatchList& other)> onFound;
    /// Called once a search was skipped and published no leftovers.
    std::function<void()> onSkipped;

    /// Starts a new search with the installer receipts the last load read, replacing a running one, on
    /// a background job whose results publish in one step: `leftovers`, `unreadFolders`, `sureRule`,
    /// `sure` and `leftoverPlan` (every leftover, the sure ones ticked). Skipped when the home Library
    /// lies on a network volume, which `leftoversNotSearched` and `unreadFolders` then say.
    void searchLeftovers(std::vector<Receipt> receipts);
    /// Stops the running search; when it has not answered yet, publishes no leftovers and an empty
    /// plan at once, and the stopped search never publishes.
    void stopLeftoverSearch();
    /// Whether a search was ever started on a background job.
    bool hasSearchJob() const { return task_.has_value(); }
    /// The rule set of the last search, written in the step that writes `sure`.
    const std::optional<SureLeftovers>& sureRule() const { return sureRule_; }
    /// The sure leftovers ticked in `leftoverPlan`, in order; all of `sure` without a plan.
    std::vector<Match> tickedSure() const;
    /// The stop question of a leftovers search: its job was cancelled, or `stop` is on.
    static bool isLeftoverSearchLate(const std::stop_token& job, const StopFlag& stop);
    /// Whether the system knows an app by an identifier, as the leftovers search asks it: never in
    /// the test environments, else the environment's answer (none: it knows none). Any thread.
    static Leftovers::KnownToSystem knownToSystem(const Places& env);

private:
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    std::weak_ptr<LeftoversArea> self_;
    std::optional<SureLeftovers> sureRule_;
    std::optional<Task> task_;
    std::shared_ptr<StopFlag> stop_ = std::make_shared<StopFlag>();
};

} // namespace uninstall
