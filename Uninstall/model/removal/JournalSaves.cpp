#include "Uninstall/model/removal/JournalSaves.h"

#include "Uninstall/model/executor/Disposal.h"

#include <utility>

namespace uninstall {

JournalSaves::JournalSaves(std::shared_ptr<JournalFile> store, std::shared_ptr<MainExecutor> main,
                           std::shared_ptr<SerialQueue> queue, std::function<const Journal&()> published)
    : store_(std::move(store)), main_(std::move(main)), queue_(std::move(queue)), published_(std::move(published))
{
}

void JournalSaves::save(Saved saved, std::function<void(bool)> done)
{
    ++pending_;
    // The runs' items are shared, not copied: this costs what the runs' few other fields do. The journal
    // a save took goes off the main queue: a run dropped meanwhile may be its alone.
    auto taken = std::make_shared<const Journal>(published_());
    if (newest_)
        disposal::later(std::exchange(newest_, taken));
    else
        newest_ = taken;
    const std::weak_ptr<JournalSaves*> weak = self_;
    queue_->post([journal = newest_, store = store_, main = main_, weak, saved = std::move(saved),
                  done = std::move(done)]() mutable {
        const auto result = store->save(*journal);
        // What a run that the main queue changed or dropped meanwhile held alone goes here, off the main
        // queue.
        journal.reset();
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
    disposal::later(std::move(newest_));
    newest_ = nullptr;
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
