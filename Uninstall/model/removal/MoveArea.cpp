#include "Uninstall/model/removal/MoveStart.h"

#include "TessaryUI/DoingPieces/Announce.h"
#include "Uninstall/model/executor/Disposal.h"
#include "UninstallCore/browsers/Browser.h"
#include "UninstallCore/dock/DockTiles.h"
#include "UninstallCore/extensions/BrowserExtension.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/games/Games.h"
#include "UninstallCore/journal/MoveLog.h"
#include "UninstallCore/leftovers/Leftovers.h"
#include "UninstallCore/removal/Preview.h"
#include "UninstallCore/removal/Remover.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/words/Words.h"
#include "platform/log/Log.h"
#include "platform/system/ProcessID.h"
#include "platform/system/Threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace uninstall {

MoveArea::MoveArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
                   ModelFields& fields, std::shared_ptr<JournalFile> journalStore, FilesArea& files,
                   ExtensionsArea& extensions, LeftoversArea& leftovers)
    : context_(std::move(context)),
      env_(std::move(env)),
      main_(std::move(main)),
      fields_(fields),
      journalStore_(std::move(journalStore)),
      files_(files),
      extensions_(extensions),
      leftovers_(leftovers),
      saves_(journalStore_, main_, std::make_shared<SerialQueue>(),
             [&journal = fields_.journal]() -> const Journal& { return journal(); })
{
}

std::vector<Findings> searchAgain(const Plan& plan, const Matcher& matcher, const std::map<ItemPath, Game>& games,
                                  const std::map<ItemPath, BrowserExtension>& extensions, const FileSystem& fs,
                                  const std::function<bool()>& late)
{
    return searchAgain(plan.apps(), matcher, games, extensions, fs, late);
}

std::vector<Findings> searchAgain(const std::vector<AppIdentity>& apps, const Matcher& matcher,
                                  const std::map<ItemPath, Game>& games,
                                  const std::map<ItemPath, BrowserExtension>& extensions, const FileSystem& fs,
                                  const std::function<bool()>& late)
{
    std::set<std::string> ids;
    for (const auto& app : apps)
        ids.insert(app.bundleID);
    std::vector<Findings> found;
    for (const auto& app : apps) {
        if (const auto extension = extensions.find(app.path); extension != extensions.end())
            found.push_back(BrowserExtensions::findings(extension->second, fs));
        else if (const auto game = games.find(app.path); game != games.end())
            found.push_back(Games::findings(game->second, fs));
        else
            found.push_back(matcher.search(app, ids, late));
    }
    return found;
}

Blocker browserBlocker(Browser browser)
{
    return Blocker{.name = std::string(displayName(browser)), .path = std::nullopt, .ids = bundleIDs(browser)};
}

