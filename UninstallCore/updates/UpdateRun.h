#pragma once

#include "platform/text/URL.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// What installing the chosen updates opens and runs.
namespace uninstall::UpdateRun {

/// Where App Store updates are finished: the one app's page when exactly one app with a known store
/// identifier is updated, else the store's list of updates ("macappstore://showUpdatesPage").
platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs);

/// Homebrew's arguments for upgrading one cask: "upgrade", "--cask", the token, "--yes".
std::vector<std::string> brewArguments(const std::string& token);

} // namespace uninstall::UpdateRun
