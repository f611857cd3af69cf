#pragma once

#include "TessaryUI/MacCalls/LoginItem.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace uninstall::views {

/// The General tab's section that turns the Trash watcher on and off, as a login item of the
/// application. The switch shows what the desktop reports after each change, not what was asked, and
/// it cannot be turned on without Full Disk Access, which the watcher needs to look into the Trash; a
/// watcher that is on can always be turned off. Main thread only.
class TrashWatchSection {
public:
    struct Calls {
        /// Whether the desktop starts the login item (`LoginItem::isOn`).
        std::function<bool(std::string_view id)> isOn;
        /// Registers or unregisters it (`LoginItem::set`).
        std::function<tessary::ui::LoginItem::Outcome(std::string_view id, bool on)> set;
        /// Whether the application has Full Disk Access; asked anew each time the section is drawn.
        std::function<bool()> granted;
    };

    /// The watcher's identifier: the application's followed by ".trashwatch".
    static const std::string& loginItemID();

    /// Reads the login item's state once.
    explicit TrashWatchSection(Calls calls);

    bool on() const { return on_; }
    /// The description of the last change that failed; cleared by the next that succeeds.
    const std::optional<std::string>& error() const { return error_; }
    /// Off only without Full Disk Access while the watcher is off.
    bool enabled() const;
    /// What the watcher does, or why the switch cannot be turned on.
    std::string caption() const;

    /// The user turned the switch: changes the login item, then reads its state back.
    void setOn(bool wished);

private:
    Calls calls_;
    bool on_ = false;
    std::optional<std::string> error_;
};

} // namespace uninstall::views