namespace {

/// The paths the remover accepts as still belonging to the request: the leftovers found again, each
/// app searched again, or every item of a plan without apps. Once the move is stopped they are none:
/// the remover moves nothing whatever the paths.
///
/// The search runs as a job of its own, whose many short-lived blocks come from that thread's pool: the
/// skips and entries of the run, which the journal keeps, are not made in the holes they leave behind,
/// where each would hold a page of the pool long after the search. A Stop does not wait for its end:
/// what it found no longer matters, and the search, which ends early once stopped but still sorts what
/// it found, ends on its own with the copies it holds, at the utility priority, behind the result.
std::unordered_set<ItemPath> foundAgain(const MoveArea::MoveStart& start, Leftovers leftovers, FileSystemRef fs,
                                        const std::shared_ptr<StopFlag>& stop)
{
    std::unordered_set<ItemPath> current;
    const Plan& plan = start.plan;
    if (stop->on())
        return current;
    if (plan.purpose() != Purpose::leftovers && plan.apps().empty()) {
        for (const auto& item : plan.items())
            current.insert(item.path);
        return current;
    }
    std::function<std::unordered_set<ItemPath>()> find;
    const auto stopped = [stop] { return stop->on(); };
    if (plan.purpose() == Purpose::leftovers)
        find = [leftovers = std::move(leftovers), stopped] {
            std::unordered_set<ItemPath> found;
            for (const auto& match : leftovers.report(2, stopped).matches)
                if (match.isLikelyOrBetter())
                    found.insert(match.path);
            return found;
        };
    else
        find = [apps = plan.apps(), matcher = start.matcher, games = start.games, extensions = start.extensions, fs,
                stopped] {
            std::unordered_set<ItemPath> found;
            for (const auto& findings : searchAgain(apps, matcher, games, extensions, *fs, stopped))
                for (const auto& match : findings.matches)
                    if (match.isLikelyOrBetter())
                        found.insert(match.path);
            return found;
        };
    struct Search {
        std::mutex lock;
        std::condition_variable ended;
        /// The search's thread, which lives on while the search is not done.
        std::optional<long> thread;
        bool done = false;
        std::unordered_set<ItemPath> found;
    };
    const auto search = std::make_shared<Search>();
    Task::start(Priority::userInitiated, [search, find = std::move(find)](std::stop_token) {
        {
            const std::lock_guard held(search->lock);
            search->thread = platform::thread::systemID();
        }
        auto found = find();
        const std::lock_guard held(search->lock);
        search->found = std::move(found);
        search->done = true;
        search->ended.notify_all();
    });
    std::unique_lock held(search->lock);
    while (!search->done) {
        if (stop->on()) {
            if (search->thread)
                platform::thread::lowerToUtility(*search->thread);
            return current;
        }
        search->ended.wait_for(held, std::chrono::milliseconds(20));
    }
    return std::move(search->found);
}

/// What keeps an item in place right before it moves: a launch agent that will not stop, an app
/// bundle another process still runs from (this process never counts: the application removing
/// itself runs from its own bundle), an extension of an open browser.
std::optional<Skip> prepareItem(const Match& item, const MoveArea::MoveStart& start, const Places& env)
{
    if (env.launchStop())
        if (auto skip = env.launchStop()->stopMatches(item))
            return skip;
    if (item.kind == Kind::bundle) {
        const auto& apps = start.plan.apps();
        const auto app = std::ranges::find_if(apps, [&](const AppIdentity& a) { return a.path == item.path; });
        if (app != apps.end()) {
            auto pids = env.processesInside(item.path);
            std::erase(pids, platform::process::processID());
            if (!pids.empty())
                return Skip{.path = item.path, .why = Skip::Why::stillRunning, .detail = app->title()};
            if (env.launchStop())
                env.launchStop()->stopAll(*app, *env.fs());
            return std::nullopt;
        }
    }
    if (item.kind == Kind::browserExtension)
        for (const auto& [key, extension] : start.extensions)
            if (std::ranges::find(extension.paths, item.path) != extension.paths.end()) {
                const Blocker browser = browserBlocker(extension.browser);
                if (env.isOpen(browser))
                    return Skip{.path = item.path, .why = Skip::Why::stillRunning, .detail = browser.name};
                break;
            }
    return std::nullopt;
}

/// The newest count the remover reported, and whether a main-queue job to publish it is waiting.
struct ProgressReports {
    std::atomic<std::int64_t> newest{0};
    std::atomic<bool> waiting{false};
};

/// A bar shows no step finer than a thousandth of the whole: a count that stays within the
/// thousandth of the one before it needs no main-queue job of its own, while the full count and every
/// count of a move of up to a thousand items have one.
bool worthShowing(std::int64_t done, std::int64_t total)
{
    if (done >= total || total <= 1000)
        return true;
    return done * 1000 / total != (done - 1) * 1000 / total;
}

/// Where the run's entries were: a path looked up once per app or per plan item, not once per entry.
std::unordered_set<ItemPath> originals(const JournalRun& run)
{
    std::unordered_set<ItemPath> paths;
    paths.reserve(run.entries.size());
    for (const auto& entry : run.entries)
        paths.insert(entry.original);
    return paths;
}

/// The plan's items, in plan order, that stayed refused or failed and can be tried again. One lookup
/// per item: a move stopped at once skips every item of the plan, tens of thousands of them.
std::vector<Match> retryItems(const Plan& plan, const JournalRun& run)
{
    std::unordered_set<ItemPath> stayed;
    for (const auto& skip : run.skipped)
        if (skip.why == Skip::Why::refused || skip.why == Skip::Why::failed)
            stayed.insert(skip.path);
    std::vector<Match> retry;
    if (stayed.empty())
        return retry;
    for (const auto& item : plan.items())
        if (stayed.contains(item.path))
            retry.push_back(item);
    return retry;
}

} // namespace

