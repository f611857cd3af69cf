/*
 * Turns the update framework's callbacks, from whatever thread, into state changes run on the main
 * executor, each followed by `onChange`.
 */
#include "Uninstall/app/Updater.h"

namespace uninstall::app {

std::shared_ptr<Updater> Updater::make(const tessary::OwnerConfig& config, UpdateFramework& framework,
                                       std::shared_ptr<MainExecutor> main)
{
    std::shared_ptr<Updater> updater(new Updater(std::move(main)));
    // A missing, empty or template entry leaves the framework out, without a word.
    if (!config.updatesConfigured())
        return updater;
    // The delegate is held weakly, so the updater must already have its shared owner here.
    updater->controller_ = framework.standardController(true, updater);
    if (!updater->controller_)
        return updater;
    // The updater owns the controller that keeps this callback: a strong pointer would make a
    // cycle that frees neither.
    const std::weak_ptr<Updater> weak = updater;
    updater->controller_->observeCanCheck([weak](bool can) {
        if (const auto held = weak.lock())
            held->publish([can](Updater& self) { self.canCheck_ = can; });
    });
    return updater;
}

void Updater::checkNow(const std::weak_ptr<Updater>& updater)
{
    if (const auto held = updater.lock(); held && held->controller_)
        held->controller_->checkForUpdates();
}

void Updater::didFindUpdate(const std::string& displayVersion)
{
    publish([displayVersion](Updater& self) { self.newerVersion_ = displayVersion; });
}

void Updater::didFindNoUpdate()
{
    publish([](Updater& self) { self.newerVersion_ = std::nullopt; });
}

void Updater::publish(std::function<void(Updater&)> change)
{
    main_->post([weak = weak_from_this(), change = std::move(change)] {
        // A change whose updater has gone is dropped; `held` keeps the updater alive until
        // `onChange` returns, even if that releases its last other owner.
        if (const auto held = weak.lock()) {
            change(*held);
            if (held->onChange)
                held->onChange();
        }
    });
}

} // namespace uninstall::app
