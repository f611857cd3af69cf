/*
 * Moves update steps from install threads to the published field: push and drain share events_ and
 * drainPosted_ under one lock, and neither posts nor publishes while holding it.
 */
#include "Uninstall/model/updates/UpdateStepQueue.h"

namespace uninstall {

UpdateStepQueue::UpdateStepQueue(std::shared_ptr<MainExecutor> main, std::weak_ptr<Steps> steps)
    : main_(std::move(main)), steps_(std::move(steps))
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
        // Cleared under the same lock as the swap, so a step pushed from here on finds false and
        // posts its own drain.
        drainPosted_ = false;
    }
    const auto field = steps_.lock();
    if (!field)
        return;
    for (auto& [path, step] : events) {
        auto steps = (*field)();
        steps.insert_or_assign(std::move(path), std::move(step));
        field->set(std::move(steps));
    }
}

} // namespace uninstall
