/*
 * Supplies the names of the suggestion kinds, the fallback for a match list without storage, and a
 * card's hash over the same fields its equality compares.
 */
#include "UninstallCore/suggestions/Suggestion.h"

#include "platform/base/Hashing.h"
#include "platform/json/CaseNames.h"

namespace uninstall {

// clang-format off
static constexpr auto suggestionKindNames = platform::caseNames<SuggestionKind>("SuggestionKind", {
#define SUGGESTION_KIND(name, text) text,
#include "UninstallCore/suggestions/SuggestionKind.def"
#undef SUGGESTION_KIND
});
// clang-format on

PLATFORM_CASE_TEXT(SuggestionKind, suggestionKindNames, suggestionKindNamed)

const std::vector<Match>& MatchList::matches() const
{
    // One static vector serves every call, since begin() and end() each call this and their
    // iterators must belong to the same container.
    static const std::vector<Match> none;
    return matches_ ? *matches_ : none;
}

std::size_t Suggestion::hash() const
{
    std::size_t seed = std::hash<std::string_view>{}(rawValue(kind));
    // Mixes the matches, not the shared pointer: separately stored lists with equal matches
    // compare equal.
    for (const auto& match : leftovers)
        platform::hashCombine(seed, match);
    for (const auto& row : apps)
        platform::hashCombine(seed, row);
    // A set has no order: its paths are summed, so equal sets hash alike.
    std::size_t paths = 0;
    for (const auto& path : olderCopies)
        paths += path.hash();
    platform::hashCombine(seed, paths);
    platform::hashCombine(seed, size);
    return seed;
}

} // namespace uninstall
