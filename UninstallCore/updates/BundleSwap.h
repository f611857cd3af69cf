#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateOutcome.h"

// The moment an installed app is replaced. Each path holds a bundle at every moment: the new and the
// installed bundle trade places in one step, and only then does the old one leave for the Trash, so
// a kill between any two steps leaves an app at the app's path.
namespace uninstall::UpdateRun {

/// Puts the new bundle (unpacked in the install's work folder) in the installed app's place, the
/// old one in the Trash, and reopens the app when it ran: `updated` at the finding's version with
/// the swap. `failed(stillOpen)` when the app does not quit, `failed(move)` when the two cannot
/// trade places, `failed(blocked)` when the Trash refuses the old bundle (the two trade back). Should
/// trading back fail too, the new bundle stays: `updated` without a swap, the old bundle left in the
/// work folder. Runs while holding the run's swap gate.
Outcome swap(const UpdateFinding& finding, const AppIdentity& bundle, const UpdateDoor& door);

} // namespace uninstall::UpdateRun
