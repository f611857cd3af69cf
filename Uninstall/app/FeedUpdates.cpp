/*
 * Checks an update feed for a newer version and reports the outcome as a sentence. The factory
 * makes a controller, whose check fetches and reads the feed in a background task and posts the
 * outcome to the main queue, where the observer, the delegate and the window's callback are told
 * in that order. The running flag and the observer live in a block shared with the task, so a
 * check may finish after its controller is gone. Reading a feed and wording its outcome keep no
 * state.
 */
#include "Uninstall/app/FeedUpdates.h"

#include "TessaryKit/updates/UpdatePick.h"
#include "Uninstall/model/executor/Task.h"
#include "UninstallCore/updates/Appcast.h"
#include "UninstallCore/updates/Versions.h"
#include "bindings/network/UpdateFetch.h"

#include <atomic>
#include <mutex>
#include <string_view>
#include <vector>

namespace uninstall::app {

namespace {

// One updater's controller: runs at most one check at a time, whether the user or the schedule
// asked for it, and tells the observer when checking becomes possible or not.
class FeedController : public UpdateController {
public:
    // What a running check and the controller both reach. The task holds it by shared pointer, and
    // `lock` guards both the observer and the flag.
    struct Shared {
        std::mutex lock;
        std::function<void(bool)> observer;
        bool running = false;
    };

    FeedController(tessary::OwnerConfig config, std::shared_ptr<MainExecutor> main,
                   std::function<void(std::string)> shows, FeedUpdates::Fetch fetch,
                   std::weak_ptr<UpdaterDelegate> delegate)
        : config_(std::move(config)),
          main_(std::move(main)),
          shows_(std::move(shows)),
          fetch_(std::move(fetch)),
          delegate_(std::move(delegate))
    {
    }

    ~FeedController() override
    {
        // A check still running finds nobody to tell.
        const std::lock_guard hold(shared_->lock);
        shared_->observer = nullptr;
    }

    void observeCanCheck(std::function<void(bool)> changed) override
    {
        // The observer is called at once with the present state, from a copy and outside the lock:
        // one that starts a check or sets another observer would otherwise lock the same mutex
        // twice.
        std::function<void(bool)> first;
        bool can = false;
        {
            const std::lock_guard hold(shared_->lock);
            shared_->observer = std::move(changed);
            first = shared_->observer;
            can = !shared_->running;
        }
        first(can);
    }

    void checkForUpdates() override { check(false); }

    /// Checks every `interval` seconds from now on, for as long as the controller lives. A check on the
    /// schedule says nothing unless it finds a newer version.
    void schedule(double interval)
    {
        // Each timer fires once and sets the next one itself. The weak pointer keeps the timer
        // from holding the controller, so the chain ends when the controller goes.
        main_->after(interval, [weak = std::weak_ptr<FeedController*>(self_), interval] {
            if (const auto held = weak.lock()) {
                (*held)->check(true);
                (*held)->schedule(interval);
            }
        });
    }

private:
    void check(bool quiet)
    {
        {
            const std::lock_guard hold(shared_->lock);
            // Tested and set under one lock, so two callers can't both start. A request during a
            // running check is dropped, not queued.
            if (shared_->running)
                return;
            shared_->running = true;
        }
        tell(shared_, false);
        // The feed is compared by this version, while sentences show the short one below. Without
        // a version "0" stands in, and the short one falls back to whatever this gives.
        const std::string running = config_.string("CFBundleVersion").value_or("0");
        const std::string product = tessary::Product(config_).name;
        const std::string shown = config_.string("CFBundleShortVersionString").value_or(running);
        const auto feed = config_.url("SUFeedURL");
        // The task takes copies and shared pointers, not `this`, since the controller may go while
        // the feed is being fetched.
        Task::start(Priority::userInitiated, [shared = shared_, main = main_, shows = shows_, fetch = fetch_,
                                              delegate = delegate_, feed, running, shown, product,
                                              quiet](std::stop_token stop) {
            // Without a feed address nothing is fetched, and the empty result reads as a failed
            // check.
            const auto bytes = feed ? fetch(*feed, stop, FeedUpdates::feedCeiling) : std::optional<platform::Bytes>();
            const auto outcome = FeedUpdates::read(bytes, running);
            main->post([shared, shows, delegate, outcome, shown, product, quiet] {
                {
                    // Cleared before the observer hears true, so that an observer which starts a
                    // check right then isn't turned away.
                    const std::lock_guard hold(shared->lock);
                    shared->running = false;
                }
                tell(shared, true);
                if (const auto told = delegate.lock()) {
                    if (outcome.newer)
                        told->didFindUpdate(*outcome.newer);
                    else
                        told->didFindNoUpdate();
                }
                // A scheduled check that fails or finds nothing shows no sentence; one the user
                // asked for always has an answer to show.
                if (shows && (!quiet || outcome.newer))
                    shows(FeedUpdates::sentence(outcome, product, shown));
            });
        });
    }

private:
    // Static and fed by the shared block, so the posted job can call it after the controller went;
    // the destructor has emptied the observer by then, and nobody is called.
    static void tell(const std::shared_ptr<Shared>& shared, bool can)
    {
        std::function<void(bool)> observer;
        {
            const std::lock_guard hold(shared->lock);
            observer = shared->observer;
        }
        if (observer)
            observer(can);
    }

