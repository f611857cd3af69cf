/*
 * Keeps observers in a numbered map behind a lock and calls those of one event when it is
 * delivered. The registration handed out carries the removal with it, so an observer lasts as long
 * as that handle.
 */
#include "Uninstall/model/fields/AppEvents.h"

#include "Uninstall/model/executor/MainExecutor.h"

#include <vector>

namespace uninstall {

AppEvents::Registration AppEvents::observe(AppEvent event, std::function<void()> observer)
{
    std::size_t number = 0;
    {
        const std::lock_guard guard(observers_->lock);
        number = observers_->next++;
        observers_->byNumber.emplace(number, std::pair{event, std::move(observer)});
    }
    // The registration ends with the last copy of its keeper, even when the centre is gone first.
    std::weak_ptr<Observers> centre = observers_;
    // A shared pointer made from null with a deleter still runs the deleter, which does the
    // erasing here.
    std::shared_ptr<void> keep(nullptr, [centre, number](void*) {
        if (const auto observers = centre.lock()) {
            const std::lock_guard guard(observers->lock);
            observers->byNumber.erase(number);
        }
    });
    return Registration(event, std::move(keep));
}

void AppEvents::deliver(AppEvent event)
{
    requireMain("An app event");
    // Copied under the lock and called after it is released, so an observer may register or drop a
    // registration without deadlocking.
    std::vector<std::function<void()>> told;
    {
        const std::lock_guard guard(observers_->lock);
        for (const auto& [number, entry] : observers_->byNumber)
            if (entry.first == event)
                told.push_back(entry.second);
    }
    for (const auto& observer : told)
        observer();
}

std::size_t AppEvents::observers(AppEvent event) const
{
    const std::lock_guard guard(observers_->lock);
    std::size_t count = 0;
    for (const auto& [number, entry] : observers_->byNumber)
        count += entry.first == event ? 1 : 0;
    return count;
}

} // namespace uninstall
