#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateStep.h"
#include "platform/text/URL.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {
class SwapGate;
}

/// What installing the chosen updates opens and runs.
namespace uninstall::UpdateRun {

/// Told every step of every finding, under the installed app's path; called from several installs
/// at once.
using Progress = std::function<void(const ItemPath& app, const UpdateStep& step)>;

/// The replaced version of one app, kept in the Trash so that it can be put back.
struct Swap {
    /// The app as it was before the update; its path is where the app lives.
    AppIdentity app;
    /// Where the replaced bundle lies in the Trash.
    ItemPath old;
    friend bool operator==(const Swap&, const Swap&) = default;
    std::size_t hash() const;
};

/// How installing one finding ended, under the installed app's path.
struct Outcome {
    ItemPath path;
    UpdateStep step;
    /// Only after a feed install that swapped the bundle.
    std::optional<Swap> swap;
    friend bool operator==(const Outcome&, const Outcome&) = default;
    std::size_t hash() const;
};

/// At most this many installs run at once.
inline constexpr int concurrentInstalls = 3;
/// What a download without an announced size may bring: 4 GiB.
inline constexpr std::int64_t unknownSizeLimit = 4'294'967'296;

/// Where App Store updates are finished: the one app's page when exactly one app with a known store
/// identifier is updated, else the store's list of updates ("macappstore://showUpdatesPage").
platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs);

/// Asks the app to quit once and waits, looking every 0.1 seconds, until it no longer runs or the
/// door's quit wait has passed; true when it no longer runs. A cancelled install waits all the same:
/// it must not go on to replace an app that is still closing.
bool quitAndWait(const AppIdentity& app, const UpdateDoor& door);

/// Homebrew's arguments for upgrading one cask: "upgrade", "--cask", the token, "--yes".
std::vector<std::string> brewArguments(const std::string& token);

/// Installs the chosen findings and gives one outcome per finding, in the order of `findings`. Every
/// finding is told `waiting` first; the App Store is opened once for all its findings, then System
/// Settings, the apps to open and the Terminal notes are settled one after another, and only then
/// do the feed installs and Homebrew upgrades run, at most three at once, on threads of their own.
/// Each final step is told here as its install ends; the outcomes are kept on the calling thread,
/// under each app's path (two findings of one path share the outcome stored last). A stop request
/// cancels the installs, never the opening steps. Never throws for a finding: every problem is
/// that finding's step.
std::vector<Outcome> run(const std::vector<UpdateFinding>& findings, const UpdateDoor& door, const Progress& progress,
                         std::stop_token stop = {});

/// Installs one finding whose route is a feed install or a Homebrew upgrade and gives how it ended
/// (with a swap only from a feed install); any other route is none of an install's business and
/// ends as a download that could not start.
Outcome dispatch(const UpdateFinding& finding, const UpdateDoor& door, SwapGate& gate, const Progress& progress,
                    std::stop_token stop);

/// How long Homebrew may take over one upgrade, in seconds.
inline constexpr double brewUpgradeLimit = 600;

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
