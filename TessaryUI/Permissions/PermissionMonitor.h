#pragma once

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/permissions/GrantWatch.h"
#include "TessaryKit/permissions/Permission.h"
#include "TessaryKit/testing/TestHost.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/MacCalls/MacCalls.h"
#include "TessaryUI/Permissions/SystemNotices.h"
#include "platform/text/URL.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace tessary::ui {

/// The requests the Mac makes of the user before a permission's list shows the application: the
/// accessibility trust question and the screen-capture request. Neither exists on this system, so the
/// live hooks do nothing; either may be empty.
struct SystemPrompts {
    /// Asks whether the process is trusted for accessibility, prompting only when `prompt` is true.
    std::function<void(bool prompt)> askTrust;
    /// Asks for screen-capture access.
    std::function<void()> requestCapture;

    static SystemPrompts live();
};

/// What a permission monitor hears and asks through besides its check.
struct PermissionMonitorOptions {
    /// Where the accessibility notices are heard; none hears nothing.
    SystemNotices* notices = &LocalNotices::shared();
    SystemPrompts prompts = SystemPrompts::live();
    /// When set, `open` reaches no prompt, whatever table it is given.
    bool blocksDiskProbe = TestHost::blocksDiskProbe;
};

/// Watches one privacy permission for the interface: whether it is granted, each switch on or off,
/// the memory of a grant so that a later loss can be told, and the page of System Settings that holds
/// its switch. While the permission is missing it asks again once a second; a notice that an
/// accessibility switch moved makes it ask again 0.4 s later. Main thread only.
///
/// Whoever is told of a change (`onGranted`, `onChange`) may drop the monitor: it touches nothing of
/// itself after telling. Dropping it cancels its poll, its pending asks and its subscription.
class PermissionMonitor {
public:
    /// How the answer is obtained; called on the main thread.
    using Check = std::function<bool()>;

    using Options = PermissionMonitorOptions;

    /// The name of the notice the system posts when an accessibility switch moves.
    static constexpr std::string_view accessibilityNotice = "com.apple.accessibility.api";
    static constexpr double pollSeconds = 1.0;
    static constexpr double noticeDelaySeconds = 0.4;

    /// Asks `check` once (none: `liveCheck` of the permission's id) and remembers a grant in `memory`
    /// (none: nothing is remembered); polls on `scheduler`, which must outlive the monitor, while the
    /// answer is no.
    PermissionMonitor(Permission permission, Check check, std::shared_ptr<Defaults> memory, Scheduler& scheduler,
                      Options options = {});
    ~PermissionMonitor();
    PermissionMonitor(const PermissionMonitor&) = delete;
    PermissionMonitor& operator=(const PermissionMonitor&) = delete;

    const Permission& permission() const { return permission_; }
    /// The last answer.
    bool granted() const { return granted_; }
    /// Whether the one-second poll is waiting to ask again.
    bool polling() const { return timer_.has_value(); }

    /// Told the new answer each time it differs from the last; never for an unchanged one.
    std::function<void(bool granted)> onGranted;
    /// Told `landed` when the answer turns to yes, `lost` when it turns to no.
    std::function<void(GrantWatch::Change change)> onChange;

    /// Asks again now: publishes a different answer, remembers a grant, and polls while the answer is no.
    void refresh();
    /// Yes once when the permission was granted before and is missing now; the memory then forgets the
    /// grant. No without a memory, which is then not touched.
    bool checkLost();
    /// `open(calls)` with the live table of this process.
    void open();
    /// With a live table (and the probe switch unset) asks what the Mac asks before the permission's
    /// list shows the application, then opens the permission's page of System Settings through `calls`.
    void open(const MacCalls& calls);

    /// The page of System Settings of a permission by its id: the permission's own list for
    /// accessibility, screen recording and Full Disk Access, the Privacy & Security page for any other.
    static platform::URL settingsURL(std::string_view id);
    /// The system's answer by a permission's id: Full Disk Access by its probe files (never when
    /// `blocked`); no for accessibility and screen recording, which this system has no trust for, and
    /// for any other id.
    static bool liveCheck(std::string_view id, bool blocked = TestHost::blocksDiskProbe);

private:
    void poll();
    void heard();

    Permission permission_;
    Check check_;
    std::shared_ptr<Defaults> memory_;
    Scheduler& scheduler_;
    Options options_;
    bool granted_ = false;
    GrantWatch watch_;
    std::optional<Scheduler::Token> timer_;
    std::set<Scheduler::Token> delays_;
    std::optional<SystemNotices::Token> subscription_;
};

} // namespace tessary::ui
