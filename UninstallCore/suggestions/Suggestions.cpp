#include "UninstallCore/suggestions/Suggestions.h"

#include "UninstallCore/suggestions/AppTotals.h"
#include "UninstallCore/updates/Versions.h"
#include "platform/text/Collation.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <map>

namespace uninstall::Suggestions {

namespace {

namespace unicode = platform::unicode;

/// The tests an app card applies to every row: a bundle named ".app" that is no game and no extension.
bool isAppBundle(const AppRow& row)
{
    const std::string& id = row.identity.bundleID;
    return unicode::lowercased(row.identity.path.name()).ends_with(".app") && !id.starts_with("game.") &&
           !id.starts_with("extension.");
}

std::int64_t leftoverBytes(const std::vector<Match>& matches)
{
    std::int64_t total = 0;
    for (const auto& match : matches)
        total += match.size;
    return total;
}

std::int64_t rowBytes(const std::vector<AppRow>& rows)
{
    std::int64_t total = 0;
    for (const auto& row : rows)
        total += row.size.value_or(0);
    return total;
}

/// The rows in the app order: larger first, an unmeasured size after every measured one; equal sizes
/// by shown name as Finder sorts names; rows equal in both keep their order.
std::vector<const AppRow*> inAppOrder(const std::vector<const AppRow*>& rows)
{
    struct Keyed {
        const AppRow* row;
        std::int64_t size;
        // One collation key per row, so the sort compares bytes rather than asking the collator.
        std::string name;
    };
    const auto& collator = platform::NameCollator::current();
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (const AppRow* row : rows)
        keyed.push_back({row, row->size.value_or(-1), collator.sortKey(row->shownName())});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.size != b.size)
            return a.size > b.size;
        return a.name < b.name;
    });
    std::vector<const AppRow*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& entry : keyed)
        ordered.push_back(entry.row);
    return ordered;
}

/// Every row of an identifier (any letter case) installed more than once, groups in identifier order,
/// rows in list order; the paths of all but the newest copy of each group are the older copies.
void findCopies(const std::vector<AppRow>& rows, Suggestion& card)
{
    std::map<std::string, std::vector<const AppRow*>> groups;
    for (const auto& row : rows)
        if (isAppBundle(row))
            groups[unicode::lowercased(row.identity.bundleID)].push_back(&row);
    for (const auto& [id, group] : groups) {
        if (group.size() < 2)
            continue;
        const AppRow* newest = group.front();
        auto newestParts = Updates::numericParts(newest->identity.version.value_or(""));
        for (const AppRow* row : group) {
            auto parts = Updates::numericParts(row->identity.version.value_or(""));
            // Only a higher version takes over, so of equal versions the earlier row stays the newest.
            if (Updates::compareParts(parts, newestParts) > 0) {
                newest = row;
                newestParts = std::move(parts);
            }
        }
        for (const AppRow* row : group) {
            card.apps.push_back(*row);
            if (row->identity.path != newest->identity.path)
                card.olderCopies.insert(row->identity.path);
        }
    }
}

} // namespace

std::vector<Suggestion> build(const std::vector<Match>& sure, const std::vector<Match>& other,
                              const std::vector<AppRow>& rows, const std::function<bool(const AppRow&)>& isRemovable,
                              const std::unordered_set<std::string>& running, platform::Date now)
{
    std::vector<const AppRow*> eligible;
    for (const auto& row : rows)
        if (isAppBundle(row) && isRemovable(row))
            eligible.push_back(&row);
    const auto ordered = inAppOrder(eligible);

    Suggestion sureCard{.kind = SuggestionKind::sureLeftovers, .leftovers = sure, .size = leftoverBytes(sure)};
    Suggestion otherCard{.kind = SuggestionKind::otherLeftovers, .leftovers = other, .size = leftoverBytes(other)};
    Suggestion notOpened{.kind = SuggestionKind::notOpened};
    Suggestion largest{.kind = SuggestionKind::largest};
    Suggestion copies{.kind = SuggestionKind::copies};
    for (const AppRow* row : ordered) {
        const auto& seen = row->lastSeen;
        if (seen && seen->kind() == LastSeen::Case::opened && !running.contains(row->identity.bundleID) &&
            now.since(seen->date()) >= notOpenedSeconds)
            notOpened.apps.push_back(*row);
        if (row->size && largest.apps.size() < largestCount)
            largest.apps.push_back(*row);
    }
    notOpened.size = rowBytes(notOpened.apps);
    largest.size = rowBytes(largest.apps);
    findCopies(rows, copies);
    copies.size = rowBytes(copies.apps);

    std::vector<Suggestion> cards;
    for (auto* card : {&sureCard, &otherCard, &notOpened, &largest, &copies})
        if (!card->leftovers.empty() || !card->apps.empty())
            cards.push_back(std::move(*card));
    return cards;
}

std::int64_t sureSize(const std::vector<Suggestion>& suggestions)
{
    const auto card = std::find_if(suggestions.begin(), suggestions.end(),
                                   [](const Suggestion& s) { return s.kind == SuggestionKind::sureLeftovers; });
    return card == suggestions.end() ? 0 : card->size;
}

tessary::Deadline::Pool& suggestionPool()
{
    // Made once by whichever thread asks first, and kept past the end of the program: measurements
    // that overran may still be running on it.
    static auto* pool = new tessary::Deadline::Pool(poolWidth);
    return *pool;
}

std::optional<std::int64_t> findings(const AppIdentity& app, const Matcher& matcher, double seconds, std::stop_token stop)
{
    return tessary::Deadline::run(
        seconds, &suggestionPool(),
        [app, matcher](const tessary::Deadline::Probe& probe) {
            return AppTotals::bytes(app, matcher, [probe] { return probe.settled(); });
        },
        std::move(stop));
}

} // namespace uninstall::Suggestions
