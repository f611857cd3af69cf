/*
 * Chooses the update findings that begin selected by testing which route alternative each one
 * holds; a path found twice is returned twice, since nothing here removes duplicates.
 */
#include "UninstallCore/updates/UpdateTicks.h"

#include <variant>

namespace uninstall {

namespace UpdateTicks {

std::vector<ItemPath> tickable(const std::vector<UpdateFinding>& findings)
{
    std::vector<ItemPath> paths;
    for (const auto& finding : findings)
        if (!std::holds_alternative<UpdateRoute::BrewInTerminal>(finding.route) &&
            !std::holds_alternative<UpdateRoute::SoftwareUpdate>(finding.route))
            paths.push_back(finding.app.path);
    return paths;
}

} // namespace UpdateTicks

} // namespace uninstall
