#pragma once

#include "TessaryKit/notices/Notifier.h"
#include "TessaryUI/AppContext/AppContext.h"
#include "Uninstall/app/PendingQuit.h"
#include "Uninstall/app/TrashWatcher.h"
#include "Uninstall/app/Updater.h"
#include "Uninstall/live/LaunchWatch.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Access/Access.h"
#include "Uninstall/views/Intents/OpenRequest.h"
#include "Uninstall/views/Intents/WayInInbox.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace uninstall::app {

/// Calls `then` once `idle` answers true or about `limit` seconds have passed, asking every 50 ms on
/// the main queue's timers.
void waitUntilIdle(MainExecutor& main, std::function<bool()> idle, std::function<void()> then, double limit);

/// What the application owns for its whole run: its context, made first, and the one model, made on
/// first use over the environment its arguments name. Main thread only.
class AppDelegate {
public:
    /// The identifier when the program's information file gives none.
    static constexpr const char* fallbackID = "com.kelvarine.tessary.uninstall";

    /// Makes the context from the program's arguments and sets the formatting locale: the user's region in
    /// the language the interface is shown in. On a "--roots" Mac the context's folders and settings lie
    /// in that Mac's home.
    AppDelegate(std::vector<std::string> arguments, std::shared_ptr<MainExecutor> main);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    const tessary::ui::AppContext& context() const { return *context_; }
    /// Made on first use: the "--roots" Mac folder when this build allows test environments, else the
    /// live system.
    const std::shared_ptr<UninstallModel>& model();

    /// The run's one Full Disk Access state, made on first use over the settings store. Builds that allow
    /// test environments take "--full-disk-access on|off" to answer for the probe.
    quick::Access& access();
    /// The application came to the front: the permission is asked again, since it may have been switched
    /// in System Settings meanwhile; the model hears it, and the running apps are watched for launches
    /// and quits until the application goes to the back.
    void becameActive();
    /// The application went to the back: update checks and runs are told by notices from now on, and the
    /// running apps are no longer watched.
    void resignedActive();
    /// How often the running apps are listed while the application is in front, in seconds.
    static constexpr double launchWatchInterval = 2;

    /// The quit rule (`PendingQuit` over the model): true when the application may end now. While a move
    /// or put back runs, or a removal's run waits for the journal read to be saved, the quit is refused
    /// and the model asks whether to quit anyway (for the save after `savingAskAfter` seconds); unless
    /// the user answers Keep Going, the quit goes on by itself once nothing is owed.
    bool shouldTerminate();
    /// The quit question's Keep Going: the quit the user asked for is dropped, and the question goes.
    void keepGoing();
    /// What a refused quit waits for, made on first use over the model.
    PendingQuit& pendingQuit();
    /// How long a quit waits for the journal's save before the model asks whether to quit anyway.
    static constexpr double savingAskAfter = 1;

    /// The application's own updates, made on first use over the information file; made at launch, so
    /// that the updater runs whether or not the settings window ever opens.
    const std::shared_ptr<Updater>& updater();
    /// Where the update checks' window is shown, with the sentence of each check.
    std::function<void(std::string)> onUpdateSentence;

    /// Where outside work reaches the model; attached at launch and at every opening.
    views::WayInInbox& inbox() { return *inbox_; }
    /// Attaches the model to the inbox, names the Trash watcher for its login item and starts loading
    /// the app list, as at launch.
    void finishLaunching();
    /// Names the Trash watcher the application carries for the switch that makes it a login item: the
    /// Binsentry program inside the bundle, which watches the Mac folder's Trash under "--roots". Once.
    void registerTrashWatcher();
    /// The Trash watcher of the settings' switch; named by `registerTrashWatcher`, which runs first.
    TrashWatcher& trashWatcher();
    /// Items opened with the application, from its command line or a later start: attaches the model,
    /// hands the app files to the model to take, then each way in to the model's `open`, then performs
    /// each shortcut asked for, in order, and gives what of them is to be opened; the rest is dropped
    /// without a word.
    views::OpenRequest open(const std::vector<std::string>& items);

    /// The quit-anyway choice: from now on every quit is allowed. Asks the move to stop, waits on the
    /// event loop, never blocking it, until no move runs or `limit` seconds have passed, then calls `quit`.
    void quitAnywayNow(std::function<void()> quit, double limit = 5);

    /// Called as a quit that waited (for a move or for the journal's save) goes on by itself, before
    /// the quit question goes.
    std::function<void()> onQuitAfterSave;
    /// Called when the user drops the quit that waited (Keep Going).
    std::function<void()> onQuitDropped;

private:
    std::vector<std::string> arguments_;
    std::shared_ptr<MainExecutor> main_;
    std::shared_ptr<tessary::ui::AppContext> context_;
    std::shared_ptr<UninstallModel> model_;
    std::unique_ptr<quick::Access> access_;
    std::shared_ptr<Updater> updater_;
    std::unique_ptr<TrashWatcher> trashWatcher_;
    std::unique_ptr<LaunchWatch> launchWatch_;
    std::shared_ptr<tessary::Notifier> notifier_;
    std::shared_ptr<views::WayInInbox> inbox_ = std::make_shared<views::WayInInbox>();
    std::unique_ptr<PendingQuit> pendingQuit_;
};

} // namespace uninstall::app
