#include "UninstallCore/updates/BundleSwap.h"

namespace uninstall::UpdateRun {

Outcome swap(const UpdateFinding& finding, const AppIdentity& bundle, const UpdateDoor& door)
{
    const ItemPath& app = finding.app.path;
    const auto failed = [&](UpdateFailure failure) { return Outcome{app, UpdateSteps::Failed{std::move(failure)}, std::nullopt}; };

    const bool ran = door.running(finding.app);
    if (ran && !quitAndWait(finding.app, door))
        return failed(UpdateFailures::StillOpen{});
    if (!door.exchange(bundle.path, app))
        return failed(UpdateFailures::Move{});
    // The old bundle now lies where the new one was unpacked.
    auto trashed = door.trash->move(bundle.path);
    if (!trashed) {
        if (door.exchange(bundle.path, app))
            return failed(UpdateFailures::Blocked{});
        // Neither way works any more: the new version stays in place, the old one in the work folder.
        if (ran)
            door.launch(app);
        return Outcome{app, UpdateSteps::Updated{finding.version}, std::nullopt};
    }
    if (ran)
        door.launch(app);
    return Outcome{app, UpdateSteps::Updated{finding.version}, Swap{finding.app, std::move(trashed).value()}};
}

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
