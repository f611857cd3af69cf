#pragma once

#include "TessaryKit/defaults/Defaults.h"
#include "TessaryKit/permissions/Permission.h"

#include <optional>
#include <vector>

namespace tessary {

/// Turns a run of readings of one permission into the moments it changed.
struct GrantWatch {
    enum class Change { landed, lost };

    /// The last reading; nothing before the first.
    std::optional<bool> granted;

    /// Keeps the reading; `landed` or `lost` when it differs from the one before, nothing for the
    /// first reading or an unchanged one.
    std::optional<Change> update(bool reading);
};

/// Remembers in the user's settings which permissions were once granted, so that one the system
/// switched off later is reported lost once. The flag of a permission is "grant.<id>.seen".
namespace GrantMemory {

/// Sets the flag when granted; a reading of "not granted" never clears it.
void note(const Permission& permission, bool granted, Defaults& defaults);

/// Granted: sets the flag and answers no. Not granted: yes when the flag was set, which it then
/// removes, so a loss is told once per grant.
bool wasLost(const Permission& permission, bool granted, Defaults& defaults);

} // namespace GrantMemory

/// The buttons a permission step offers.
enum class GrantButton { openSettings, quitAndReopen };

/// With the flag set, only "Quit and Reopen"; else "Quit and Reopen", then "Open System Settings".
std::vector<GrantButton> grantButtons(bool flag);

} // namespace tessary
