/*
 * Moves approved items to the trash and puts an earlier run back, both as background tasks whose
 * results return to the model through the main executor. The shared working flag admits one such
 * task at a time: both entry points return while it is set, and the finish methods clear it. A
 * finished move is added to the journal, which is saved before the move's log is deleted, and only
 * then do the selection, ticks and result follow. A put back updates its run in the journal
 * instead, and only if enough came back to count.
 */
#include "Uninstall/model/state/UninstallModel.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/removal/PutBack.h"
#include "UninstallCore/removal/Remover.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace uninstall {

namespace {

/// The paths the remover accepts as still belonging to the request: each app searched again (with all
/// the plan's apps as removed together), or every item of a plan without apps.
std::unordered_set<ItemPath> currentMatches(const Plan& plan, const Matcher& matcher)
{
    std::unordered_set<ItemPath> current;
    if (plan.apps().empty()) {
        for (const auto& item : plan.items())
            current.insert(item.path);
        return current;
    }
    std::set<std::string> ids;
    for (const auto& app : plan.apps())
        ids.insert(app.bundleID);
    // The callback answers false throughout, so a Stop does not shorten this search; it takes
    // effect in the remover's run. A path matched by two apps is held once, as the result is a
    // set.
    for (const auto& app : plan.apps())
        for (const auto& match : matcher.search(app, ids, [] { return false; }).matches)
            if (match.isLikelyOrBetter())
                current.insert(match.path);
    return current;
}

bool anyOriginal(const JournalRun& run, const ItemPath& path)
{
    return std::ranges::any_of(run.entries, [&](const JournalEntry& entry) { return entry.original == path; });
}

} // namespace

void UninstallModel::move(const Approval& approval, Area area)
{
    if (working())
        return;
    // Ties progress reports to their move: one posted by move 3 that arrives during move 4 finds 3
    // != 4 and is dropped.
    const auto number = ++moveNumber;
    const Plan plan = approval.preview().plan();
    const auto total = static_cast<std::int64_t>(approval.preview().moving().size());
    working.set(true);
    workingArea.set(area);
    workingIsPutBack.set(false);
    progress.set(Progress{0, total});
    // The flag is shared with the task and outlives each move, so a Stop from the previous one
    // must be cleared before this one starts.
    moveStop->set(false);
    std::vector<std::string> names;
    if (plan.purpose() == Purpose::uninstall)
        for (const auto& app : plan.apps())
            names.push_back(app.title());
    workingNames.set(std::move(names));

    Matcher matcher(env_.fs, env_.roots, installed(), env_.now(), static_cast<std::uint32_t>(::getuid()), receipts,
                    knownApps, readsContainers);
    // The log lies beside the journal, whose folder a first removal may find missing.
    const auto folder = journalStore_->folder();
    std::error_code made;
    std::filesystem::create_directories(folder, made);

    // The task does not keep the model alive. If the model is gone when the run ends, finishMove
    // is not called, so nothing here journals the run or deletes its log.
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    Task::start(Priority::userInitiated, [weak, approval, plan, area, total, number, matcher, folder, env = env_,
                                          stop = moveStop, main = main_](std::stop_token) {
        const auto current = currentMatches(plan, matcher);
        const Remover remover(env.fs, env.trash, Safety(env.roots), env.rootTrash);
        MoveLog log(folder);
        Remover::Options options;
        options.progress = [weak, main, total, number](std::int64_t done) {
            main->post([weak, total, number, done] {
                const auto model = weak.lock();
                if (model && model->working() && !model->workingIsPutBack() && model->moveNumber == number)
                    model->progress.set(Progress{done, total});
            });
        };
        options.stop = [stop] { return stop->on(); };
        options.observer = &log;
        JournalRun run = remover.run(approval, current, options);
        // A run without a log file passes an empty path, which saveJournal takes as nothing to
        // delete.
        const auto file = log.file().value_or(std::filesystem::path{});
        main->post([weak, plan, area, run = std::move(run), file] {
            if (const auto model = weak.lock())
                model->finishMove(plan, area, run, file);
        });
    });
}

void UninstallModel::saveJournal(const std::optional<std::filesystem::path>& log)
{
    if (const auto saved = journalStore_->save(journal()); !saved) {
        platform::Logger(context_->bundleId, "store")
            .error("The journal could not be saved; the move log stays for the next start: " +
                   saved.error().description);
        return;
    }
    // Reached only after a successful save: until then the log is the record on disk of what
    // moved. A put back passes no log.
    if (log && !log->empty())
        MoveLog::remove(*log);
}

