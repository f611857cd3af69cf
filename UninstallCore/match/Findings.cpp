/*
 * Picks matches out of one search's result, stores that result as JSON and hashes it. Both lookups
 * scan the list from the front, so they follow its order and take time in proportion to its
 * length.
 */
#include "UninstallCore/match/Findings.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

#include <algorithm>

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

std::vector<Match> Findings::certainMatches() const
{
    std::vector<Match> certain;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(certain),
                 [](const Match& m) { return m.tier == Tier::certain; });
    return certain;
}

// The pointer leads into this object's own list, so it holds only until matches changes or the
// Findings goes away.
const Match* Findings::match(const ItemPath& path) const
{
    const auto found = std::find_if(matches.begin(), matches.end(), [&](const Match& m) { return m.path == path; });
    return found == matches.end() ? nullptr : &*found;
}

void to_json(JSON& value, const Findings& findings)
{
    value = JSON::object();
    json::put(value, "app", findings.app);
    json::put(value, "matches", findings.matches);
    json::put(value, "refused", findings.refused);
    json::put(value, "unreadable", findings.unreadable);
}

void from_json(const JSON& value, Findings& findings)
{
    // The fields are replaced one after the other: when a later member fails to decode, the
    // earlier ones already hold their new values.
    findings.app = json::field<AppIdentity>(value, "app");
    findings.matches = json::field<std::vector<Match>>(value, "matches");
    findings.refused = json::field<std::vector<ItemPath>>(value, "refused");
    findings.unreadable = json::field<std::vector<ItemPath>>(value, "unreadable");
}

} // namespace uninstall

std::size_t std::hash<uninstall::Findings>::operator()(const uninstall::Findings& findings) const noexcept
{
    std::size_t seed = std::hash<uninstall::AppIdentity>{}(findings.app);
    // Each list's length goes in before its items to mark where the list ends. Without it, one
    // path in refused and none in unreadable would feed the same values as the reverse.
    platform::hashCombine(seed, findings.matches.size());
    for (const auto& match : findings.matches)
        platform::hashCombine(seed, match);
    platform::hashCombine(seed, findings.refused.size());
    for (const auto& path : findings.refused)
        platform::hashCombine(seed, path);
    platform::hashCombine(seed, findings.unreadable.size());
    for (const auto& path : findings.unreadable)
        platform::hashCombine(seed, path);
    return seed;
}