std::optional<ItemPath> MoveArea::ownBundle() const
{
    // The program runs from outside a Mac in a folder: the application there is the Mac's app of its
    // identifier.
    if (!env_.isMacInFolder())
        return env_.ownBundle();
    const auto& own = fields_.installed().appsWithID(env_.selfID());
    if (own.empty())
        return std::nullopt;
    return own.front()->path;
}

void MoveArea::move(const Approval& approval, Area area) { move(disposal::share<const Approval>(approval), area); }

void MoveArea::move(std::shared_ptr<const Approval> approval, Area area)
{
    moveApproved(std::move(approval), area, false);
}

void MoveArea::moveApproved(std::shared_ptr<const Approval> held, Area area, bool stopped)
{
    if (fields_.working())
        return;
    const auto number = ++moveNumber_;
    const Plan& plan = held->preview().plan();
    const auto total = static_cast<std::int64_t>(held->preview().moving().size());
    fields_.working.set(true);
    fields_.workingArea.set(area);
    fields_.workingIsPutBack.set(false);
    // No count until the first item is handled: the items are searched for again and looked at first,
    // which over tens of thousands of them takes longer than their move.
    fields_.progress.set(std::nullopt);
    moveStop_->set(stopped);
    std::vector<std::string> names;
    if (plan.purpose() == Purpose::uninstall)
        for (const auto& app : plan.apps())
            names.push_back(app.title());
    fields_.workingNames.set(std::move(names));

    // The one approval of the move: its job, finish and sweep share it, and the last of them to end
    // leaves it to the disposal queue.
    auto start = disposal::share<const MoveStart>(MoveStart{
        .approval = held,
        .plan = held->preview().plan(),
        .area = area,
        .matcher = makeMatcher(nullptr),
        .games = games(),
        .extensions = extensions_.known(),
        .removingSelf = fields_.removingSelf(),
        .ownBundle = ownBundle(),
        .number = number,
        .total = total,
    });
    Leftovers leftovers{
        .fs = env_.fs(),
        .roots = env_.roots(),
        .installed = fields_.installed(),
        .now = env_.now(),
        .knownToSystem = LeftoversArea::knownToSystem(env_),
    };
    // The log lies beside the journal, whose folder a first removal may find missing.
    const auto folder = journalStore_->folder();
    std::error_code made;
    std::filesystem::create_directories(folder, made);

    const std::weak_ptr<MoveArea> weak = self_;
    Task::start(Priority::userInitiated, [weak, start, leftovers = std::move(leftovers), folder, env = env_,
                                          stop = moveStop_, main = main_](std::stop_token) mutable {
        const std::unordered_set<ItemPath> current = foundAgain(*start, std::move(leftovers), env.fs(), stop);
        const Remover remover(env.fs(), env.trash(), Safety(env.roots()), env.rootTrash());
        MoveLog log(folder);
        Remover::Options options;
        options.prepare = [start, &env](const Match& item) { return prepareItem(item, *start, env); };
        // A report that comes while the last one still waits for the main queue only raises the count
        // that one publishes: the bar shows every count the main queue gets to, the last one always,
        // without a main-queue job per item. Each job wakes the main thread, which on a busy machine
        // takes the processor from the move; a count within the thousandth of the last waits for the next.
        const auto reported = std::make_shared<ProgressReports>();
        options.progress = [weak, main, start, reported](std::int64_t done) {
            reported->newest.store(done);
            if (!worthShowing(done, start->total) || reported->waiting.exchange(true))
                return;
            main->post([weak, start, reported] {
                reported->waiting.store(false);
                const std::int64_t newest = reported->newest.load();
                // A report that lands after its move ended would leave a stale bar.
                const auto moves = weak.lock();
                if (moves && moves->fields_.working() && !moves->fields_.workingIsPutBack() &&
                    moves->moveNumber_ == start->number)
                    moves->fields_.progress.set(Progress{newest, start->total});
            });
        };
        options.stop = [stop] { return stop->on(); };
        options.observer = &log;
        // Everything the finish needs that grows with the items is made here: the main queue only moves
        // it into place.
        auto end = disposal::share<MoveEnd>();
        end->run = remover.run(*start->approval, current, options);
        end->shown = end->run;
        end->made = disposal::share<const JournalRun>(end->run);
        end->moved = originals(end->run);
        end->retry = retryItems(start->plan, end->run);
        end->log = log.file().value_or(std::filesystem::path{});
        main->post([weak, start, end] {
            if (const auto moves = weak.lock())
                moves->finishMove(*start, *end);
        });
    });
}