    tessary::OwnerConfig config_;
    std::shared_ptr<MainExecutor> main_;
    std::function<void(std::string)> shows_;
    FeedUpdates::Fetch fetch_;
    // Held weakly, so the controller doesn't keep its delegate alive; one that is gone is skipped.
    std::weak_ptr<UpdaterDelegate> delegate_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    // Lets a scheduled check that comes after the controller went do nothing.
    std::shared_ptr<FeedController*> self_ = std::make_shared<FeedController*>(this);
};

} // namespace

FeedUpdates::FeedUpdates(tessary::OwnerConfig config, std::shared_ptr<MainExecutor> main,
                         std::function<void(std::string)> shows, Fetch fetch, double interval)
    : config_(std::move(config)),
      main_(std::move(main)),
      shows_(std::move(shows)),
      fetch_(std::move(fetch)),
      interval_(interval)
{
}

std::unique_ptr<UpdateController> FeedUpdates::standardController(bool startingUpdater,
                                                                  std::weak_ptr<UpdaterDelegate> delegate)
{
    auto controller = std::make_unique<FeedController>(config_, main_, shows_, fetch_, std::move(delegate));
    // The first scheduled check comes one interval after the start, not at once.
    if (startingUpdater)
        controller->schedule(interval_);
    return controller;
}

FeedUpdates::Outcome FeedUpdates::read(const std::optional<platform::Bytes>& feed, const std::string& running)
{
    if (!feed)
        return {.failed = true};
    const auto items = Appcast::parse(std::string_view(reinterpret_cast<const char*>(feed->data()), feed->size()));
    if (!items)
        return {.failed = true};
    // Informational and channel entries are left out before the choice, so they can't hide an
    // ordinary one: with 100 running, 101 plain and 102 on a channel, 101 is what can be offered.
    std::vector<tessary::AppcastEntry> entries;
    for (const AppcastItem& item : items.value())
        if (!item.informational && !item.channel)
            entries.push_back({.version = item.version,
                               .displayVersion = item.shortVersion.value_or(item.version),
                               .day = std::nullopt,
                               .download = std::nullopt});
    const auto pick = tessary::UpdatePick::choose(
        entries, running, [](const std::string& a, const std::string& b) { return Updates::compareVersions(a, b); });
    if (const auto* offered = pick.offered())
        return {.newer = offered->displayVersion};
    // Neither failed nor newer means up to date; a readable feed without usable entries ends here
    // too.
    return {};
}

std::string FeedUpdates::sentence(const Outcome& outcome, const std::string& product, const std::string& running)
{
    // Must come first: a failed outcome has no newer version and would otherwise be told as the
    // newest.
    if (outcome.failed)
        return "Couldn't check for a newer version of " + product +
               ": its update feed didn't answer or couldn't be read. Try again later.";
    if (outcome.newer)
        return product + " " + *outcome.newer + " is available. You have " + running +
               ". It doesn't update itself on this system.";
    return product + " " + running + " is the newest version.";
}

FeedUpdates::Fetch FeedUpdates::live()
{
    // Copies of this function share one fetcher, which lives as long as the last copy, including
    // one held by a running task.
    return [fetcher = std::make_shared<UpdateFetch>()](const platform::URL& url, std::stop_token stop,
                                                       std::size_t most) { return fetcher->fetch(url, stop, most); };
}

} // namespace uninstall::app
