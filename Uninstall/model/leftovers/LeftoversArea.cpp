/*
 * Searches for files that removed apps left behind and publishes them with the sure ones singled
 * out and a plan that has those ticked. The main queue gathers the inputs and starts a background
 * job. The job builds the report, the sure subset, the plan and both card lists, then posts them
 * back as one result. `leftovers` holding nothing means a search is under way, which stopping
 * relies on. Two signals end a search: the job's own token, and a stop flag shared by successive
 * searches.
 */
#include "Uninstall/model/leftovers/LeftoversArea.h"

#include "UninstallCore/removal/Plan.h"
#include "platform/system/ProcessInfo.h"

#include <unordered_set>
#include <utility>

namespace uninstall {

namespace {

/// What one leftovers search found, handed to the main queue whole so that it publishes in one step.
/// Everything is made on the search's job, the plan included, so the step only moves it in.
struct LeftoverResult {
    Leftovers::Report report;
    SureLeftovers rule;
    std::vector<Match> sure;
    // Holds every match of the report, with only the sure ones ticked.
    Plan plan;
    /// The leftover cards' matches: the sure ones, and the rest.
    MatchList sureCard;
    MatchList otherCard;
};

// Each folder listing and size reading of the report may take this long.
constexpr double listingSeconds = 2.0;

} // namespace

LeftoversArea::LeftoversArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields)
    : env_(std::move(env)), main_(std::move(main)), fields_(fields)
{
}

bool LeftoversArea::isLeftoverSearchLate(const std::stop_token& job, const StopFlag& stop)
{
    // Either signal is enough: the token belongs to one job, while the flag is the one
    // `stopLeftoverSearch` raises.
    return job.stop_requested() || stop.on();
}

Leftovers::KnownToSystem LeftoversArea::knownToSystem(const Places& env)
{
    // A fixture must not depend on what the machine running it has installed, so every identifier
    // is unknown there.
    if (env.isFixture())
        return [](const std::string&) { return false; };
    return [env](const std::string& id) { return env.knownToSystem(id); };
}

void LeftoversArea::searchLeftovers(std::vector<Receipt> receipts)
{
    // Cancelled first, so that an older search cannot publish over this one, nor over the skipped
    // state below.
    if (task_)
        task_->cancel();
    // These are copied on the main queue and captured by value, so the job does not read the
    // fields while the main queue may change them.
    const InstalledApps apps = fields_.installed();
    const std::vector<RemovedApp> removed = SureLeftovers::removedFromJournal(fields_.journal().runs);
    Leftovers search{.fs = env_.fs(),
                     .roots = env_.roots(),
                     .installed = apps,
                     .now = env_.now(),
                     .knownToSystem = knownToSystem(env_)};

    const ItemPath library = env_.roots().homeLibrary();
    if (env_.fs()->isNetwork(library)) {
        fields_.leftovers.set(std::vector<Match>{});
        fields_.leftoversNotSearched.set(true);
        fields_.unreadFolders.set({library});
        if (onSkipped)
            onSkipped();
        return;
    }
    // No value marks the search as unanswered; `stopLeftoverSearch` tests exactly this.
    fields_.leftovers.set(std::nullopt);
    fields_.leftoversNotSearched.set(false);
    // Lowers the flag an earlier stop may have left on, which would end this search at once. The
    // older job stays stopped by its own token.
    stop_->set(false);

    const std::weak_ptr<LeftoversArea> weak = self_;
    task_ = Task::start(Priority::utility, [weak, search = std::move(search), stop = stop_, env = env_, removed,
                                            found = std::move(receipts), main = main_](std::stop_token job) {
        auto report = search.report(listingSeconds, [&] { return isLeftoverSearchLate(job, *stop); });
        // A cancelled report may be cut short, so nothing is made of it.
        if (job.stop_requested())
            return;
        SureLeftovers rule(env.fs(), env.roots(), search.installed, env.now(), removed, found, env.signatures().get(),
                           platform::process::userID());
        auto sure = rule.find(report.matches).first;
        std::vector<ItemPath> surePaths;
        surePaths.reserve(sure.size());
        for (const auto& match : sure)
            surePaths.push_back(match.path);
        // Copies the matches, which must happen before `report` is moved into the result below.
        // With five matches of which two are sure, the plan lists five and ticks two, and the
        // other card gets three.
        Plan plan(Purpose::leftovers, {}, report.matches);
        plan.setTicks(surePaths, true);
        const std::unordered_set<ItemPath> sureSet(surePaths.begin(), surePaths.end());
        std::vector<Match> others;
        for (const auto& match : report.matches)
            if (!sureSet.contains(match.path))
                others.push_back(match);
        // Built before `sure` is moved away in the next statement.
        MatchList sureCard(sure);
        auto result = std::make_shared<LeftoverResult>(LeftoverResult{.report = std::move(report),
                                                                      .rule = std::move(rule),
                                                                      .sure = std::move(sure),
                                                                      .plan = std::move(plan),
                                                                      .sureCard = std::move(sureCard),
                                                                      .otherCard = MatchList(std::move(others))});
        // The token is asked again on the main queue, since a cancel can arrive between the post
        // and this step.
        main->post([weak, job, result] {
            const auto area = weak.lock();
            if (!area || job.stop_requested())
                return;
            auto& fields = area->fields_;
            fields.leftovers.set(std::move(result->report.matches));
            fields.unreadFolders.set(std::move(result->report.unread));
            area->sureRule_ = std::move(result->rule);
            fields.sure.set(std::move(result->sure));
            fields.leftoverPlan.set(std::move(result->plan));
            if (area->onFound)
                area->onFound(result->sureCard, result->otherCard);
        });
    });
}

void LeftoversArea::stopLeftoverSearch()
{
    stop_->set(true);
    if (task_)
        task_->cancel();
    // A search that has already answered keeps its findings; only an unanswered one gets the empty
    // ones.
    if (fields_.leftovers())
        return;
    fields_.leftovers.set(std::vector<Match>{});
    fields_.leftoverPlan.set(Plan(Purpose::leftovers, {}, {}));
}

std::vector<Match> LeftoversArea::tickedSure() const
{
    // Without a plan there are no ticks to go by, so every sure match counts.
    if (!fields_.leftoverPlan())
        return fields_.sure();
    std::vector<Match> ticked;
    for (const auto& match : fields_.sure())
        if (fields_.leftoverPlan()->isTicked(match.path))
            ticked.push_back(match);
    return ticked;
}

} // namespace uninstall
