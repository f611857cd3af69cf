/*
 * Takes an uninstall from the press to the start of the move, closing open apps on the way. When
 * some are open, a background job closes them, waits and searches again; afterQuit then either
 * reports those still open in `stuck` or goes on with a plan made anew. `working` goes up in
 * startMove and comes down when the quit fails or just before the move is called. Skipping the
 * open apps unticks them and starts over without force.
 */
#include "Uninstall/model/removal/MoveStart.h"

#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace uninstall {

void UninstallModel::uninstall(bool quitFirst)
{
    if (finding() && canUninstall()) {
        const std::weak_ptr<UninstallModel> weak = weak_from_this();
        // The wait is not repeated: if another search is running by then, the press is dropped. A
        // forced quit is not carried over either, as the later call passes false.
        waitForPlan([weak] {
            const auto model = weak.lock();
            if (model && !model->finding())
                model->uninstall(false);
        });
        return;
    }
    // After a quit left apps open, the forced action goes ahead.
    if (!canUninstall() && !(quitFirst && !stuck().empty() && !working()))
        return;
    if (!plan())
        return;
    startMove(*plan(), Area::apps, quitFirst);
}

std::vector<Blocker> UninstallModel::blockers(const Plan& plan) const
{
    std::vector<Blocker> open;
    for (const auto& app : plan.apps()) {
        if (app.bundleID == env_.selfID())
            continue;
        Blocker blocker;
        // An extension is held up by its browser, so two extensions of one browser give a single
        // blocker.
        if (const auto extension = extensions_.known().find(app.path); extension != extensions_.known().end())
            blocker = browserBlocker(extension->second.browser);
        else
            blocker = Blocker{.name = app.title(), .path = app.path, .ids = {app.bundleID}};
        if (std::ranges::find(open, blocker) == open.end() && env_.isOpen(blocker))
            open.push_back(std::move(blocker));
    }
    return open;
}

// Blocks its thread for about `polls` times `pause` seconds at most, so it belongs in a background
// job: 20 polls of 0.25 wait some 5 seconds, or less once all have closed.
std::vector<Blocker> UninstallModel::quitBlockers(const std::vector<Blocker>& blockers, bool force, const Places& env,
                                                  QuitWait wait)
{
    for (const auto& blocker : blockers)
        env.close(blocker, force);
    const auto anyOpen = [&] { return std::ranges::any_of(blockers, [&](const Blocker& b) { return env.isOpen(b); }); };
    for (int slept = 0; slept < wait.polls && anyOpen(); ++slept)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait.pause));
    // Asked anew after the wait, so an app that closed during the last pause is not reported as
    // open.
    std::vector<Blocker> still;
    for (const auto& blocker : blockers)
        if (env.isOpen(blocker))
            still.push_back(blocker);
    return still;
}

void UninstallModel::startMove(Plan plan, Area area, bool quitFirst)
{
    auto open = blockers(plan);
    working.set(true);
    workingArea.set(area);
    workingIsPutBack.set(false);
    progress.set(std::nullopt);
    stuck.set({});
    if (open.empty()) {
        moveWhenApproved(plan, area);
        return;
    }
    std::vector<std::string> names;
    for (const auto& blocker : open)
        names.push_back(blocker.name);
    quittingNames.set(std::move(names));

    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    Task::start(Priority::userInitiated,
                [weak, plan, area, open = std::move(open), quitFirst, token = files_.planToken(),
                 matcher = makeMatcher(), games = appList_.games(), extensions = extensions_.known(), env = env_,
                 wait = quitWait, main = main_](std::stop_token) {
                    auto still = quitBlockers(open, quitFirst, env, wait);
                    // Stays empty while something is still open, which afterQuit takes as a reason
                    // to stop.
                    std::optional<std::vector<Findings>> fresh;
                    if (still.empty())
                        fresh = searchAgain(plan, matcher, games, extensions, *env.fs());
                    main->post([weak, plan, area, token, still = std::move(still), fresh = std::move(fresh)] {
                        if (const auto model = weak.lock())
                            model->afterQuit(plan, area, token, still, fresh);
                    });
                });
}

void UninstallModel::afterQuit(const Plan& plan, Area area, std::int64_t token, std::vector<Blocker> open,
                               std::optional<std::vector<Findings>> fresh)
{
    quittingNames.set(std::nullopt);
    if (!open.empty() || !fresh) {
        working.set(false);
        workingArea.set(std::nullopt);
        stuck.set(std::move(open));
        return;
    }
    Plan next = Sweep::plan(*fresh, plan);
    // If the token was 7 at the start and is 8 now, the plan and `openIDs` on screen are left
    // alone, yet the move still goes ahead with `next`.
    if (area == Area::extensions) {
        extensionPlan.set(next);
        openBrowsers.set({});
    } else if (area == Area::apps && files_.planToken() == token) {
        // A search the user started meanwhile keeps its own plan on screen.
        this->plan.set(next);
        openIDs.set({});
    }
    moveWhenApproved(next, area);
}

// `working` comes down either way, before the move is called. `workingArea` is cleared only
// without an approval; otherwise it still names the area when the move starts.
void UninstallModel::moveWhenApproved(const Plan& plan, Area area)
{
    const auto approval = approve(plan);
    working.set(false);
    if (!approval) {
        workingArea.set(std::nullopt);
        message.set(Words::sure::nothing());
        return;
    }
    move(*approval, area);
}

void UninstallModel::skipOpenApps()
{
    // Gathered before `stuck` is cleared. A browser's blocker has no path, so nothing is unticked
    // for it.
    std::unordered_set<ItemPath> paths;
    for (const auto& blocker : stuck())
        if (blocker.path)
            paths.insert(*blocker.path);
    stuck.set({});
    // The current list is asked first, because toggling a path that is no longer ticked would tick
    // it again.
    for (const auto& path : paths)
        if (list().tickedPaths().contains(path)) {
            AppList next = list();
            next.toggleTick(path);
            publishList(std::move(next));
        }
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    waitForPlan([weak] {
        if (const auto model = weak.lock())
            model->uninstall(false);
    });
}

} // namespace uninstall
