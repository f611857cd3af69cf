#pragma once

#include "UninstallCore/catalog/AppIdentity.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/paths/ItemPath.h"

#include <vector>

namespace uninstall {

/// What one search found for one app: its matches in match order, at most one per path, the items
/// that were found but refused (a link above them, or the safety rules), and the folders that could
/// not be listed.
struct Findings {
    AppIdentity app;
    std::vector<Match> matches;
    std::vector<ItemPath> refused;
    std::vector<ItemPath> unreadable;

    /// The certain matches, in match order.
    std::vector<Match> certainMatches() const;
    /// The first match at the path; nothing when none is there.
    const Match* match(const ItemPath& path) const;

    friend bool operator==(const Findings&, const Findings&) = default;
};

/// An object with the members "app", "matches", "refused" and "unreadable", all required.
void to_json(platform::JSON& json, const Findings& findings);
void from_json(const platform::JSON& json, Findings& findings);

} // namespace uninstall

template <>
struct std::hash<uninstall::Findings> {
    std::size_t operator()(const uninstall::Findings& findings) const noexcept;
};
