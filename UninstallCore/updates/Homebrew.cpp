#include "UninstallCore/updates/Homebrew.h"

namespace uninstall::Homebrew {

std::map<std::string, std::string> environment(const std::vector<std::string>& arguments)
{
    std::map<std::string, std::string> variables{{"HOMEBREW_NO_ANALYTICS", "1"}, {"HOMEBREW_NO_ENV_HINTS", "1"}};
    if (arguments.empty() || arguments.front() != "upgrade")
        variables.emplace("HOMEBREW_NO_AUTO_UPDATE", "1");
    return variables;
}

} // namespace uninstall::Homebrew
