#include "Uninstall/model/removal/JournalSaves.h"

#include <utility>

namespace uninstall {

JournalSaves::JournalSaves(std::shared_ptr<JournalFile> store, std::shared_ptr<MainExecutor> main,
                           std::shared_ptr<SerialQueue> queue)
    : store_(std::move(store)), main_(std::move(main)), queue_(std::move(queue))
{
}

void JournalSaves::change(Change change)
{
    queue_->post([copy = copy_, change = std::move(change)] { change(*copy); });
}

void JournalSaves::read(std::function<void(const Journal&)> read)
{
    queue_->post([copy = copy_, read = std::move(read)] { read(*copy); });
}

void JournalSaves::save(Saved saved, std::function<void(bool)> done)
{
    ++pending_;
    const std::weak_ptr<JournalSaves*> weak = self_;
    queue_->post(
        [copy = copy_, store = store_, main = main_, weak, saved = std::move(saved), done = std::move(done)]() mutable {
            const auto result = store->save(*copy);
            if (saved)
                saved(result);
            main->post([weak, ok = static_cast<bool>(result), done = std::move(done)] {
                if (const auto saves = weak.lock())
                    (*saves)->ended(ok, done);
            });
        });
}

void JournalSaves::ended(bool saved, const std::function<void(bool)>& done)
{
    --pending_;
    if (done)
        done(saved);
    if (pending_ > 0)
        return;
    for (auto& then : std::exchange(after_, {}))
        main_->post(std::move(then));
}

void JournalSaves::afterSaves(std::function<void()> then)
{
    if (pending_ > 0)
        after_.push_back(std::move(then));
    else
        main_->post(std::move(then));
}

} // namespace uninstall
