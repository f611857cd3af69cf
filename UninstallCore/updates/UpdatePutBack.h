#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateOutcome.h"

#include <vector>

namespace uninstall::UpdateRun {

/// Brings the replaced versions back, last outcome first, each trading places with the version in
/// the Trash; outcomes without a swap are passed over. An app that runs is quit first; one that does
/// not quit, or whose place cannot be traded, is skipped. The apps whose old version is back, in the
/// order handled; none is reopened.
std::vector<ItemPath> putBack(const std::vector<Outcome>& outcomes, const UpdateDoor& door);

} // namespace uninstall::UpdateRun
