/*
 * Finds what belongs to the ticked apps or the selected row and publishes it as findings, open
 * apps and a plan. Games are answered at once on the main thread; other apps go through one
 * background job that posts its result back. A new request cancels the running job and raises
 * `planToken_`, and a posted result with an older token is dropped. Ticks go before the selection,
 * and once the last tick is gone the selected row is searched again. Around the write of a
 * finished plan a ready-made summary is left out for `takeReadySummary`.
 */
#include "Uninstall/model/files/FilesArea.h"

#include "UninstallCore/games/Games.h"
#include "UninstallCore/removal/Protection.h"
#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/wayin/WayIn.h"
#include "platform/system/ProcessInfo.h"

#include <algorithm>
#include <utility>

namespace uninstall {

namespace {

/// What one search found: each app's findings in the order of the request, and the open ones.
struct Found {
    std::vector<Findings> findings;
    ModelFields::TextSet openIDs;
    /// The plan of the findings and its summary, made off the main queue: both grow with the items.
    std::optional<Plan> plan;
    std::optional<RemovalSummary> summary;
    // Kept beside the summary because the summary holds only for this set of refused apps.
    std::unordered_set<std::string> refused;
};

} // namespace

FilesArea::FilesArea(Places env, std::shared_ptr<MainExecutor> main, ModelFields& fields, AppListArea& apps)
    : env_(std::move(env)), main_(std::move(main)), fields_(fields), apps_(apps)
{
}

// Only requests the stop: the job ends where it next checks its stop token, and `finding` is left
// for the caller to write.
void FilesArea::stopFinding()
{
    if (findingTask_)
        findingTask_->cancel();
}

void FilesArea::findFiles(std::optional<ItemPath> path)
{
    // Outdates whatever an earlier search still posts, also for the branches below that start no
    // search and so raise no token of their own.
    ++planToken_;
    stopFinding();
    fields_.finding.set(false);
    fields_.leftOut.set({});
    fields_.stuck.set({});
    fields_.showRemoved.set(false);

    if (path) {
        fields_.removingSelf.set(false);
        const auto& ticks = fields_.list().ticks();
        // A row that is not shown is not selected, yet its files are still looked up below.
        if (ticks.current() != path && ticks.isShown(*path)) {
            AppList next = fields_.list();
            next.ticks().selectIfShown(*path);
            apps_.publishList(std::move(next)); // runs ticksChanged when the ticked set moved
        }
        if (showGame(*path))
            return;
        if (auto identity = identityAt(*path)) {
            findFilesOf({std::move(*identity)});
            return;
        }
    }
    // Reached with no path, or with one that neither the installed apps nor the rows know.
    if (const auto& lookup = apps_.lookup())
        lookup->cancel();
    fields_.findings.set(std::nullopt);
    fields_.plan.set(std::nullopt);
}

// Needs no job, so `finding` stays false. A false answer means the path is no game and nothing was
// written, so the caller can go on to an ordinary search.
bool FilesArea::showGame(const ItemPath& path)
{
    const auto& games = apps_.games();
    const auto game = games.find(path);
    if (game == games.end())
        return false;
    Findings found = Games::findings(game->second, *env_.fs());
    fields_.findings.set(found);
    fields_.plan.set(Plan(std::vector<Findings>{found}));
    return true;
}

// The installed apps are asked before the rows, so their identity wins when both know the path.
// The copy stays valid while the caller writes fields.
std::optional<AppIdentity> FilesArea::identityAt(const ItemPath& path) const
{
    const auto& apps = fields_.installed().apps();
    if (const auto app = std::find_if(apps.begin(), apps.end(), [&](const AppIdentity& a) { return a.path == path; });
        app != apps.end())
        return *app;
    const auto& rows = fields_.list().rows();
    if (const auto row = std::find_if(rows.begin(), rows.end(), [&](const AppRow& r) { return r.id() == path; });
        row != rows.end())
        return row->identity;
    return std::nullopt;
}

// Repeats the search for what is on show: the ticked apps, else the selected row, else a trashed
// app. A search already running is left to finish. Passing `false` below keeps cached findings
// from being shown first, so the old plan is cleared until the new one arrives.
void FilesArea::findAgain()
{
    if (fields_.finding())
        return;
    const auto& list = fields_.list();
    if (!list.tickedPaths().empty()) {
        findFilesOf(tickedApps().allowed, false);
        return;
    }
    if (const auto& chosen = fields_.selection()) {
        if (showGame(*chosen))
            return;
        if (auto identity = identityAt(*chosen))
            findFilesOf({std::move(*identity)}, false);
        // Ends here even when nothing knows the selected path any more, so the trashed app is
        // searched only with no ticks and no selection.
        return;
    }
    const auto& shown = fields_.findings();
    if (shown && WayIn::isTrashedApp(shown->app.path, env_.roots(), platform::process::userID()))
        findTrashedApp(shown->app);
}

// Uses a matcher of its own instead of the shared lookup, and leaves the findings on show in place
// until the new ones arrive.
void FilesArea::findTrashedApp(AppIdentity app)
{
    stopFinding();
    fields_.finding.set(true);
    const std::int64_t token = ++planToken_;
    // Held weakly, so a long search does not keep the area alive.
    const std::weak_ptr<FilesArea> weak = self_;
    findingTask_ =
        Task::start(Priority::userInitiated, [weak, token, app = std::move(app), matcher = apps_.makeMatcher(),
                                              main = main_](std::stop_token stop) {
            auto found = std::make_shared<Findings>(matcher.search(app, {}, [stop] { return stop.stop_requested(); }));
            if (stop.stop_requested())
                return;
            main->post([weak, token, found, stop] {
                const auto area = weak.lock();
                // Checked again on the main thread, because a cancel or a newer request may come
                // between the post and this call.
                if (!area || stop.stop_requested() || area->planToken_ != token)
                    return;
                area->fields_.findings.set(*found);
                // The bundle is in the Trash already: only what it left is offered.
                area->fields_.plan.set(Plan::forTrashedApp(*found));
                area->fields_.finding.set(false);
            });
        });
}

// Searches all of `apps` in one job. For a single app that is no game, cached findings are shown
// at once, if allowed, while the fresh search runs; otherwise findings and plan are cleared until
// it answers. An empty list is valid and ends in a plan of no apps.
void FilesArea::findFilesOf(std::vector<AppIdentity> apps, bool fromCache)
{
    stopFinding();
    fields_.finding.set(true);
    fields_.openIDs.set({});
    const std::int64_t token = ++planToken_;
    // Without a shared lookup the search makes its own; the job's copy of the pointer keeps either
    // one alive.
    auto search = apps_.lookup() ? apps_.lookup() : std::make_shared<Lookup>(apps_.makeMatcher());
    const auto& games = apps_.games();

    std::optional<Plan> cachedPlan;
    std::optional<Findings> shown;
    if (fromCache && apps.size() == 1 && !games.contains(apps.front().path))
        if (auto cached = search->cached(apps.front().path)) {
            shown = std::move(*cached);
            cachedPlan = Plan(std::vector<Findings>{*shown});
        }
    fields_.findings.set(shown);
    fields_.plan.set(cachedPlan);

    const std::weak_ptr<FilesArea> weak = self_;
    // What the job needs of the model is copied in here, since the fields may only be read on the
    // main thread.
    findingTask_ =
        Task::start(Priority::userInitiated, [weak, token, apps = std::move(apps), games = games, search, env = env_,
                                              main = main_, cachedPlan, protection = apps_.protection(),
                                              removingSelf = fields_.removingSelf()](std::stop_token stop) {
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
                // Answers are matched to apps by position; a shorter answer leaves the later apps
                // without findings instead of reading past its end.
                for (std::size_t i = 0; i < searched.size() && i < found->size(); ++i)
                    byApp.emplace(searched[i].path, (*found)[i]);
            }
            for (const auto& app : apps)
                if (const auto game = games.find(app.path); game != games.end())
                    byApp.emplace(app.path, Games::findings(game->second, *env.fs()));
            auto result = std::make_shared<Found>();
            // Walks the request, not the sorted map: for apps Z and A the map holds A first, yet
            // the findings come out as Z, A.
            for (const auto& app : apps) {
                if (const auto entry = byApp.find(app.path); entry != byApp.end())
                    result->findings.push_back(entry->second);
                // The application itself is never reported open.
                if (app.bundleID != env.selfID() &&
                    env.isOpen(
                        Blocker{.name = app.displayName.value_or(app.name), .path = app.path, .ids = {app.bundleID}}))
                    result->openIDs.insert(app.bundleID);
            }
            result->plan = Plan(result->findings);
            result->refused = refusedApps(*result->plan, protection, removingSelf);
            result->summary = RemovalSummary(*result->plan, result->openIDs, result->refused);
            if (stop.stop_requested())
                return;
            main->post([weak, token, result, cachedPlan, stop] {
                const auto area = weak.lock();
                if (!area || stop.stop_requested() || area->planToken_ != token)
                    return;
                auto& fields = area->fields_;
                // Ticks the user changed on the plan shown from the cache outlive the fresh search.
                const bool ticksKept = fields.plan() && cachedPlan && fields.plan()->ticked() != cachedPlan->ticked();
                // For example, the cached plan ticked A and B and the user unticked B: the sets
                // differ, so the plan on show goes into the new one. With unchanged ticks the
                // job's own plan is used.
                std::optional<Plan> kept;
                if (ticksKept)
                    kept = Sweep::plan(result->findings, *fields.plan());
                // Moves the findings out, so `kept` has to be made before this.
                fields.findings.set(result->findings.size() == 1 ? std::optional(std::move(result->findings.front()))
                                                                 : std::nullopt);
                // Written before the plan, because the plan's write brings the summary up to date
                // and that depends on the open apps.
                fields.openIDs.set(result->openIDs);
                if (kept) {
                    fields.plan.set(std::move(*kept));
                } else {
                    // Offered only during the write of the plan it was made for; the reset
                    // afterwards keeps an untaken summary from being matched to a later plan.
                    area->readySummary_.emplace(std::move(*result->summary), std::move(result->refused));
                    fields.plan.set(std::move(*result->plan));
                    area->readySummary_.reset();
                }
                // Comes last, so whoever sees `finding` turn false already has the new plan.
                fields.finding.set(false);
            });
        });
}

