#include "UninstallCore/updates/BundleSwap.h"

#include "UninstallCore/updates/QuitAndWait.h"

namespace uninstall::UpdateRun {

Outcome swap(const UpdateFinding& finding, const AppIdentity& bundle, const UpdateDoor& door)
{
    const ItemPath& app = finding.app.path;
    const auto failed = [&](UpdateFailure failure) {
        return Outcome{app, UpdateSteps::Failed{std::move(failure)}, std::nullopt};
    };

    const bool ran = door.running(finding.app);
    if (ran && !quitAndWait(finding.app, door))
        return failed(UpdateFailures::StillOpen{});
    if (!door.exchange(bundle.path, app))
        return failed(UpdateFailures::Move{});
    // The old bundle now lies where the new one was unpacked.
    auto trashed = door.trash().move(bundle.path);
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

} // namespace uninstall::UpdateRun
