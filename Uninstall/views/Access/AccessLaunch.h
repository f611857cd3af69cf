#pragma once

namespace uninstall::views {

/// What the launch decides about the Full Disk Access onboarding.
struct AccessLaunch {
    /// The onboarding sheet is wanted in this run.
    bool showStep = false;
    /// The permission was on in an earlier run and is off now: the sheet asks again.
    bool again = false;

    friend bool operator==(const AccessLaunch&, const AccessLaunch&) = default;
};

/// The launch rule: once the user has answered the sheet ("fda.asked") or the permission is on, the
/// sheet comes only after a loss; before that it comes at every launch while the permission is off.
AccessLaunch accessLaunch(bool asked, bool grantedNow, bool seenBefore);

} // namespace uninstall::views
