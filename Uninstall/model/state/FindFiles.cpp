/*
 * Works out which files belong to the selected or ticked apps and publishes them as findings and a
 * tickable plan. A change of the ticks splits the ticked rows into allowed and refused ones and
 * searches the allowed; without ticks the selection is searched instead. A game selected alone is
 * read on the spot, while apps go through a background job that posts its result to the main
 * queue. A token raised by each request, together with the job's stop token, keeps an overtaken
 * result from being published.
 */
#include "Uninstall/model/state/UninstallModel.h"

#include "UninstallCore/games/Games.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/Sweep.h"

#include <algorithm>

namespace uninstall {

namespace {

/// What one search found: each app's findings in the order of the request, and the open ones.
struct Found {
    std::vector<Findings> findings;
    UninstallModel::TextSet openIDs;
};

} // namespace

void UninstallModel::findFiles(std::optional<ItemPath> path)
{
    // Raised before anything else, so a result already posted by an earlier search fails its token
    // check even on the paths below that start no new job.
    ++planToken;
    if (findingTask)
        findingTask->cancel();
    finding.set(false);
    leftOut.set({});
    stuck.set({});
    showRemoved.set(false);

    if (path) {
        removingSelf.set(false);
        const auto& ticks = list().ticks();
        if (ticks.current() != path && ticks.isShown(*path)) {
            AppList next = list();
            next.ticks().selectIfShown(*path);
            publishList(std::move(next)); // runs ticksChanged when the ticked set moved
        }
        if (const auto game = games.find(*path); game != games.end()) {
            Findings found = Games::findings(game->second, *env_.fs());
            findings.set(found);
            plan.set(Plan(std::vector<Findings>{found}));
            return;
        }
        std::optional<AppIdentity> identity;
        // The installed apps are asked first; the rows are the fallback for a path that only the
        // list knows.
        const auto& apps = installed().apps();
        if (const auto app =
                std::find_if(apps.begin(), apps.end(), [&](const AppIdentity& a) { return a.path == *path; });
            app != apps.end())
            identity = *app;
        else {
            const auto& rows = list().rows();
            if (const auto row =
                    std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == *path; });
                row != rows.end())
                identity = row->identity;
        }
        if (identity) {
            findFilesOf({*identity});
            return;
        }
    }
    // Reached with no path, or with one that neither the apps nor the rows know: there is nothing
    // to search, so the shared lookup is stopped too.
    if (lookup)
        lookup->cancel();
    findings.set(std::nullopt);
    plan.set(std::nullopt);
}

void UninstallModel::findFilesOf(std::vector<AppIdentity> apps)
{
    if (findingTask)
        findingTask->cancel();
    finding.set(true);
    openIDs.set({});
    const std::int64_t token = ++planToken;
    auto search = lookup ? lookup : std::make_shared<Lookup>(makeMatcher());

    std::optional<Plan> cachedPlan;
    std::optional<Findings> shown;
    // Only a single app is shown from the cache, with `finding` still true. The copy in
    // `cachedPlan` later reveals changed ticks: if it had a and b ticked and the user unticked b,
    // {a} differs from {a, b}, and the shown plan is handed to the sweep with the fresh findings.
    if (apps.size() == 1 && !games.contains(apps.front().path))
        if (auto cached = search->cached(apps.front().path)) {
            shown = std::move(*cached);
            cachedPlan = Plan(std::vector<Findings>{*shown});
        }
    findings.set(shown);
    plan.set(cachedPlan);

    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    findingTask = Task::start(Priority::userInitiated, [weak, token, apps = std::move(apps), games = games, search,
                                                        env = env_, main = main_, cachedPlan](std::stop_token stop) {
        std::vector<AppIdentity> searched;
        for (const auto& app : apps)
            if (!games.contains(app.path))
                searched.push_back(app);
        std::map<ItemPath, Findings> byApp;
        if (!searched.empty()) {
            // The lookup answers only its newest request. A request this job outran (one it cancelled)
            // may still be counted after it: ask again until answered, unless this job was cancelled.
            auto found = search->findings(searched);
            while (!found && !stop.stop_requested())
                found = search->findings(searched);
            if (!found)
                return;
            for (std::size_t i = 0; i < searched.size() && i < found->size(); ++i)
                byApp.emplace(searched[i].path, (*found)[i]);
        }
        for (const auto& app : apps)
            if (const auto game = games.find(app.path); game != games.end())
                byApp.emplace(app.path, Games::findings(game->second, *env.fs()));
        auto result = std::make_shared<Found>();
        // Walking the request again restores its order, which the map sorted by path has lost. An
        // app without an entry adds no findings but can still be counted as open.
        for (const auto& app : apps) {
            if (const auto entry = byApp.find(app.path); entry != byApp.end())
                result->findings.push_back(entry->second);
            // The application itself is never reported open.
            if (app.bundleID != env.selfID() &&
                env.isOpen(
                    Blocker{.name = app.displayName.value_or(app.name), .path = app.path, .ids = {app.bundleID}}))
                result->openIDs.insert(app.bundleID);
        }
        if (stop.stop_requested())
            return;
        main->post([weak, token, result, cachedPlan, stop] {
            const auto model = weak.lock();
            if (!model || stop.stop_requested() || model->planToken != token)
                return;
            model->findings.set(result->findings.size() == 1 ? std::optional(result->findings.front()) : std::nullopt);
            model->openIDs.set(result->openIDs);
            // Ticks the user changed on the plan shown from the cache outlive the fresh search.
            if (model->plan() && cachedPlan && model->plan()->ticked() != cachedPlan->ticked())
                model->plan.set(Sweep::plan(result->findings, *model->plan()));
            else
                model->plan.set(Plan(result->findings));
            model->finding.set(false);
        });
    });
}

