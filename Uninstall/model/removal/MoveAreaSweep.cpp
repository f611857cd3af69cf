#include "Uninstall/model/removal/MoveStart.h"

#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/safety/Safety.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace uninstall {

namespace {

/// One lookup per folder above the path, however many items moved.
bool movedOrInside(const ItemPath& path, const std::unordered_set<ItemPath>& moved)
{
    for (ItemPath at = path;; at = at.parent()) {
        if (moved.contains(at))
            return true;
        if (at.isRoot())
            return false;
    }
}

} // namespace

void MoveArea::sweep(const MoveStart& start, const JournalRun& run, std::function<void()> then)
{
    // Only the apps whose bundle really went are swept.
    std::vector<AppIdentity> removed;
    for (const auto& app : start.plan.apps())
        if (std::ranges::any_of(run.entries, [&](const JournalEntry& entry) { return entry.original == app.path; }))
            removed.push_back(app);
    // Never what the user unticked or what the move left in place.
    std::unordered_set<ItemPath> leave;
    for (const auto& item : start.plan.items())
        if (!start.plan.isTicked(item.path))
            leave.insert(item.path);
    for (const auto& skip : run.skipped)
        leave.insert(skip.path);

    const auto folder = journalStore_->folder();
    const std::weak_ptr<MoveArea> weak = self_;
    auto held = std::make_shared<const MoveStart>(start);
    // The timer holds the model weakly and nothing of the queue it waits on.
    main_->after(env_.sweepDelay(), [weak, held, run, removed, leave, folder, then = std::move(then)]() mutable {
        const auto moves = weak.lock();
        if (!moves)
            return;
        Task::start(Priority::utility, [weak, held, run, removed, leave, folder, env = moves->env_, main = moves->main_,
                                        then = std::move(then)](std::stop_token) mutable {
            std::optional<JournalRun> swept;
            std::filesystem::path file;
            if (!removed.empty()) {
                MoveLog log(folder, run.id);
                swept = Sweep::run(removed, held->matcher, env.trash(), Safety(env.roots()), leave, &log);
                file = log.file().value_or(std::filesystem::path{});
            }
            auto found = removed.empty() ? std::vector<Match>{} : Sweep::findings(removed, held->matcher);
            main->post([weak, held, run, swept = std::move(swept), found = std::move(found), file,
                        then = std::move(then)]() mutable {
                if (const auto alive = weak.lock())
                    alive->finishSweep(*held, run, std::move(swept), std::move(found), file, std::move(then));
            });
        });
    });
}

void MoveArea::finishSweep(const MoveStart& start, const JournalRun& run, std::optional<JournalRun> swept,
                           std::vector<Match> found, const std::filesystem::path& log, std::function<void()> then)
{
    // Another move may have come meanwhile: the run is looked up by its identity now.
    JournalRun base = run;
    if (const auto* held = fields_.journal().run(run.id))
        base = *held;
    if (swept) {
        Sweep::merge(*swept, base);
        fields_.journal.change([&](Journal& journal) {
            if (!journal.update(base))
                journal.add(base);
        });
        // The result shown says so when the run as swept could not be saved.
        if (!saveJournal(log))
            markResultNotRecorded(base.id);
    } else if (!log.empty()) {
        MoveLog::remove(log);
    }
    std::vector<ItemPath> moved;
    for (const auto& entry : base.entries)
        moved.push_back(entry.original);

    const std::weak_ptr<MoveArea> weak = self_;
    Task::start(Priority::utility, [weak, moved = std::move(moved), plan = start.plan, found = std::move(found), base,
                                    env = env_, main = main_, then = std::move(then)](std::stop_token) mutable {
        auto stayed = stayedAfterSweep(moved, plan, env, found);
        main->post([weak, base, stayed = std::move(stayed), then = std::move(then)]() mutable {
            const auto moves = weak.lock();
            if (!moves)
                return;
            // A result screen closed or replaced meanwhile is left alone.
            if (moves->fields_.result() && moves->fields_.result()->id() == base.id) {
                Outcome shown = *moves->fields_.result();
                shown.run = base;
                shown.stayed = std::move(stayed);
                moves->fields_.result.set(std::move(shown));
            }
            then();
        });
    });
}

std::vector<Match> MoveArea::stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                              const std::vector<Match>& found)
{
    const std::unordered_set<ItemPath> gone(moved.begin(), moved.end());
    std::vector<Match> stayed;
    for (const auto& item : plan.items()) {
        if (item.tier == Tier::info || item.kind == Kind::makerFolder || movedOrInside(item.path, gone))
            continue;
        if (std::ranges::any_of(plan.apps(), [&](const AppIdentity& app) { return item.path.isInside(app.path); }))
            continue;
        if (env.fs()->node(item.path))
            stayed.push_back(item);
    }
    std::unordered_set<ItemPath> planned;
    planned.reserve(plan.items().size());
    for (const auto& item : plan.items())
        planned.insert(item.path);
    for (const auto& match : found) {
        if (planned.contains(match.path))
            continue;
        if (!movedOrInside(match.path, gone))
            stayed.push_back(match);
    }
    return stayed;
}

} // namespace uninstall
