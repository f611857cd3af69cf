#pragma once

#include "UninstallCore/updates/AppcastItem.h"
#include "UninstallCore/updates/SwapGate.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateOutcome.h"

#include <cstdint>
#include <stop_token>

// Replacing an installed app with the version its own update feed offers: the archive is downloaded
// into a work folder beside the app, proven to come from the app's maker, judged by the system's
// assessment and checked to be the announced, newer version, all before anything on the disk changes.
namespace uninstall::UpdateRun {

/// What a download without an announced size may bring: 4 GiB.
inline constexpr std::int64_t unknownSizeLimit = 4'294'967'296;

/// Installs the item of a finding whose route is `UpdateRoute::Install`: everything up to the swap
/// side by side with other installs, then the swap inside the gate. Reports `downloading`,
/// `checking` and `installing` on the way and gives the final step, which the caller reports:
/// `updated` with the swap, or the first check that failed (`failed`, `stopped`, or the app opened
/// for its own updater when the Trash cannot take it); nothing on the disk has changed then. The
/// work folder is removed as the install ends, unless the old bundle could not leave it for the
/// Trash (`updated` without a swap), so that the next run moves it to the Trash whole.
Outcome install(const UpdateFinding& finding, const AppcastItem& item, const UpdateDoor& door, SwapGate& gate,
                const Progress& progress, std::stop_token stop);

} // namespace uninstall::UpdateRun
