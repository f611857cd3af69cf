/*
 * Finds files left behind by removed apps and publishes them with a plan, the subset the rule is
 * sure of and the suggestion cards. Snapshots of the installed apps and the journal are taken
 * first, a low-priority job does the reading, and one posted step writes the results so that they
 * match each other. While `leftovers` has no value, a search counts as running; stopping puts an
 * empty list there. Starting again cancels the job before it, so an overtaken search does not
 * publish.
 */
#include "Uninstall/model/state/SuggestionCards.h"
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/words/Words.h"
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
    Plan plan;
    /// The leftover cards' matches: the sure ones, and the rest.
    MatchList sureCard;
    MatchList otherCard;
};

// Each folder listing and size reading of the report may take this long.
constexpr double listingSeconds = 2.0;

} // namespace

// True when either the job was cancelled or the shared stop flag is on; the report gets this as
// its signal to end early.
bool UninstallModel::isLeftoverSearchLate(const std::stop_token& job, const StopFlag& stop)
{
    return job.stop_requested() || stop.on();
}

Leftovers::KnownToSystem UninstallModel::knownToSystem(const Places& env)
{
    // A fixture gets a fixed false, so its results do not depend on what the running system knows.
    if (env.isFixture())
        return [](const std::string&) { return false; };
    return [env](const std::string& id) { return env.knownToSystem(id); };
}

void UninstallModel::searchLeftovers()
{
    if (leftoverTask)
        leftoverTask->cancel();
    const InstalledApps apps = installed();
    const std::vector<RemovedApp> removed = SureLeftovers::removedFromJournal(journal().runs);
    Leftovers search{.fs = env_.fs(),
                     .roots = env_.roots(),
                     .installed = apps,
                     .now = env_.now(),
                     .knownToSystem = knownToSystem(env_)};

    const ItemPath library = env_.roots().homeLibrary();
    // A library on a network volume is not searched: an empty list, the flag and the unread folder
    // are published at once, and no job starts.
    if (env_.fs()->isNetwork(library)) {
        leftovers.set(std::vector<Match>{});
        leftoversNotSearched.set(true);
        unreadFolders.set({library});
        refreshSuggestions();
        return;
    }
    leftovers.set(std::nullopt);
    leftoversNotSearched.set(false);
    // The flag is shared with earlier jobs, so clearing it clears it for them too. Their own
    // cancelled token is what still ends them, which is why the cancel above must come first.
    searchStop->set(false);

    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    leftoverTask = Task::start(Priority::utility, [weak, search = std::move(search), stop = searchStop, env = env_,
                                                   removed, found = receipts, main = main_](std::stop_token job) {
        auto report = search.report(listingSeconds, [&] { return isLeftoverSearchLate(job, *stop); });
        if (job.stop_requested())
            return;
        SureLeftovers rule(env.fs(), env.roots(), search.installed, env.now(), removed, found, env.signatures().get(),
                           platform::process::userID());
        auto sure = rule.find(report.matches).first;
        std::vector<ItemPath> surePaths;
        surePaths.reserve(sure.size());
        for (const auto& match : sure)
            surePaths.push_back(match.path);
        // The plan covers every match and has the sure ones ticked; with five matches of which two
        // are sure, the cards get two and three.
        Plan plan(Purpose::leftovers, {}, report.matches);
        plan.setTicks(surePaths, true);
        const std::unordered_set<ItemPath> sureSet(surePaths.begin(), surePaths.end());
        std::vector<Match> others;
        for (const auto& match : report.matches)
            if (!sureSet.contains(match.path))
                others.push_back(match);
        // Copied from `sure` before the moves below empty it; `others` likewise had to be filled
        // before the report is moved.
        MatchList sureCard(sure);
        auto result = std::make_shared<LeftoverResult>(LeftoverResult{.report = std::move(report),
                                                                      .rule = std::move(rule),
                                                                      .sure = std::move(sure),
                                                                      .plan = std::move(plan),
                                                                      .sureCard = std::move(sureCard),
                                                                      .otherCard = MatchList(std::move(others))});
        main->post([weak, job, result] {
            const auto model = weak.lock();
            if (!model || job.stop_requested())
                return;
            model->leftovers.set(std::move(result->report.matches));
            model->unreadFolders.set(std::move(result->report.unread));
            model->sureRule = std::move(result->rule);
            model->sure.set(std::move(result->sure));
            model->leftoverPlan.set(std::move(result->plan));
            model->suggestions.set(suggestionCards(*model, result->sureCard, result->otherCard));
        });
    });
}

void UninstallModel::stopLeftoverSearch()
{
    searchStop->set(true);
    if (leftoverTask)
        leftoverTask->cancel();
    // Results already published stay. Otherwise the empty list and plan end the waiting state,
    // since the cancelled job will publish nothing.
    if (leftovers())
        return;
    leftovers.set(std::vector<Match>{});
    leftoverPlan.set(Plan(Purpose::leftovers, {}, {}));
}

std::vector<Match> UninstallModel::tickedSure() const
{
    // Before a plan exists there are no ticks to go by, so all sure leftovers count.
    if (!leftoverPlan())
        return sure();
    std::vector<Match> ticked;
    for (const auto& match : sure())
        if (leftoverPlan()->isTicked(match.path))
            ticked.push_back(match);
    return ticked;
}

} // namespace uninstall
