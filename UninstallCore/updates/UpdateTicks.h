#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateFinding.h"

#include <vector>

namespace uninstall {

/// Which findings start ticked in the updates list.
namespace UpdateTicks {

/// The paths of the findings whose route is neither Homebrew in Terminal nor Software Update, in order.
std::vector<ItemPath> tickable(const std::vector<UpdateFinding>& findings);

} // namespace UpdateTicks

} // namespace uninstall