// Gives the summary once, and only for the refusals it was made with: made for {a} and asked with
// {a, b}, it gives nothing and the caller must build its own.
std::optional<RemovalSummary> FilesArea::takeReadySummary(const std::unordered_set<std::string>& refused)
{
    if (!readySummary_ || readySummary_->second != refused)
        return std::nullopt;
    auto ready = std::move(readySummary_->first);
    readySummary_.reset();
    return ready;
}

// Runs on the background job, so it works from its arguments alone and touches no field.
std::unordered_set<std::string> FilesArea::refusedApps(const Plan& plan, const Protection& protection,
                                                       bool removingSelf)
{
    std::unordered_set<std::string> refused;
    for (const auto& app : plan.apps()) {
        const auto refusal = protection.refusalFor(app);
        if (refusal && !(removingSelf && *refusal == Protection::Refusal::itself))
            refused.insert(app.bundleID);
    }
    return refused;
}

// Walks the rows, not the ticks, so both lists follow the list's order and a ticked path without a
// row lands in neither.
FilesArea::TickedApps FilesArea::tickedApps() const
{
    const auto protection = apps_.protection();
    const auto& list = fields_.list();
    const auto& ticks = list.ticks();
    TickedApps ticked;
    for (const auto& row : list.rows()) {
        if (!ticks.isSelected(row.id()))
            continue;
        if (const auto refusal = protection.refusalFor(row.identity))
            ticked.refused.push_back(
                {.name = row.identity.displayName.value_or(row.identity.name), .refusal = *refusal});
        else
            ticked.allowed.push_back(row.identity);
    }
    return ticked;
}

