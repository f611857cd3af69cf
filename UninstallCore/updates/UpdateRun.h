#pragma once

#include "UninstallCore/updates/SwapGate.h"
#include "UninstallCore/updates/UpdateDoor.h"
#include "UninstallCore/updates/UpdateFinding.h"
#include "UninstallCore/updates/UpdateOutcome.h"
#include "platform/text/URL.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

/// What installing the chosen updates opens and runs.
namespace uninstall::UpdateRun {

/// At most this many installs run at once.
inline constexpr int concurrentInstalls = 3;

/// Where App Store updates are finished: the one app's page when exactly one app with a known store
/// identifier is updated, else the store's list of updates ("macappstore://showUpdatesPage").
platform::URL storeURL(const std::vector<std::optional<std::int64_t>>& trackIDs);

/// Installs the chosen findings and gives one outcome per finding, in the order of `findings`. Every
/// finding is told `waiting` first; the work folders that earlier installs left beside the apps
/// (a program killed in the middle of one) are moved to the door's Trash whole, never erased, so an
/// old version one holds can still be put back by hand; the App Store is opened once for all its findings, then System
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

} // namespace uninstall::UpdateRun
