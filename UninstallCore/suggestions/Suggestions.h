#pragma once

#include "TessaryKit/deadline/Deadline.h"
#include "UninstallCore/applist/AppRow.h"
#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/suggestions/Suggestion.h"
#include "platform/time/Date.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_set>
#include <vector>

/// The suggestion cards shown while no app is chosen, made in one pass from what the model already
/// knows, and the time-limited measuring of one app's files behind them.
namespace uninstall::Suggestions {

/// An app last opened at least this long ago (90 days) is suggested for removal.
inline constexpr double notOpenedSeconds = 7'776'000;
/// Apps listed in `largest`.
inline constexpr std::size_t largestCount = 5;
/// Measurements running at once; more wait in the pool's queue.
inline constexpr int poolWidth = 8;

/// The cards, in order `sureLeftovers`, `otherLeftovers`, `notOpened`, `largest`, `copies`, each only
/// when it offers something. `sure` and `other` are the leftovers of removed apps (the model leaves
/// the sure ones out of `other`), which the leftover cards share; `rows` the app list in list order; `isRemovable` the
/// protection verdict on one row; `running` the bundle identifiers of the running apps. Games ("game."), extensions
/// ("extension.") and bundles not named ".app" are in no app card; an app refused by `isRemovable` is only ever listed
/// among the copies. Reads nothing but its arguments.
std::vector<Suggestion> build(const MatchList& sure, const MatchList& other, const std::vector<AppRow>& rows,
                              const std::function<bool(const AppRow&)>& isRemovable,
                              const std::unordered_set<std::string>& running, platform::Date now);

/// The size of the first `sureLeftovers` card; 0 when there is none.
std::int64_t sureSize(const std::vector<Suggestion>& suggestions);

/// The pool every measurement runs on, made on first use and never released.
tessary::Deadline::Pool& suggestionPool();

/// The bytes of the app and everything found for it (`AppTotals::bytes`), measured on the shared pool
/// within `seconds` counted from the call; nothing when the limit passes first or `stop` is requested.
/// The search is told to stop once the measurement is decided. Blocks its caller.
std::optional<std::int64_t> findings(const AppIdentity& app, const Matcher& matcher, double seconds,
                                     std::stop_token stop = {});

} // namespace uninstall::Suggestions
