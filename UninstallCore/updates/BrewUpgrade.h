#pragma once

#include "UninstallCore/updates/SwapGate.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateOutcome.h"
#include "UninstallCore/updates/UpdateStep.h"

#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

// Updating an app that Homebrew installed: Homebrew upgrades its cask while the app is closed.
namespace uninstall::UpdateRun {

/// How long Homebrew may take over one upgrade, in seconds.
inline constexpr double brewUpgradeLimit = 600;

/// Homebrew's arguments for upgrading one cask: "upgrade", "--cask", the token, "--yes".
std::vector<std::string> brewArguments(const std::string& token);

/// Upgrades a Homebrew cask (a finding whose route is `UpdateRoute::Brew`) inside the gate: quits the
/// app when it runs, lets Homebrew upgrade it, relaunches it whatever Homebrew did, and gives the
/// final step, which the caller reports: `updated` once Homebrew ended well, even when cancelled
/// meanwhile (the app has changed); otherwise `stopped` when cancelled, `failed(stillOpen)`,
/// `failed(timeout)` when Homebrew gave nothing, or `failed(brew)` with its last line. Reports
/// `installing` before it waits for the gate.
UpdateStep brewUpgrade(const UpdateFinding& finding, const UpdateDoor& door, SwapGate& gate, const Progress& progress,
                       std::stop_token stop);

/// The last line of a text that holds more than blanks, trimmed of spaces and tabs at both ends; ""
/// when there is none. Lines break at LF, VT, FF, CR, NEL, U+2028 and U+2029.
std::string lastLine(std::string_view text);

} // namespace uninstall::UpdateRun
