#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/finder/Matcher.h"
#include "UninstallCore/match/Findings.h"
#include "UninstallCore/paths/ItemPath.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace uninstall {

/// Runs the search for the apps the user selected and keeps the last findings of each app searched
/// alone, so that coming back to an app shows its items at once. Every lookup takes a new generation;
/// a newer lookup or a cancel makes the older ones late, their searches end at their next question of
/// the disk, and they answer nothing. Shared by reference and used from any thread; the lock guards
/// the generation and the kept findings and is never held while a search runs.
class Lookup {
public:
    explicit Lookup(Matcher matcher);

    const Matcher& matcher() const { return matcher_; }

    /// The findings kept for the app bundle at the path; nothing when none are.
    std::optional<Findings> cached(const ItemPath& app) const;
    /// One findings per app, in the order given, the apps searched as removed together; nothing when
    /// a newer lookup or a cancel came in before it ended. Keeps the findings when one app was searched.
    std::optional<std::vector<Findings>> findings(const std::vector<AppIdentity>& apps);
    /// Makes every running lookup late.
    void cancel();

private:
    bool isCurrent(std::uint64_t generation) const;

    Matcher matcher_;
    mutable std::mutex lock_;
    std::uint64_t newest_ = 0;
    std::unordered_map<ItemPath, Findings> kept_;
};

} // namespace uninstall
