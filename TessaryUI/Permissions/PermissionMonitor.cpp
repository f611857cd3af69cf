/*
 * Keeps the last answer of a permission check current and tells the hooks when it moves. The
 * constructor asks once; after that the poll timer and the delayed reaction to a notice both end
 * in `refresh`, which stores the answer, updates the grant memory and the watch, settles the poll
 * and calls the hooks last. Timers and subscription capture the bare object, so the destructor has
 * to withdraw every one of them.
 */
#include "TessaryUI/Permissions/PermissionMonitor.h"

#include "TessaryKit/permissions/FullDiskAccess.h"
#include "TessaryUI/MacCalls/Links.h"

namespace tessary::ui {

SystemPrompts SystemPrompts::live() { return {}; }

PermissionMonitor::PermissionMonitor(Permission permission, Check check, std::shared_ptr<Defaults> memory,
                                     Scheduler& scheduler, Options options)
    : permission_(std::move(permission)),
      check_(std::move(check)),
      memory_(std::move(memory)),
      scheduler_(scheduler),
      options_(std::move(options))
{
    if (!check_)
        check_ = [id = permission_.id] { return liveCheck(id); };
    granted_ = check_();
    if (memory_)
        GrantMemory::note(permission_, granted_, *memory_);
    // The first answer only primes the watch. Its result is dropped, and no hook can be set yet,
    // so a permission already granted at construction is announced to nobody.
    watch_.update(granted_);
    if (options_.notices)
        subscription_ = options_.notices->subscribe(std::string(accessibilityNotice), [this] { heard(); });
    poll();
}

PermissionMonitor::~PermissionMonitor()
{
    if (timer_)
        scheduler_.cancel(*timer_);
    for (Scheduler::Token delay : delays_)
        scheduler_.cancel(delay);
    // A subscription exists only if the constructor found `notices` set, so the pointer needs no
    // second test.
    if (subscription_)
        options_.notices->unsubscribe(*subscription_);
}

void PermissionMonitor::refresh()
{
    const bool answer = check_();
    const bool differs = answer != granted_;
    granted_ = answer;
    if (memory_)
        GrantMemory::note(permission_, answer, *memory_);
    const std::optional<GrantWatch::Change> change = watch_.update(answer);
    poll();
    // Whoever is told may drop the monitor, so all its own work is done first and only copies of the
    // hooks are called.
    const auto published = differs ? onGranted : nullptr;
    const auto told = change ? onChange : nullptr;
    if (published)
        published(answer);
    // This hook is still called when `onGranted` has just destroyed the monitor, which works
    // because `told` and `change` are locals.
    if (told)
        told(*change);
}

bool PermissionMonitor::checkLost()
{
    if (!memory_)
        return false;
    // The check is asked afresh, but `granted_`, the poll and the hooks stay as they are; only
    // `refresh` moves those.
    return GrantMemory::wasLost(permission_, check_(), *memory_);
}

void PermissionMonitor::open() { open(MacCalls::live()); }

void PermissionMonitor::open(const MacCalls& calls)
{
    // Permissions other than these two have no request to make first and go straight to their
    // page.
    if (calls.isLive && !options_.blocksDiskProbe) {
        if (permission_ == Permission::accessibility() && options_.prompts.askTrust)
            options_.prompts.askTrust(false);
        else if (permission_ == Permission::screenRecording() && options_.prompts.requestCapture)
            options_.prompts.requestCapture();
    }
    if (calls.open)
        calls.open(settingsURL(permission_.id));
}

platform::URL PermissionMonitor::settingsURL(std::string_view id)
{
    if (id == Permission::accessibility().id)
        return Links::accessibility();
    if (id == Permission::screenRecording().id)
        return Links::screenCapture();
    if (id == Permission::fullDiskAccess().id)
        return Links::fullDiskAccess();
    static const platform::URL privacy =
        *platform::URL::parse("x-apple.systempreferences:com.apple.preference.security");
    return privacy;
}

bool PermissionMonitor::liveCheck(std::string_view id, bool blocked)
{
    if (id == Permission::fullDiskAccess().id)
        return FullDiskAccess::isGranted(FullDiskAccess::open, blocked);
    return false;
}

void PermissionMonitor::poll()
{
    // Called after every answer. A yes drops the timer; a no leaves a pending one alone, so at
    // most one poll waits and a `refresh` caused by a notice does not push it back.
    if (granted_) {
        if (timer_)
            scheduler_.cancel(*timer_);
        timer_.reset();
        return;
    }
    if (timer_)
        return;
    // One-shot timers: each firing arms the next through `refresh` while the answer stays no.
    timer_ = scheduler_.after(pollSeconds, [this] {
        // Cleared before `refresh`, or `poll` would take the fired timer for a pending one and
        // never arm the next.
        timer_.reset();
        refresh();
    });
}

void PermissionMonitor::heard()
{
    // The token is known only once `after` returns, so the closure shares a slot that is filled
    // afterwards. Each notice gets its own delay: two notices 0.1 s apart ask at 0.4 s and 0.5 s
    // after the first.
    auto delay = std::make_shared<Scheduler::Token>();
    *delay = scheduler_.after(noticeDelaySeconds, [this, delay] {
        // Erased before `refresh`, since a hook called there may drop the monitor and `delays_`
        // with it.
        delays_.erase(*delay);
        refresh();
    });
    delays_.insert(*delay);
}

} // namespace tessary::ui