void FilesArea::ticksChanged()
{
    // The ticked rows are split before anything is written; only the identities to search are copied.
    auto [allowed, refused] = tickedApps();
    const bool anyTicked = !allowed.empty() || !refused.empty();
    const auto& list = fields_.list();

    // A new tick replaces the apps area's result; removing the last tick leaves it on show, as
    // does a result of another area.
    if (fields_.result() && fields_.result()->area == Area::apps && !list.tickedPaths().empty())
        fields_.result.set(std::nullopt);
    if (!anyTicked) {
        fields_.leftOut.set({});
        findFiles(fields_.selection());
        return;
    }
    fields_.stuck.set({});
    // Has to come before the search starts, because `findFilesOf` copies the flag into its job.
    fields_.removingSelf.set(false);
    findFilesOf(std::move(allowed));
    fields_.leftOut.set(std::move(refused));
}

// Changes a copy and sets it whole, so the field's write hook sees the change and the summary
// follows.
void FilesArea::tickMatch(const ItemPath& path, bool ticked)
{
    if (fields_.plan()) {
        auto next = *fields_.plan();
        next.setTick(path, ticked);
        fields_.plan.set(std::move(next));
    } else {
        updateSummary();
    }
}

// Sets the paths to `ticked` in either direction with a single write, so many paths cost one
// rebuild of the summary.
void FilesArea::untickMatch(const std::vector<ItemPath>& paths, bool ticked)
{
    if (fields_.plan()) {
        auto next = *fields_.plan();
        next.setTicks(paths, ticked);
        fields_.plan.set(std::move(next));
    } else {
        updateSummary();
    }
}

bool FilesArea::canUninstall() const
{
    if (fields_.working())
        return false;
    if (fields_.finding()) {
        // During a search one selected row that protection does not refuse is enough, though its
        // plan may still be on the way; with ticks the answer waits for the search to end.
        const auto row = apps_.selectedRow();
        return fields_.list().tickedPaths().empty() && row && !apps_.protection().refusalFor(row->identity);
    }
    const auto& summary = fields_.summary();
    if (!summary || summary->button() == RemovalSummary::Button::none() ||
        summary->button() == RemovalSummary::Button::refused())
        return false;
    return !summary->plan().ticked().empty();
}

void FilesArea::waitForPlan(std::function<void()> then) { waitForPlanStep(0, std::move(then)); }

void FilesArea::waitForPlanStep(int slept, std::function<void()> then)
{
    // 333 waits of 0.03 come to 9.99. After that `then` runs even without a finished plan, so it
    // must check for one.
    constexpr int mostSleeps = 333;
    if ((fields_.plan() && !fields_.finding()) || slept >= mostSleeps) {
        then();
        return;
    }
    // If the area goes away during a wait, the chain ends and `then` is not called.
    const std::weak_ptr<FilesArea> weak = self_;
    main_->after(0.03, [weak, slept, then = std::move(then)]() mutable {
        if (const auto area = weak.lock())
            area->waitForPlanStep(slept + 1, std::move(then));
    });
}

} // namespace uninstall
