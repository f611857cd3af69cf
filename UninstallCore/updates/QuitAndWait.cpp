/*
 * Asks an app to quit through the door, then polls until it is gone or the deadline passes.
 */
#include "UninstallCore/updates/QuitAndWait.h"

#include <chrono>
#include <thread>

namespace uninstall::UpdateRun {

bool quitAndWait(const AppIdentity& app, const UpdateDoor& door)
{
    door.quit(app);
    const auto deadline = std::chrono::steady_clock::now() + door.quitWait();
    while (door.running(app) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Asked afresh, because the loop also ends on the deadline and the app may have closed during
    // the last sleep.
    return !door.running(app);
}

} // namespace uninstall::UpdateRun
