/*
 * Follows an uninstall with a second pass for the removed apps, then works out what still lies on
 * disk for the result screen. The work alternates between queues: a delayed timer starts a
 * background job that sweeps and searches, the main queue merges the swept run into the journal, a
 * second job checks the disk, and the main queue updates the result. The jobs reach the model only
 * through a weak pointer, so a model that goes away ends the chain without `then` being called.
 */
#include "Uninstall/model/removal/MoveStart.h"

#include "Uninstall/model/executor/Disposal.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/Sweep.h"
#include "UninstallCore/safety/Safety.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_set>

namespace uninstall {

namespace {

/// One lookup per folder above the path, however many items moved.
bool movedOrInside(const ItemPath& path, const std::unordered_set<ItemPath>& moved)
{
    // Climbs from the path towards the root: with /a/b moved, /a/b/c/d looks up itself, /a/b/c and
    // /a/b, then stops. The root is looked up too before the walk gives up.
    for (ItemPath at = path;; at = at.parent()) {
        if (moved.contains(at))
            return true;
        if (at.isRoot())
            return false;
    }
}

/// The paths the result lists among what the move and its sweep skipped, with their reasons: every skip
/// but those refused or failed, which the result offers to try again and lists under what stays. They
/// point into the runs, which outlive the set.
std::unordered_set<std::string_view> listedAsSkipped(const JournalRun& run, const JournalRun* swept)
{
    std::unordered_set<std::string_view> listed;
    listed.reserve(run.skipped.size() + (swept ? swept->skipped.size() : 0));
    for (const auto& skip : run.skipped)
        if (skip.why != Skip::Why::refused && skip.why != Skip::Why::failed)
            listed.insert(skip.path.string());
    // The filter on reasons applies to the move's own skips alone: one the sweep had refused is
    // listed too.
    if (swept)
        for (const auto& skip : swept->skipped)
            listed.insert(skip.path.string());
    return listed;
}

} // namespace

// With no removed apps the job sweeps and searches nothing, but finishSweep still runs, so the
// items that stayed are worked out and `then` is called all the same.
void MoveArea::sweep(const MoveStart& start, std::shared_ptr<const JournalRun> run,
                     std::optional<std::vector<platform::Bytes>> tiles, std::vector<AppIdentity> removed,
                     std::function<void()> then)
{
    const auto folder = journalStore_->folder();
    const std::weak_ptr<MoveArea> weak = self_;
    auto held = disposal::share<const MoveStart>(start);
    // The timer holds the model weakly and nothing of the queue it waits on.
    main_->after(env_.sweepDelay(), [weak, held, run, tiles, removed, folder, then = std::move(then)]() mutable {
        const auto moves = weak.lock();
        if (!moves)
            return;
        Task::start(Priority::utility, [weak, held, run, tiles, removed, folder, env = moves->env_, main = moves->main_,
                                        then = std::move(then)](std::stop_token) mutable {
            std::optional<JournalRun> swept;
            std::filesystem::path file;
            if (!removed.empty()) {
                // Never what the user unticked or what the move left in place.
                std::unordered_set<ItemPath> leave;
                for (const auto& item : held->plan.items())
                    if (!held->plan.isTicked(item.path))
                        leave.insert(item.path);
                // Each skip counts here whatever its reason, so what the move was refused is not
                // tried again by the sweep.
                for (const auto& skip : run->skipped)
                    leave.insert(skip.path);
                MoveLog log(folder, run->id);
                swept = Sweep::run(removed, held->matcher, env.trash(), Safety(env.roots()), leave, &log);
                file = log.file().value_or(std::filesystem::path{});
            }
            // Searched after the sweep has run, so that the findings are what it left behind and
            // not what it was about to move.
            auto found = removed.empty() ? std::vector<Match>{} : Sweep::findings(removed, held->matcher);
            auto ended = disposal::share<std::pair<std::optional<JournalRun>, std::vector<Match>>>(std::move(swept),
                                                                                                   std::move(found));
            main->post([weak, held, run, tiles, ended, file, then = std::move(then)]() mutable {
                if (const auto alive = weak.lock())
                    alive->finishSweep(*held, run, tiles, std::move(ended->first), std::move(ended->second), file,
                                       std::move(then));
            });
        });
    });
}

void MoveArea::finishSweep(const MoveStart& start, std::shared_ptr<const JournalRun> run,
                           std::optional<std::vector<platform::Bytes>> tiles, std::optional<JournalRun> swept,
                           std::vector<Match> found, const std::filesystem::path& log, std::function<void()> then)
{
    const platform::UUID id = run->id;
    // Only what the sweep moved is copied: the run, which may hold tens of thousands of items, is merged
    // where it lies.
    std::shared_ptr<const JournalRun> added;
    // A sweep that moved and skipped nothing is treated as no sweep: the journal stays as it is,
    // and a log it left is deleted below.
    if (swept && swept->entries.empty() && swept->skipped.empty())
        swept.reset();
    if (swept) {
        added = disposal::share<const JournalRun>(std::move(*swept));
        // Another move may have come meanwhile: the run is looked up by its identity now.
        const auto mergeInto = [run, tiles, added](Journal& journal) {
            if (JournalRun* held = journal.run(run->id)) {
                Sweep::merge(*added, *held);
                return;
            }
            // With no run of that identity in the journal, one is built from the move's own run
            // and its tiles, so the swept entries go in together with those of the move.
            JournalRun base = *run;
            if (tiles)
                base.dockTiles = tiles;
            Sweep::merge(*added, base);
            journal.add(std::move(base));
        };
        fields_.journal.change(mergeInto);
        // The result shown says so when the run as swept could not be saved.
        saveJournal(log, id);
    } else if (!log.empty()) {
        MoveLog::remove(log);
    }

    const std::weak_ptr<MoveArea> weak = self_;
    // The plan is copied because `start` is only borrowed for this call, while the job outlives
    // it. The job also holds `run` and `added`, which keeps the views made by listedAsSkipped
    // valid.
    Task::start(Priority::utility, [weak, run, added, plan = start.plan, found = std::move(found), env = env_,
                                    main = main_, then = std::move(then)](std::stop_token) mutable {
        std::vector<ItemPath> moved;
        moved.reserve(run->entries.size() + (added ? added->entries.size() : 0));
        for (const auto& entry : run->entries)
            moved.push_back(entry.original);
        if (added)
            for (const auto& entry : added->entries)
                moved.push_back(entry.original);
        std::size_t skipped = 0;
        auto stayed = disposal::share<std::vector<Match>>(
            stayedAfterSweep(moved, plan, env, found, listedAsSkipped(*run, added.get()), skipped));
        main->post([weak, id = run->id, added, stayed, skipped, then = std::move(then)]() mutable {
            const auto moves = weak.lock();
            if (!moves)
                return;
            // A result screen closed or replaced meanwhile is left alone.
            if (moves->fields_.result() && moves->fields_.result()->id() == id)
                moves->fields_.result.change([&](std::optional<Outcome>& shown) {
                    // The result keeps a run of its own, so the merge made in the journal is
                    // repeated on it.
                    if (added)
                        Sweep::merge(*added, shown->run);
                    shown->stayed = std::move(*stayed);
                    shown->stayedSkipped = skipped;
                });
            // Called even when the result was closed or replaced, but after the shown result, if
            // it is still there, has been brought up to date.
            then();
        });
    });
}

// With an empty set nothing is counted apart, so all that stayed is returned and the count is
// dropped.
std::vector<Match> MoveArea::stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                              const std::vector<Match>& found)
{
    std::size_t counted = 0;
    return stayedAfterSweep(moved, plan, env, found, {}, counted);
}

