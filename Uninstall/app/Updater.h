#pragma once

#include "TessaryKit/config/OwnerConfig.h"
#include "Uninstall/model/executor/MainExecutor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace uninstall::app {

/// What an update framework's updater tells the application about its checks, on the main thread.
class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;
    /// A check found a valid update, shown as `displayVersion`.
    virtual void didFindUpdate(const std::string& displayVersion) = 0;
    /// A check ended without a valid update, whatever the reason.
    virtual void didFindNoUpdate() = 0;
};

/// The framework's standard controller: it owns the updater, which runs from its making on.
class UpdateController {
public:
    virtual ~UpdateController() = default;
    /// The check the user asked for; what the user sees of it is the framework's.
    virtual void checkForUpdates() = 0;
    /// Calls `changed` with whether a check can start now, at once and at every change after, from any
    /// thread, for as long as the controller lives.
    virtual void observeCanCheck(std::function<void(bool)> changed) = 0;
};

/// The update framework that keeps the application itself up to date, as far as the application uses it.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;
    /// The standard controller, its updater started at once when `startingUpdater`, telling `delegate`
    /// (held weakly) of its checks, with no delegate of its own windows.
    virtual std::unique_ptr<UpdateController> standardController(bool startingUpdater,
                                                                 std::weak_ptr<UpdaterDelegate> delegate) = 0;
};

/// The application's own updates: the framework's controller, made only when the information file sets
/// them up ("SUFeedURL" and "SUPublicEDKey" both valid), and what its checks publish. One per run;
/// main thread only.
class Updater : public UpdaterDelegate, public std::enable_shared_from_this<Updater> {
public:
    static std::shared_ptr<Updater> make(const tessary::OwnerConfig& config, UpdateFramework& framework,
                                         std::shared_ptr<MainExecutor> main);

    /// A check can start now: false while own updates are not set up.
    bool canCheck() const { return canCheck_; }
    /// The version the last check found; nothing after a check that found none.
    const std::optional<std::string>& newerVersion() const { return newerVersion_; }
    /// Own updates are set up: a controller exists.
    bool configured() const { return controller_ != nullptr; }

    /// The user's check, when the updater is still there and set up; otherwise nothing.
    static void checkNow(const std::weak_ptr<Updater>& updater);

    /// Called after every change of `canCheck` or `newerVersion`.
    std::function<void()> onChange;

    // Both publish one turn of the main queue after the callback, as the framework's callbacks must
    // return before the application changes.
    void didFindUpdate(const std::string& displayVersion) override;
    void didFindNoUpdate() override;

private:
    explicit Updater(std::shared_ptr<MainExecutor> main) : main_(std::move(main)) {}
    void publish(std::function<void(Updater&)> change);

    bool canCheck_ = false;
    std::optional<std::string> newerVersion_;
    std::shared_ptr<MainExecutor> main_;
    std::unique_ptr<UpdateController> controller_;
};

} // namespace uninstall::app
