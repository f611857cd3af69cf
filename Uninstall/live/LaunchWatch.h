#pragma once

#include "Uninstall/model/environment/Places.h"
#include "Uninstall/model/executor/MainExecutor.h"
#include "Uninstall/model/fields/AppEvents.h"

#include <functional>
#include <memory>
#include <unordered_set>

namespace uninstall {

/// Launches and quits of apps, told as the Mac's workspace tells them. This system sends no word when
/// a program starts or ends, so the running apps are listed again every `interval` seconds while the
/// watch runs: an app that appeared is delivered as `launched`, one that went as `terminated`, each once
/// per look. Main thread only.
class LaunchWatch {
public:
    using OpenApps = std::function<std::unordered_set<ItemPath>()>;

    LaunchWatch(std::shared_ptr<MainExecutor> main, OpenApps openApps, AppEvents events, double interval);
    ~LaunchWatch();
    LaunchWatch(const LaunchWatch&) = delete;
    LaunchWatch& operator=(const LaunchWatch&) = delete;

    /// Takes the apps running now as known and looks again every interval, until `stop`.
    void start();
    void stop();
    bool running() const { return running_; }
    /// One look now: delivers what changed since the last.
    void look();

private:
    void schedule();

    std::shared_ptr<MainExecutor> main_;
    OpenApps openApps_;
    AppEvents events_;
    double interval_;
    bool running_ = false;
    TimerToken timer_;
    std::unordered_set<ItemPath> known_;
    // Lets a timer that fires after the watch is gone do nothing.
    std::shared_ptr<LaunchWatch*> self_ = std::make_shared<LaunchWatch*>(this);
};

} // namespace uninstall
