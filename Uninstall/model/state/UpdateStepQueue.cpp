/*
 * Carries update steps from any thread to the main queue: pushes gather under a lock, the first of
 * a burst posts a drain, and the drain publishes the steps singly while the model still lives.
 */
#include "Uninstall/model/state/UpdateStepQueue.h"

#include "Uninstall/model/state/UninstallModel.h"

namespace uninstall {

UpdateStepQueue::UpdateStepQueue(std::shared_ptr<MainExecutor> main, std::weak_ptr<UninstallModel> model)
    : main_(std::move(main)), model_(std::move(model))
{
}

void UpdateStepQueue::push(const ItemPath& path, const UpdateStep& step)
{
    bool post = false;
    {
        const std::lock_guard lock(lock_);
        events_.emplace_back(path, step);
        post = !drainPosted_;
        drainPosted_ = true;
    }
    if (post)
        main_->post([queue = shared_from_this()] { queue->drain(); });
}

void UpdateStepQueue::drain()
{
    std::vector<std::pair<ItemPath, UpdateStep>> events;
    {
        const std::lock_guard lock(lock_);
        events.swap(events_);
        // Cleared under the same lock as the swap, so a push either lands in this batch or posts
        // the next drain.
        drainPosted_ = false;
    }
    const auto model = model_.lock();
    if (!model)
        return;
    for (auto& [path, step] : events) {
        auto steps = model->updateSteps();
        steps.insert_or_assign(std::move(path), std::move(step));
        model->updateSteps.set(std::move(steps));
    }
}

} // namespace uninstall
