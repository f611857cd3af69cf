#include "UninstallCore/updates/UpdatePutBack.h"

#include "UninstallCore/updates/QuitAndWait.h"

namespace uninstall::UpdateRun {

std::vector<ItemPath> putBack(const std::vector<Outcome>& outcomes, const UpdateDoor& door)
{
    std::vector<ItemPath> back;
    for (auto outcome = outcomes.rbegin(); outcome != outcomes.rend(); ++outcome) {
        if (!outcome->swap)
            continue;
        const Swap& swap = *outcome->swap;
        if (door.running(swap.app) && !quitAndWait(swap.app, door))
            continue;
        // One step: the replaced version comes back and the current one takes its place in the Trash.
        if (!door.exchange(swap.old, swap.app.path))
            continue;
        back.push_back(swap.app.path);
    }
    return back;
}

} // namespace uninstall::UpdateRun
