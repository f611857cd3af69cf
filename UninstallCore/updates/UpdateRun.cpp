#include "UninstallCore/updates/UpdateRun.h"

namespace uninstall::UpdateRun {

platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs)
{
    if (trackIDs.size() == 1 && trackIDs.front())
        return *platform::URL::parse("macappstore://apps.apple.com/app/id" + std::to_string(*trackIDs.front()));
    return *platform::URL::parse("macappstore://showUpdatesPage");
}

std::vector<std::string> brewArguments(const std::string& token) { return {"upgrade", "--cask", token, "--yes"}; }

} // namespace uninstall::UpdateRun