void MoveArea::stopMove()
{
    // A press still waiting for the files it was made for ends here: nothing of it has started.
    if (keptPress_) {
        dropKeptPress();
        return;
    }
    moveStop_->set(true);
}

namespace {

/// Puts what happened before the journal was read over it, oldest first: each new run goes first, a run
/// already held (a sweep merged into it) stays in its place. The runs of `meanwhile` are moved.
void joinMeanwhile(Journal& read, Journal& meanwhile)
{
    for (auto run = meanwhile.runs.rbegin(); run != meanwhile.runs.rend(); ++run)
        if (JournalRun* held = read.run(run->id))
            *held = std::move(*run);
        else
            read.add(std::move(*run));
}

} // namespace

void MoveArea::takeJournal(Journal read)
{
    fields_.journal.change([&](Journal& journal) {
        joinMeanwhile(read, journal);
        journal = std::move(read);
    });
    fields_.readingJournal.set(false);
    if (!std::exchange(saveWaiting_, false))
        return;
    const auto logs = std::exchange(logsWaiting_, {});
    const std::weak_ptr<MoveArea> weak = self_;
    saves_.save(
        [logs, subsystem = context_->bundleId](const platform::Result<void>& saved) {
            if (!saved) {
                const char* kept = logs.empty()
                                       ? "The journal could not be saved, and no move log keeps its changes for "
                                         "the next start: "
                                       : "The journal could not be saved; the move logs stay for the next start: ";
                platform::Logger(subsystem, "store").error(kept + saved.error().description);
                return;
            }
            for (const auto& log : logs)
                MoveLog::remove(log);
        },
        [weak](bool saved) {
            // The result shown is of a run that waited for this save.
            if (const auto moves = weak.lock(); moves && !saved)
                moves->markResultNotRecorded(std::nullopt);
        });
    for (auto& then : std::exchange(afterSave_, {}))
        saves_.afterSaves(std::move(then));
}

void MoveArea::markResultNotRecorded(const std::optional<platform::UUID>& onlyFor)
{
    const auto& shown = fields_.result();
    if (!shown || shown->notRecorded || (onlyFor && shown->id() != *onlyFor))
        return;
    Outcome marked = *shown;
    marked.notRecorded = true;
    fields_.result.set(std::move(marked));
}

void MoveArea::afterOwedSave(std::function<void()> then)
{
    if (saveWaiting_)
        afterSave_.push_back(std::move(then));
    else
        saves_.afterSaves(std::move(then));
}

void MoveArea::addRun(JournalRun run) { addToJournal(std::move(run)); }

