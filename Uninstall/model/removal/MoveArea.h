#pragma once

#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/extensions/ExtensionsArea.h"
#include "Uninstall/model/fields/Area.h"
#include "Uninstall/model/fields/ModelFields.h"
#include "Uninstall/model/fields/StopFlag.h"
#include "Uninstall/model/files/FilesArea.h"
#include "Uninstall/model/leftovers/LeftoversArea.h"
#include "Uninstall/model/removal/JournalSaves.h"
#include "UninstallCore/applist/AppList.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/games/Game.h"
#include "UninstallCore/journal/JournalFile.h"
#include "UninstallCore/removal/Approval.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/removal/PutBack.h"
#include "platform/base/UUID.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// Every removal and what ends it: the Uninstall action with its quit flow, the move to the Trash, the
/// sweep that follows an uninstall, the put back, the reset, the self-removal, and the removals of sure
/// leftovers and browser extensions.
/// Writes `working`, `workingArea`, `workingIsPutBack`, `workingNames`, `progress`, `quittingNames`,
/// `stuck`, `journal`, `readingJournal`, `result`, `sweepingRun`, `confirming`, `message` and `removingSelf`.
class MoveArea {
public:
    using Context = tessary::ui::AppContext;

    MoveArea(std::shared_ptr<const Context> context, Places env, std::shared_ptr<MainExecutor> main,
             ModelFields& fields, std::shared_ptr<JournalFile> journalStore, FilesArea& files,
             ExtensionsArea& extensions, LeftoversArea& leftovers);
    MoveArea(const MoveArea&) = delete;
    MoveArea& operator=(const MoveArea&) = delete;

    /// The area as its background jobs hold it, sharing the model's life.
    void adopt(std::weak_ptr<MoveArea> self) { self_ = std::move(self); }

    // What the area asks of the app list and the navigation, which lie above it.
    /// Publishes a new list, running what follows a change of the ticked set.
    std::function<void(AppList)> publishList;
    /// The matcher of a new lookup over `fs`, else over the environment's file system.
    std::function<Matcher(FileSystemRef)> makeMatcher;
    /// The games the last load found, by folder.
    std::function<const std::map<ItemPath, Game>&()> games;
    /// Switches the shown area, remembering the one it leaves.
    std::function<void(Area)> setArea;
    /// Loads the app list again once a removal or a put back changed what is installed.
    std::function<void()> reload;

    /// How long the quit flow waits for the apps it asked to quit: `polls` looks, `pause` seconds apart.
    struct QuitWait {
        int polls = 50;
        double pause = 0.1;
    };
    QuitWait quitWait() const { return quitWait_; }
    /// Sets how long the quit flows started from now on wait.
    void setQuitWait(QuitWait wait) { quitWait_ = wait; }

    /// The flag a running move reads before each item; shared, so that a trash can raise it mid-move.
    const std::shared_ptr<StopFlag>& stopFlag() const { return moveStop_; }
    void setStopFlag(std::shared_ptr<StopFlag> stop) { moveStop_ = std::move(stop); }
    /// Whether the running move was asked to stop.
    bool stopAsked() const { return moveStop_->on(); }

    void uninstall(bool quitFirst);
    void startMove(Plan plan, Area area, bool quitFirst);
    std::vector<Blocker> blockers(const Plan& plan) const;
    static std::vector<Blocker> quitBlockers(const std::vector<Blocker>& blockers, bool force, const Places& env,
                                             QuitWait wait);
    void skipOpenApps();
    void move(const Approval& approval, Area area);
    /// The move of an approval made once, which the move shares rather than copies.
    void move(std::shared_ptr<const Approval> approval, Area area);
    void stopMove();
    void retryStayed();
    void confirmReset();
    void removeSelf();
    std::optional<ItemPath> ownBundle() const;
    std::optional<JournalRun> lastPutBackRun() const;
    bool hasLastPutBackRun() const;
    void putBack(const JournalRun& run);
    static std::vector<Match> stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                               const std::vector<Match>& found);
    /// The same, but what stayed at one of the `counted` paths is only counted, in `countedStayed`.
    static std::vector<Match> stayedAfterSweep(const std::vector<ItemPath>& moved, const Plan& plan, const Places& env,
                                               const std::vector<Match>& found,
                                               const std::unordered_set<std::string_view>& counted,
                                               std::size_t& countedStayed);
    void confirmSureLeftovers(bool fromApps);
    /// From this many items on, the question is worded on a background job and published once it is.
    static constexpr std::size_t confirmOnJobFrom = 1'000;
    void removeExtensions(bool quitBrowsers);
    /// From now on the journal saves wait for `takeJournal`: the journal published holds none of the
    /// runs still being read.
    void awaitJournal() { fields_.readingJournal.set(true); }
    /// Publishes the journal read, with the runs that removals added or changed meanwhile put into it,
    /// and saves it when a save waited; a failed save leaves the result shown not recorded.
    void takeJournal(Journal read);
    bool journalRead() const { return !fields_.readingJournal(); }
    /// Whether a save of the journal is owed: one waits for the journal read, or one asked has not
    /// ended. The program ended now could leave a run to its move log, which the next start brings back
    /// only once it has read the whole journal, or lose a put back's mark.
    bool owesSave() const { return saveWaiting_ || saves_.pending() > 0; }
    /// Runs `then` on the main queue once no save is owed, whether the saves succeeded or not; at once
    /// when none is.
    void afterOwedSave(std::function<void()> then);
    /// Puts a finished run first in the journal where it lies: the runs held are neither copied nor made
    /// anew, and the oldest beyond the limit goes.
    void addRun(JournalRun run);
    /// Saves the journal as it stands on the saves' queue, or has the save wait for the journal read; once saved,
    /// drops the move log of the run it now holds. A failed save keeps the log for the next start and
    /// marks the result shown of the run `shown`, if any, as not recorded.
    void saveJournal(const std::optional<std::filesystem::path>& log,
                     const std::optional<platform::UUID>& shown = std::nullopt);
    /// The saves of the journal; a test holds them on a queue of its own.
    JournalSaves& saves() { return saves_; }

    /// What a move took with it when it started.
    struct MoveStart;
    /// What a move's job made of its run for the main queue, which then only moves it into place.
    struct MoveEnd;
    /// What a put back's job made of its result for the main queue.
    struct PutBackEnd;