// Goes through the plan first, then the fresh findings, and returns them in that order. A path in
// `counted` only raises `countedStayed`: if four items stayed and one is in the set, three are
// returned and the count is 1. Unticked items that still exist are returned like the others.
std::vector<Match> MoveArea::stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                              const std::vector<Match>& found,
                                              const std::unordered_set<std::string_view>& counted,
                                              std::size_t& countedStayed)
{
    const std::unordered_set<ItemPath> gone(moved.begin(), moved.end());
    std::vector<Match> stayed;
    countedStayed = 0;
    for (const auto& item : plan.items()) {
        if (item.tier == Tier::info || item.kind == Kind::makerFolder || movedOrInside(item.path, gone))
            continue;
        if (std::ranges::any_of(plan.apps(), [&](const AppIdentity& app) { return item.path.isInside(app.path); }))
            continue;
        // The disk is asked as well, since an item may have gone without being in either run,
        // removed by another program for instance.
        if (!env.fs()->node(item.path))
            continue;
        if (counted.contains(item.path.string()))
            ++countedStayed;
        else
            stayed.push_back(item);
    }
    // Holds each path of the plan, those passed over above included, so that a finding cannot
    // bring back an info item or list a plan item twice.
    std::unordered_set<ItemPath> planned;
    planned.reserve(plan.items().size());
    for (const auto& item : plan.items())
        planned.insert(item.path);
    for (const auto& match : found) {
        if (planned.contains(match.path) || movedOrInside(match.path, gone))
            continue;
        if (counted.contains(match.path.string()))
            ++countedStayed;
        else
            stayed.push_back(match);
    }
    return stayed;
}

} // namespace uninstall