void MoveArea::addToJournal(JournalRun run)
{
    fields_.journal.change([&](Journal& journal) {
        // The oldest run the limit drops may hold tens of thousands of entries: it is freed elsewhere.
        while (!journal.runs.empty() && journal.runs.size() >= Journal::limit) {
            disposal::later(std::move(journal.runs.back()));
            journal.runs.pop_back();
        }
        journal.add(std::move(run));
    });
}

void MoveArea::saveJournal(const std::optional<std::filesystem::path>& log, const std::optional<platform::UUID>& shown)
{
    const bool logged = log && !log->empty();
    if (!journalRead()) {
        // Saved now, the journal would lose the runs still being read.
        saveWaiting_ = true;
        if (logged)
            logsWaiting_.push_back(*log);
        return;
    }
    const std::weak_ptr<MoveArea> weak = self_;
    saves_.save(
        [log = logged ? *log : std::filesystem::path{},
         subsystem = context_->bundleId](const platform::Result<void>& saved) {
            if (saved) {
                if (!log.empty())
                    MoveLog::remove(log);
                return;
            }
            // A put back, or a run whose log could not be written, has no move log to fall back on.
            const char* kept = !log.empty() ? "The journal could not be saved; the move log stays for the next start: "
                                            : "The journal could not be saved, and no move log keeps this change for "
                                              "the next start: ";
            platform::Logger(subsystem, "store").error(kept + saved.error().description);
        },
        [weak, shown](bool saved) {
            if (const auto moves = weak.lock(); moves && !saved && shown)
                moves->markResultNotRecorded(shown);
        });
}

void MoveArea::finishMove(const MoveStart& start, MoveEnd& end)
{
    const Plan& plan = start.plan;
    const auto& moved = end.moved;
    // The Dock keeps no tile of an app that went; the run keeps the tiles for a put back.
    std::optional<std::vector<platform::Bytes>> tiles;
    if (plan.purpose() == Purpose::uninstall && env_.dock())
        if (auto preferences = env_.dock()->read()) {
            std::vector<platform::Bytes> saved;
            for (const auto& app : plan.apps()) {
                if (!moved.contains(app.path) || !DockTiles::contains(app.bundleID, *preferences))
                    continue;
                auto removal = DockTiles::removing(app.bundleID, *preferences);
                *preferences = std::move(removal.preferences);
                saved.insert(saved.end(), removal.saved.begin(), removal.saved.end());
            }
            if (!saved.empty() && env_.dock()->write(*preferences))
                tiles = std::move(saved);
        }
    // Launch jobs of the apps that stayed run again.
    std::vector<AppIdentity> removed;
    for (const auto& app : plan.apps())
        if (moved.contains(app.path))
            removed.push_back(app);
        else if (env_.launchStop())
            env_.launchStop()->forApp(app, *env_.fs());

    if (tiles) {
        end.run.dockTiles = tiles;
        end.shown.dockTiles = tiles;
    }
    const platform::UUID id = end.run.id;
    const std::string done = Words::done::app(end.run);
    addToJournal(std::move(end.run));
    saveJournal(end.log, id);

    fields_.working.set(false);
    fields_.workingArea.set(std::nullopt);
    fields_.progress.set(std::nullopt);
    fields_.workingNames.set({});
    // The question whether to quit while items move has no reason left once they stopped moving.
    fields_.askingToQuit.set(false);

    if (start.area == Area::apps || start.area == Area::extensions) {
        if (fields_.selection() && moved.contains(*fields_.selection()))
            fields_.selection.set(std::nullopt);
        // The ticks looked up in what moved, not each moved item in the ticks: a few apps are ticked,
        // tens of thousands of items may have moved.
        AppList::PathSet unticked;
        for (const auto& path : fields_.list().tickedPaths())
            if (moved.contains(path))
                unticked.insert(path);
        if (!unticked.empty()) {
            AppList ticks = fields_.list();
            ticks.untick(unticked);
            publishList(std::move(ticks));
        }
        if (start.area == Area::extensions) {
            auto kept = fields_.extensionTicks();
            std::erase_if(kept, [&](const ItemPath& path) { return moved.contains(path); });
            if (kept != fields_.extensionTicks())
                fields_.extensionTicks.set(std::move(kept));
        }
    }

    fields_.result.set(Outcome{.run = std::move(end.shown),
                               .putBack = std::nullopt,
                               .area = start.area,
                               .stayed = start.sweeps() ? std::nullopt : std::optional(std::vector<Match>{}),
                               .retry = std::move(end.retry),
                               .notRecorded = false});
    if (start.sweeps())
        fields_.sweepingRun.set(id);
    tessary::ui::Announce::post(done);

    // The application that removed itself ends once the journal holds the run.
    if (start.removingSelf && start.ownBundle && moved.contains(*start.ownBundle)) {
        if (const auto quit = env_.calls().quit)
            afterOwedSave(quit);
        return;
    }
    giveBackSelfTaken();
    fields_.removingSelf.set(false);

    const std::weak_ptr<MoveArea> weak = self_;
    const auto ended = [weak, shown = start.area == Area::apps] {
        if (const auto moves = weak.lock()) {
            moves->fields_.sweepingRun.set(std::nullopt);
            // The app's files as the move and its sweep left them, not as they were found before.
            if (shown)
                moves->files_.findAgain();
            moves->reload();
        }
    };
    if (start.sweeps())
        sweep(start, end.made, std::move(tiles), std::move(removed), ended);
    else
        ended();
}

