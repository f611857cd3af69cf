#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Findings.h"

#include <cstdint>
#include <functional>

/// The bytes an app takes with everything found for it.
namespace uninstall::AppTotals {

/// The sizes of the certain and likely matches, each counted once: a match lying inside a matched
/// folder is left out, since the folder's size already holds it. Kept and info matches count nothing.
/// Linear in the number of matches.
std::int64_t bytes(const Findings& findings);

/// Searches the app's files (no other app being removed) and totals them; once `stop` answers true the
/// search ends early and what it found so far is totalled.
std::int64_t bytes(const AppIdentity& app, const Matcher& matcher, std::function<bool()> stop);

} // namespace uninstall::AppTotals
