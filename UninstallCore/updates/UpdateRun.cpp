#include "UninstallCore/updates/UpdateRun.h"

#include "platform/base/Hashing.h"

#include <chrono>
#include <thread>

namespace uninstall::UpdateRun {

std::size_t Swap::hash() const
{
    std::size_t seed = app.hash();
    platform::hashCombine(seed, old);
    return seed;
}

std::size_t Outcome::hash() const
{
    std::size_t seed = path.hash();
    platform::hashCombine(seed, uninstall::hash(step));
    platform::hashCombine(seed, swap ? swap->hash() : 0);
    platform::hashCombine(seed, swap.has_value());
    return seed;
}

platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs)
{
    if (trackIDs.size() == 1 && trackIDs.front())
        return *platform::URL::parse("macappstore://apps.apple.com/app/id" + std::to_string(*trackIDs.front()));
    return *platform::URL::parse("macappstore://showUpdatesPage");
}

bool quitAndWait(const AppIdentity& app, const UpdateDoor& door)
{
    door.quit(app);
    const auto deadline = std::chrono::steady_clock::now() + door.quitWait;
    while (door.running(app) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return !door.running(app);
}

std::vector<std::string> brewArguments(const std::string& token) { return {"upgrade", "--cask", token, "--yes"}; }

} // namespace uninstall::UpdateRun
