#include "Uninstall/model/removal/MoveStart.h"

#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/words/Words.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace uninstall {

void MoveArea::uninstall(bool quitFirst)
{
    if (fields_.finding() && files_.canUninstall()) {
        keepPress(fields_.selection());
        return;
    }
    // After a quit left apps open, the forced action goes ahead.
    if (!files_.canUninstall() && !(quitFirst && !fields_.stuck().empty() && !fields_.working()))
        return;
    if (!fields_.plan())
        return;
    startMove(*fields_.plan(), Area::apps, quitFirst);
}

void MoveArea::keepPress(std::optional<ItemPath> chosen)
{
    // The press shows at once: the window is busy with the checks before the move, and its Stop drops
    // the press.
    keptPress_ = ++pressesKept_;
    fields_.working.set(true);
    fields_.workingArea.set(Area::apps);
    fields_.workingIsPutBack.set(false);
    fields_.progress.set(std::nullopt);
    moveStop_->set(false);
    uninstallOnceFound(std::move(chosen), keptPress_);
}

void MoveArea::dropKeptPress()
{
    keptPress_ = 0;
    fields_.working.set(false);
    fields_.workingArea.set(std::nullopt);
    fields_.askingToQuit.set(false);
}

void MoveArea::uninstallOnceFound(std::optional<ItemPath> chosen, std::int64_t press)
{
    // A search of many items takes seconds: the press waits for it, looked at again at each turn so that
    // a change of the choice drops it at once rather than once the search ends.
    const std::weak_ptr<MoveArea> weak = self_;
    main_->after(0.03, [weak, chosen, press] {
        const auto moves = weak.lock();
        // Stopped meanwhile.
        if (!moves || moves->keptPress_ != press)
            return;
        // The press was made for the chosen app alone. Apps ticked since make the plan theirs, which the
        // press never named: it is dropped, and the button shows what a press would do now.
        const auto& fields = moves->fields_;
        const auto& ticked = fields.list().tickedPaths();
        if (fields.selection() != chosen ||
            std::ranges::any_of(ticked, [&](const ItemPath& path) { return path != chosen; })) {
            moves->dropKeptPress();
            return;
        }
        if (fields.finding()) {
            moves->uninstallOnceFound(chosen, press);
            return;
        }
        moves->dropKeptPress();
        const auto& plan = fields.plan();
        if (plan && plan->apps().size() == 1 && plan->apps().front().path == chosen)
            moves->uninstall(false);
    });
}

std::vector<Blocker> MoveArea::blockers(const Plan& plan) const
{
    std::vector<Blocker> open;
    for (const auto& app : plan.apps()) {
        if (app.bundleID == env_.selfID())
            continue;
        Blocker blocker;
        if (const auto extension = extensions_.known().find(app.path); extension != extensions_.known().end())
            blocker = browserBlocker(extension->second.browser);
        else
            blocker = Blocker{.name = app.title(), .path = app.path, .ids = {app.bundleID}};
        if (std::ranges::find(open, blocker) == open.end() && env_.isOpen(blocker))
            open.push_back(std::move(blocker));
    }
    return open;
}

std::vector<Blocker> MoveArea::quitBlockers(const std::vector<Blocker>& blockers, bool force, const Places& env,
                                            QuitWait wait)
{
    for (const auto& blocker : blockers)
        env.close(blocker, force);
    const auto anyOpen = [&] { return std::ranges::any_of(blockers, [&](const Blocker& b) { return env.isOpen(b); }); };
    for (int slept = 0; slept < wait.polls && anyOpen(); ++slept)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait.pause));
    std::vector<Blocker> still;
    for (const auto& blocker : blockers)
        if (env.isOpen(blocker))
            still.push_back(blocker);
    return still;
}

void MoveArea::startMove(Plan plan, Area area, bool quitFirst)
{
    auto open = blockers(plan);
    fields_.working.set(true);
    fields_.workingArea.set(area);
    fields_.workingIsPutBack.set(false);
    fields_.progress.set(std::nullopt);
    fields_.stuck.set({});
    // A Stop pressed from here on, before the first item moves, stops the move there.
    moveStop_->set(false);
    if (open.empty()) {
        approveThenMove(std::move(plan), area);
        return;
    }
    std::vector<std::string> names;
    for (const auto& blocker : open)
        names.push_back(blocker.name);
    fields_.quittingNames.set(std::move(names));

    const std::weak_ptr<MoveArea> weak = self_;
    Task::start(Priority::userInitiated,
                [weak, plan = std::move(plan), area, open = std::move(open), quitFirst, token = files_.planToken(),
                 matcher = makeMatcher(nullptr), games = games(), extensions = extensions_.known(), env = env_,
                 wait = quitWait_, main = main_](std::stop_token) {
                    auto still = quitBlockers(open, quitFirst, env, wait);
                    // The plan of what the search finds now, made here: it grows with the items.
                    std::optional<Plan> next;
                    if (still.empty())
                        next = Sweep::plan(searchAgain(plan, matcher, games, extensions, *env.fs()), plan);
                    auto held = std::make_shared<std::optional<Plan>>(std::move(next));
                    main->post([weak, area, token, still = std::move(still), held] {
                        if (const auto moves = weak.lock())
                            moves->afterQuit(area, token, still, std::move(*held));
                    });
                });
}

void MoveArea::afterQuit(Area area, std::int64_t token, std::vector<Blocker> open, std::optional<Plan> next)
{
    fields_.quittingNames.set(std::nullopt);
    if (!open.empty() || !next) {
        fields_.working.set(false);
        fields_.workingArea.set(std::nullopt);
        fields_.askingToQuit.set(false);
        fields_.stuck.set(std::move(open));
        return;
    }
    if (area == Area::extensions) {
        fields_.extensionPlan.set(*next);
        fields_.openBrowsers.set({});
    } else if (area == Area::apps && files_.planToken() == token) {
        // A search the user started meanwhile keeps its own plan on screen.
        fields_.plan.set(*next);
        fields_.openIDs.set({});
    }
    approveThenMove(std::move(*next), area);
}

void MoveArea::skipOpenApps()
{
    std::unordered_set<ItemPath> paths;
    for (const auto& blocker : fields_.stuck())
        if (blocker.path)
            paths.insert(*blocker.path);
    fields_.stuck.set({});
    for (const auto& path : paths)
        if (fields_.list().tickedPaths().contains(path)) {
            AppList next = fields_.list();
            next.toggleTick(path);
            publishList(std::move(next));
        }
    const std::weak_ptr<MoveArea> weak = self_;
    files_.waitForPlan([weak] {
        if (const auto moves = weak.lock())
            moves->uninstall(false);
    });
}

} // namespace uninstall
