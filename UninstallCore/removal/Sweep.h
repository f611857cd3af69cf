#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/journal/JournalRun.h"
#include "UninstallCore/journal/MoveObserver.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/removal/Plan.h"
#include "UninstallCore/safety/Safety.h"
#include "UninstallCore/trash/Trash.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

/// Shortly after a removal: what the removed apps wrote again (settings, caches) found by their
/// identifiers and moved without asking, into the same journal run, so that putting the run back puts
/// these back too. Narrower and stricter than the full search: the first level of the Library places
/// only, items named by the app's own, nested or longer identifier only, and never what needs
/// administrator rights, what the user unticked or what failed to move the first time. Keeps no state.
namespace uninstall::Sweep {

/// The sweep search of one app: the Library table's places of both Library folders, one level deep,
/// each entry named by an identifier of the app, read through a listing cache of its own. The app
/// bundle is never among them. `alsoRemoving` holds the lower-cased identifiers removed together.
std::vector<Match> search(const AppIdentity& app, const std::set<std::string>& alsoRemoving, const Matcher& matcher);

/// What a sweep of the apps would move: their searches joined in app order (each app removed with
/// the others), the certain matches without a clash that are no receipts.
std::vector<Match> findings(const std::vector<AppIdentity>& apps, const Matcher& matcher);

/// Moves what `findings` gives, but for what needs administrator rights and the paths of `skip`, and
/// returns the run of that move; nothing when nothing is left to move or the approval is refused. A
/// run whose items all failed still comes back, holding only skips. `observer` follows the move.
std::optional<JournalRun> run(const std::vector<AppIdentity>& apps, const Matcher& matcher, TrashRef trash,
                              const Safety& safety, const std::unordered_set<ItemPath>& skip,
                              MoveObserver* observer = nullptr);

/// Appends the sweep's entries and skips to the run's; nothing else of the run changes.
void merge(const JournalRun& sweep, JournalRun& into);

/// A plan of fresh findings for the apps of `keeping` that keeps its purpose and the user's ticks:
/// every certain or likely item of the old plan keeps its tick where the new plan holds it.
Plan plan(const std::vector<Findings>& findings, const Plan& keeping);

} // namespace uninstall::Sweep
