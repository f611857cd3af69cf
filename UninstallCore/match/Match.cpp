/*
 * Works out the display group of a match, sorts matches by it, and stores and hashes them. The
 * group is computed from tier, kind and needsRoot on each call and is not written to JSON, so a
 * change to one of these fields moves the match at the next sort.
 */
#include "UninstallCore/match/Match.h"

#include "platform/base/Hashing.h"
#include "platform/json/JSON.h"

#include <algorithm>
#include <iterator>

namespace uninstall {

using platform::JSON;
namespace json = platform::json;

// The table comes from the same Kind.def as the enum, so a kind's value is its index here. A value
// past the end, possible only through a cast, gives app.
FileGroup groupOfKind(Kind kind)
{
    static constexpr FileGroup groups[] = {
#define KIND(name, text, group, removal) FileGroup::group,
#include "UninstallCore/match/Kind.def"
#undef KIND
    };
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(groups) ? groups[index] : FileGroup::app;
}

// The tier decides before administrator rights do: a likely, kept or info match that needs them
// stays in its tier's group.
FileGroup Match::group() const
{
    switch (tier) {
    case Tier::likely:
        return FileGroup::probably;
    case Tier::kept:
        // Kept matches have two kinds with a group of their own; a kept match of another kind is
        // shown as shared, whatever Kind.def says.
        return kind == Kind::iCloud      ? FileGroup::iCloud
               : kind == Kind::documents ? FileGroup::documents
                                         : FileGroup::shared;
    case Tier::info:
        return FileGroup::background;
    case Tier::certain:
        break;
    }
    // Only certain matches get here. One that needs administrator rights goes to needsPassword and
    // so sorts last, even when its kind belongs to app.
    return needsRoot ? FileGroup::needsPassword : groupOfKind(kind);
}

bool inMatchOrder(const Match& a, const Match& b)
{
    // The group outranks the path: a settings match (2) at /z comes before a cache match (3) at
    // /a.
    const FileGroup groupA = a.group(), groupB = b.group();
    if (groupA != groupB)
        return groupA < groupB;
    return a.path < b.path;
}

// Stable, so matches with the same group and path keep the order they came in.
void sortInMatchOrder(std::vector<Match>& matches) { std::stable_sort(matches.begin(), matches.end(), inMatchOrder); }

void to_json(JSON& value, const Match& match)
{
    value = JSON::object();
    json::put(value, "path", match.path);
    json::put(value, "kind", match.kind);
    json::put(value, "tier", match.tier);
    json::put(value, "rule", match.rule);
    json::put(value, "reason", match.reason);
    json::put(value, "size", match.size);
    json::put(value, "node", match.node);
    json::put(value, "needsRoot", match.needsRoot);
    json::put(value, "clash", match.clash);
    json::put(value, "label", match.label);
    json::put(value, "receipt", match.receipt);
}

void from_json(const JSON& value, Match& match)
{
    match.path = json::field<ItemPath>(value, "path");
    match.kind = json::field<Kind>(value, "kind");
    match.tier = json::field<Tier>(value, "tier");
    match.rule = json::field<Rule>(value, "rule");
    match.reason = json::field<Reason>(value, "reason");
    match.size = json::field<std::int64_t>(value, "size");
    match.node = json::field<Node>(value, "node");
    match.needsRoot = json::field<bool>(value, "needsRoot");
    match.clash = json::field<std::optional<std::string>>(value, "clash");
    match.label = json::field<std::optional<std::string>>(value, "label");
    match.receipt = json::field<std::optional<std::string>>(value, "receipt");
}

} // namespace uninstall

std::size_t std::hash<uninstall::Match>::operator()(const uninstall::Match& match) const noexcept
{
    // Equal matches agree on every field; these few tell most unequal ones apart.
    std::size_t seed = match.path.hash();
    platform::hashCombine(seed, match.kind);
    platform::hashCombine(seed, match.tier);
    platform::hashCombine(seed, match.rule);
    platform::hashCombine(seed, match.reason);
    platform::hashCombine(seed, match.size);
    // The rest of the node, and clash, label and receipt, are left out: two matches that differ
    // only in clash share a hash, and operator== tells them apart.
    platform::hashCombine(seed, match.node.fileID);
    platform::hashCombine(seed, match.needsRoot);
    return seed;
}