void UninstallModel::finishMove(const Plan& plan, Area area, JournalRun run, const std::filesystem::path& log)
{
    // Launch jobs of the apps that stayed run again.
    if (env_.launchStop)
        for (const auto& app : plan.apps())
            if (!anyOriginal(run, app.path))
                env_.launchStop->forApp(app, *env_.fs);

    Journal next = journal();
    // The journal field must hold the run before saveJournal, which writes whatever the field
    // holds.
    next.add(run);
    journal.set(std::move(next));
    saveJournal(log);

    working.set(false);
    workingArea.set(std::nullopt);
    progress.set(std::nullopt);
    workingNames.set({});

    if (area == Area::apps || area == Area::extensions) {
        if (selection() && anyOriginal(run, *selection()))
            selection.set(std::nullopt);
        AppList ticks = list();
        const auto before = ticks.tickedPaths();
        // The ticks are read anew for each entry because toggling flips: an original listed twice
        // would otherwise be ticked again.
        for (const auto& entry : run.entries)
            if (ticks.tickedPaths().contains(entry.original))
                ticks.toggleTick(entry.original);
        if (ticks.tickedPaths() != before)
            publishList(std::move(ticks));
        if (area == Area::extensions) {
            auto kept = extensionTicks();
            for (const auto& entry : run.entries)
                kept.erase(entry.original);
            if (kept != extensionTicks())
                extensionTicks.set(std::move(kept));
        }
    }

    std::vector<Match> retry;
    // With A moved, B skipped as failed and C skipped for another reason, only B is offered again.
    // Plan order is kept.
    for (const auto& item : plan.items())
        if (std::ranges::any_of(run.skipped, [&](const Skip& skip) {
                return skip.path == item.path && (skip.why == Skip::Why::refused || skip.why == Skip::Why::failed);
            }))
            retry.push_back(item);
    Outcome outcome{
        .run = run, .putBack = std::nullopt, .area = area, .stayed = std::vector<Match>{}, .retry = std::move(retry)};
    result.set(std::move(outcome));
    sweepingRun.set(std::nullopt);
    removingSelf.set(false);
}

std::optional<JournalRun> UninstallModel::lastPutBackRun() const
{
    const auto& runs = journal().runs;
    if (runs.empty())
        return std::nullopt;
    const auto& newest = runs.front();
    // Only the newest run is considered: once it is put back, or if it moved nothing, no older run
    // is offered in its place.
    if (newest.putBack || newest.entries.empty() || (sweepingRun() && *sweepingRun() == newest.id))
        return std::nullopt;
    return newest;
}

void UninstallModel::putBack(const JournalRun& run)
{
    if (working())
        return;
    // Checked here as well, since the caller may pass a run that lastPutBackRun did not choose.
    if (sweepingRun() && *sweepingRun() == run.id)
        return;
    working.set(true);
    workingArea.set(area());
    // A put back leaves moveNumber as it is, so this flag is what keeps a late progress report of
    // the last move from showing a bar now.
    workingIsPutBack.set(true);
    progress.set(std::nullopt);
    const std::weak_ptr<UninstallModel> weak = weak_from_this();
    Task::start(Priority::userInitiated, [weak, run, env = env_, main = main_](std::stop_token) {
        auto restored = PutBack(env.fs, env.trash, env.rootTrash).run(run);
        main->post([weak, run, restored = std::move(restored)] {
            if (const auto model = weak.lock())
                model->finishPutBack(run, restored);
        });
    });
}

void UninstallModel::finishPutBack(JournalRun run, PutBack::Result restored)
{
    // Only a run of which something came back counts as put back; the command still offers the rest.
    if (restored.countsAsPutBack()) {
        run.putBack = platform::Date::now();
        Journal next = journal();
        // When the journal does not take the update, it is neither replaced nor saved.
        if (next.update(run)) {
            journal.set(std::move(next));
            saveJournal(std::nullopt);
        }
    }
    working.set(false);
    workingArea.set(std::nullopt);
    // The result on screen may belong to another run, which stays untouched. For the same run, the
    // outcome is shown even if too little came back to count.
    if (result() && result()->run.id == run.id) {
        Outcome shown = *result();
        shown.run = run;
        shown.putBack = std::move(restored);
        result.set(std::move(shown));
    }
}

} // namespace uninstall
