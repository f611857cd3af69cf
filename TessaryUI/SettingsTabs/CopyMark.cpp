#include "TessaryUI/SettingsTabs/CopyMark.h"

#include <algorithm>
#include <memory>

namespace tessary::ui {

CopyMark::CopyMark(Scheduler& scheduler, std::function<void()> changed)
    : scheduler_(scheduler), changed_(std::move(changed))
{
}

CopyMark::~CopyMark()
{
    for (Scheduler::Token timer : timers_)
        scheduler_.cancel(timer);
}

void CopyMark::pressed()
{
    show(true);
    // The token is known only once the timer is set, so the timer finds it through a shared slot.
    auto slot = std::make_shared<Scheduler::Token>(0);
    *slot = scheduler_.after(seconds, [this, slot] {
        std::erase(timers_, *slot);
        show(false);
    });
    timers_.push_back(*slot);
}

void CopyMark::show(bool shows)
{
    if (shows_ == shows)
        return;
    shows_ = shows;
    if (changed_)
        changed_();
}

} // namespace tessary::ui
