#include "Uninstall/model/executor/RestRelease.h"

#include <utility>

namespace uninstall {

RestRelease::RestRelease(std::shared_ptr<MainExecutor> main, double quietSeconds, std::function<void()> release)
    : main_(std::move(main)), quietSeconds_(quietSeconds), release_(std::move(release))
{
}

RestRelease::~RestRelease()
{
    // The timer's job reaches this object, which the cancelled token keeps it from.
    if (timer_)
        timer_->cancel();
}

void RestRelease::update(bool working)
{
    if (working) {
        working_ = true;
        owed_ = true;
        if (timer_) {
            timer_->cancel();
            timer_.reset();
        }
        return;
    }
    working_ = false;
    // A quiet time already counting goes on: the rest began with it, not with a later word of it.
    if (!owed_ || timer_)
        return;
    timer_ = main_->after(quietSeconds_, [this] {
        timer_.reset();
        if (working_ || !owed_)
            return;
        owed_ = false;
        release_();
    });
}

} // namespace uninstall
