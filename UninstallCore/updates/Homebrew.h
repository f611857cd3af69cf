#pragma once

#include <map>
#include <string>
#include <vector>

namespace uninstall::Homebrew {

/// The variables put into Homebrew's environment for one run with these arguments: analytics and
/// hints off always, and the refresh of Homebrew's own index off unless the run is an upgrade, so a
/// question never waits for that refresh while an upgrade may.
std::map<std::string, std::string> environment(const std::vector<std::string>& arguments);

} // namespace uninstall::Homebrew