std::optional<Approval> MoveArea::approve(Plan plan, const Places& env, std::function<bool()> stop)
{
    const Safety safety(env.roots());
    Preview::Options options{.running = {}, .fs = env.fs().get(), .allowed = {}, .stop = std::move(stop)};
    if (env.hasRootTrash())
        options.allowed = [trash = env.rootTrash()](const Match& item) { return trash->canTrash(item.path); };
    return Approval::of(Preview(std::move(plan), *env.trash(), safety, options));
}

std::optional<Approval> MoveArea::approve(Plan plan) const { return approve(std::move(plan), env_); }

void MoveArea::approveOffMain(std::function<std::optional<Plan>()> plan,
                              std::function<void(MoveArea&, std::shared_ptr<const Approval>)> then,
                              std::function<bool()> stop)
{
    const std::weak_ptr<MoveArea> weak = self_;
    Task::start(Priority::userInitiated, [weak, plan = std::move(plan), then = std::move(then), stop = std::move(stop),
                                          env = env_, main = main_](std::stop_token) mutable {
        std::shared_ptr<const Approval> held;
        if (auto made = plan())
            if (auto approval = approve(std::move(*made), env, stop))
                held = disposal::share<const Approval>(std::move(*approval));
        // What the plan was made of goes here, not with the job on the main queue.
        plan = nullptr;
        main->post([weak, held, then = std::move(then)] {
            if (const auto moves = weak.lock())
                then(*moves, held);
        });
    });
}

void MoveArea::approveThenMove(Plan plan, Area area)
{
    // The preview looks at every item again on the disk: the window keeps drawing, busy with Stop, and a
    // Stop ends the looks there. What was not looked at stays, stopped, with the rest.
    approveOffMain(
        [plan = std::make_shared<Plan>(std::move(plan))]() -> std::optional<Plan> { return std::move(*plan); },
        [area](MoveArea& moves, std::shared_ptr<const Approval> held) {
            moves.fields_.working.set(false);
            if (!held) {
                moves.fields_.workingArea.set(std::nullopt);
                moves.fields_.askingToQuit.set(false);
                moves.fields_.message.set(Words::sure::nothing());
                return;
            }
            moves.moveApproved(std::move(held), area, moves.moveStop_->on());
        },
        [stop = moveStop_] { return stop->on(); });
}

