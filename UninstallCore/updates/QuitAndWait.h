#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/updates/UpdateDoor.h"

namespace uninstall::UpdateRun {

/// Asks the app to quit once and waits, looking every 0.1 seconds, until it no longer runs or the
/// door's quit wait has passed; true when it no longer runs. A cancelled install waits all the same:
/// it must not go on to replace an app that is still closing.
bool quitAndWait(const AppIdentity& app, const UpdateDoor& door);

} // namespace uninstall::UpdateRun