private:
    void finishMove(const MoveStart& start, MoveEnd& end);
    /// `run` is the run as the move made it, the Dock's `tiles` aside.
    void sweep(const MoveStart& start, std::shared_ptr<const JournalRun> run,
               std::optional<std::vector<platform::Bytes>> tiles, std::vector<AppIdentity> removed,
               std::function<void()> then);
    void finishSweep(const MoveStart& start, std::shared_ptr<const JournalRun> run,
                     std::optional<std::vector<platform::Bytes>> tiles, std::optional<JournalRun> swept,
                     std::vector<Match> found, const std::filesystem::path& log, std::function<void()> then);
    void finishPutBack(PutBackEnd& end);
    /// Makes the plan and previews it off the main queue, then hands its approval (none when there is
    /// no plan or nothing of it can move) to `then` on the main queue, while the model lives. Once `stop`
    /// answers true the preview looks at no more items (`Preview::cut`).
    void approveOffMain(std::function<std::optional<Plan>()> plan,
                        std::function<void(MoveArea&, std::shared_ptr<const Approval>)> then,
                        std::function<bool()> stop);
    /// Approves the plan off the main queue, then moves what the approval lets go.
    void approveThenMove(Plan plan, Area area);
    /// Puts a run first in the published journal; the oldest beyond the limit is freed off the main queue.
    void addToJournal(JournalRun run);
    /// Marks the result shown as not recorded, unless it says so already: any result, or only the
    /// result of the run `onlyFor`.
    void markResultNotRecorded(const std::optional<platform::UUID>& onlyFor);
    void afterQuit(Area area, std::int64_t token, std::vector<Blocker> open, std::optional<Plan> next);
    std::optional<Approval> approve(Plan plan) const;
    /// The approval of the plan as the environment lets it go, its looks ended once `stop` answers true;
    /// any thread.
    static std::optional<Approval> approve(Plan plan, const Places& env, std::function<bool()> stop = nullptr);
    /// Keeps the press of Uninstall made while the files of the app `chosen` are found: the window is
    /// busy with it at once, and Stop drops it.
    void keepPress(std::optional<ItemPath> chosen);
    /// Has the kept press `press` wait for the files of the app chosen when it came, however long they
    /// take to be found, and carries it out only on a plan of that app alone: another choice or an app
    /// ticked meanwhile drops it.
    void uninstallOnceFound(std::optional<ItemPath> chosen, std::int64_t press);
    /// The window is no longer busy with the kept press.
    void dropKeptPress();
    void moveApproved(std::shared_ptr<const Approval> held, Area area, bool stopped);

    std::shared_ptr<const Context> context_;
    Places env_;
    std::shared_ptr<MainExecutor> main_;
    ModelFields& fields_;
    std::shared_ptr<JournalFile> journalStore_;
    FilesArea& files_;
    ExtensionsArea& extensions_;
    LeftoversArea& leftovers_;
    std::weak_ptr<MoveArea> self_;
    std::shared_ptr<StopFlag> moveStop_ = std::make_shared<StopFlag>();
    /// The number of the press of Uninstall kept until the files are found, 0 when none waits.
    std::int64_t keptPress_ = 0;
    std::int64_t pressesKept_ = 0;
    /// Numbers the moves, so that a late progress report of an ended move is dropped.
    std::int64_t moveNumber_ = 0;
    /// Numbers the requests to remove leftovers, so that a question worded late for an earlier one is dropped.
    std::int64_t leftoversAsked_ = 0;
    QuitWait quitWait_;
    JournalSaves saves_;
    /// A save waits for the journal read, with the move logs it would drop.
    bool saveWaiting_ = false;
    std::vector<std::filesystem::path> logsWaiting_;
    /// What waits for that save.
    std::vector<std::function<void()>> afterSave_;
    /// A reset's plan is being previewed, before its question: the window is busy with it.
    bool resetLooking_ = false;
    /// Numbers the resets asked; the preview of any but the newest stops looking and goes unasked.
    std::int64_t resetNumber_ = 0;
    std::shared_ptr<std::atomic<std::int64_t>> resetNewest_ = std::make_shared<std::atomic<std::int64_t>>(0);
    /// What the confirmation of a removal of the application itself took from the desktop, until its
    /// move ends: whether the Trash watcher was on.
    struct SelfTaken {
        bool watcher = false;
    };
    std::optional<SelfTaken> selfTaken_;
    /// Numbers the answers to remove the application itself kept while another move ran: the newest is
    /// carried out once the work has ended.
    std::int64_t removalsOfItselfKept_ = 0;
    /// Carries out the removal of the application itself the user said yes to, once no other work runs.
    void removeItself(std::shared_ptr<const Approval> approval);
    void keepRemovalOfItself(std::shared_ptr<const Approval> approval);
    /// Writes back what the confirmation of a removal of the application itself took, at the end of its
    /// move when the bundle stayed: the program runs on, reached as before.
    void giveBackSelfTaken();
};

} // namespace uninstall