void MoveArea::retryStayed()
{
    if (!fields_.result() || fields_.result()->retry.empty() || fields_.working())
        return;
    const Area to = fields_.result()->area;
    // The result leaves the screen at once for the busy line and its Stop, and comes back when nothing
    // can move. Its items are taken, not copied: they may be thousands.
    const auto shown = disposal::share<Outcome>(std::move(*fields_.result.take()));
    fields_.working.set(true);
    fields_.workingArea.set(to);
    fields_.workingIsPutBack.set(false);
    fields_.progress.set(std::nullopt);
    moveStop_->set(false);
    approveOffMain(
        [shown]() -> std::optional<Plan> {
            Plan again(Purpose::items, {}, shown->retry);
            again.tickAll(true);
            return again;
        },
        [to, shown](MoveArea& moves, std::shared_ptr<const Approval> held) {
            auto& fields = moves.fields_;
            fields.working.set(false);
            if (!held) {
                fields.workingArea.set(std::nullopt);
                fields.askingToQuit.set(false);
                if (!fields.result())
                    fields.result.set(std::move(*shown));
                fields.message.set(Words::sure::nothing());
                return;
            }
            moves.moveApproved(std::move(held), to, moves.moveStop_->on());
        },
        [stop = moveStop_] { return stop->on(); });
}

void MoveArea::confirmReset()
{
    if (fields_.finding()) {
        const std::weak_ptr<MoveArea> weak = self_;
        files_.waitForPlan([weak] {
            const auto moves = weak.lock();
            if (moves && !moves->fields_.finding())
                moves->confirmReset();
        });
        return;
    }
    // A reset asked while another one's items are looked at takes its place: the latest is answered.
    if (!fields_.findings() || (fields_.working() && !resetLooking_))
        return;
    const AppIdentity app = fields_.findings()->app;
    if (!Plan::canReset(app))
        return;
    // The app's items, made into its reset plan and previewed off the main queue: the plan shown holds
    // the findings' matches and shares them, where a copy of the findings would copy each match here.
    std::function<std::optional<Plan>()> reset;
    if (const auto& shown = fields_.plan();
        shown && shown->apps().size() == 1 && shown->apps().front().path == app.path)
        reset = [app, shown = *shown] {
            return Plan::forReset(Findings{.app = app, .matches = shown.items(), .refused = {}, .unreadable = {}});
        };
    else
        reset = [found = *fields_.findings()] { return Plan::forReset(found); };
    // The window is busy with the looks, which may take a while over many items, and its Stop ends them
    // unasked.
    const std::int64_t number = ++resetNumber_;
    resetNewest_->store(number);
    resetLooking_ = true;
    fields_.working.set(true);
    fields_.workingArea.set(Area::apps);
    fields_.workingIsPutBack.set(false);
    fields_.progress.set(std::nullopt);
    moveStop_->set(false);
    approveOffMain(
        std::move(reset),
        [app, number](MoveArea& moves, std::shared_ptr<const Approval> approval) {
            if (moves.resetNumber_ != number)
                return;
            moves.resetLooking_ = false;
            auto& fields = moves.fields_;
            fields.working.set(false);
            fields.workingArea.set(std::nullopt);
            // Stopped, or another app shown meanwhile, leaves this one unasked.
            if (moves.moveStop_->on() || !fields.findings() || fields.findings()->app.path != app.path)
                return;
            if (!approval) {
                fields.message.set(Words::sure::nothing());
                return;
            }
            const auto count = static_cast<std::int64_t>(approval->preview().moving().size());
            const std::string name = app.title();
            const std::weak_ptr<MoveArea> weak = moves.self_;
            tessary::ui::CountedConfirm confirm(count, Words::reset::confirmTitle(name),
                                                Words::reset::confirmLine(count, approval->preview().movingSize()),
                                                Words::entries::action::reset(name), true, [weak, approval] {
                                                    if (const auto alive = weak.lock())
                                                        alive->move(approval, Area::apps);
                                                });
            // One item or none moves at once.
            std::optional<tessary::ui::CountedConfirm> asked;
            confirm.ask(asked);
            if (asked)
                fields.confirming.set(std::move(asked));
        },
        [stop = moveStop_, newest = resetNewest_, number] { return stop->on() || newest->load() != number; });
}

} // namespace uninstall