void UninstallModel::ticksChanged()
{
    // The ticked rows, in row order, are split before anything is written; only the identities to
    // search are copied.
    const auto protection = this->protection();
    const auto& ticks = list().ticks();
    bool anyTicked = false;
    std::vector<AppIdentity> allowed;
    std::vector<LeftOut> refused;
    for (const auto& row : list().rows()) {
        if (!ticks.isSelected(row.id()))
            continue;
        anyTicked = true;
        if (const auto refusal = protection.refusalFor(row.identity))
            refused.push_back({.name = row.identity.displayName.value_or(row.identity.name), .refusal = *refusal});
        else
            allowed.push_back(row.identity);
    }

    // A change that leaves no app ticked keeps the result of the last app removal on show; one
    // that leaves any ticked clears it.
    if (result() && result()->area == Area::apps && !list().tickedPaths().empty())
        result.set(std::nullopt);
    if (!anyTicked) {
        leftOut.set({});
        findFiles(selection());
        return;
    }
    stuck.set({});
    removingSelf.set(false);
    // When all ticked apps are refused, `allowed` is empty: the job skips the lookup and publishes
    // an empty plan, while `leftOut` names the refusals.
    findFilesOf(std::move(allowed));
    leftOut.set(std::move(refused));
}

// Edits a copy, because writing the plan is what makes its hook refresh the summary; without a
// plan the refresh is called directly.
void UninstallModel::tickMatch(const ItemPath& path, bool ticked)
{
    if (plan()) {
        auto next = *plan();
        next.setTick(path, ticked);
        plan.set(std::move(next));
    } else {
        updateSummary();
    }
}

// Sets all the given paths to `ticked`, so true ticks them. One write covers the batch, and the
// summary is refreshed once instead of once per path.
void UninstallModel::untickMatch(const std::vector<ItemPath>& paths, bool ticked)
{
    if (plan()) {
        auto next = *plan();
        next.setTicks(paths, ticked);
        plan.set(std::move(next));
    } else {
        updateSummary();
    }
}

bool UninstallModel::canUninstall() const
{
    if (working())
        return false;
    // During a search the plan may be missing, so the answer rests on the selected row: nothing
    // ticked, and no refusal for that app.
    if (finding()) {
        const auto row = selectedRow();
        return list().tickedPaths().empty() && row && !protection().refusalFor(row->identity);
    }
    if (!summary() || summary()->button() == RemovalSummary::Button::none() ||
        summary()->button() == RemovalSummary::Button::refused())
        return false;
    return !summary()->plan().ticked().empty();
}

void UninstallModel::waitForPlan(std::function<void()> then) { waitForPlanStep(0, std::move(then)); }

void UninstallModel::waitForPlanStep(int slept, std::function<void()> then)
{
    // 333 sleeps of 0.03 s come to 9.99 s. After that `then` runs even if no plan arrived, so it
    // has to check for one itself. It is dropped without running if the model goes away first.
    constexpr int mostSleeps = 333;
    if ((plan() && !finding()) || slept >= mostSleeps) {
        then();
        return;
    }
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    main_->after(0.03, [weak, slept, then = std::move(then)]() mutable {
        if (const auto model = weak.lock())
            model->waitForPlanStep(slept + 1, std::move(then));
    });
}

} // namespace uninstall
