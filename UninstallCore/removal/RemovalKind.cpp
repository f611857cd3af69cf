/*
 * Answers lookups between item kinds, removal groups, raw numbers and case names from constant
 * tables expanded out of the two `.def` lists.
 */
#include "UninstallCore/removal/RemovalKind.h"

#include <iterator>

namespace uninstall {

namespace {

constexpr std::string_view removalKindNames[] = {
#define REMOVAL_KIND(name, text) text,
#include "UninstallCore/removal/RemovalKind.def"
#undef REMOVAL_KIND
};

// The removal group column of the kinds' list: each group by its case name, and none.
namespace removalGroup {
// A row of `Kind.def` gives its group as a bare word; these constants let that word, `none`
// included, stand as a table value.
constexpr std::optional<RemovalKind> none = std::nullopt;
#define REMOVAL_KIND(name, text) constexpr std::optional<RemovalKind> name = RemovalKind::name;
#include "UninstallCore/removal/RemovalKind.def"
#undef REMOVAL_KIND
} // namespace removalGroup

// Indexed by the numeric value of `Kind`, so the rows of `Kind.def` must keep that enum's order.
constexpr std::optional<RemovalKind> removalKinds[] = {
#define KIND(name, text, fileGroup, removal) removalGroup::removal,
#include "UninstallCore/match/Kind.def"
#undef KIND
};

} // namespace

std::optional<RemovalKind> removalKind(Kind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(removalKinds) ? removalKinds[index] : std::nullopt;
}

std::optional<RemovalKind> removalKindFromRaw(int raw)
{
    if (raw < 0 || raw >= static_cast<int>(std::size(allRemovalKinds)))
        return std::nullopt;
    return allRemovalKinds[raw];
}

int rawValue(RemovalKind kind) { return static_cast<int>(kind); }

// `kind` must be a listed case, since it indexes the names directly.
std::string_view caseName(RemovalKind kind) { return removalKindNames[static_cast<std::size_t>(kind)]; }

} // namespace uninstall
