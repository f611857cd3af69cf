#include "UninstallCore/suggestions/Suggestions.h"

#include "UninstallCore/suggestions/AppTotals.h"
#include "UninstallCore/updates/Versions.h"
#include "platform/text/Collation.h"
#include "platform/text/Unicode.h"

#include <algorithm>
#include <unordered_map>

namespace uninstall::Suggestions {

namespace {

namespace unicode = platform::unicode;

/// The tests an app card applies to every row: a bundle named ".app" (in any letter case) that is no
/// game and no extension.
bool isAppBundle(const AppRow& row)
{
    // Only "A", "P" and "." lower-case to "a", "p" and ".", so the ending can be compared byte by byte.
    const std::string& path = row.identity.path.string();
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const bool named = path.size() > 4 && path[path.size() - 4] == '.' && lower(path[path.size() - 3]) == 'a' &&
                       lower(path[path.size() - 2]) == 'p' && lower(path[path.size() - 1]) == 'p';
    const std::string& id = row.identity.bundleID;
    return named && !id.starts_with("game.") && !id.starts_with("extension.");
}

std::int64_t leftoverBytes(const MatchList& matches)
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

/// The app order: larger first, an unmeasured size after every measured one; equal sizes by shown
/// name as Finder sorts names; rows equal in both keep their order.
void sortInAppOrder(std::vector<const AppRow*>& rows)
{
    const auto size = [](const AppRow* row) { return row->size.value_or(-1); };
    std::stable_sort(rows.begin(), rows.end(), [&](const AppRow* a, const AppRow* b) { return size(a) > size(b); });
    // Names decide only among rows of one size: each of those gets one collation key, so the sort
    // compares bytes rather than asking the collator again for every pair.
    const auto& collator = platform::NameCollator::current();
    std::vector<std::pair<std::string, const AppRow*>> keyed;
    for (auto start = rows.begin(); start != rows.end();) {
        const auto end = std::find_if(start, rows.end(), [&](const AppRow* row) { return size(row) != size(*start); });
        if (end - start > 1) {
            keyed.clear();
            for (auto row = start; row != end; ++row)
                keyed.emplace_back(collator.sortKey((*row)->shownName()), *row);
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::transform(keyed.begin(), keyed.end(), start, [](const auto& entry) { return entry.second; });
        }
        start = end;
    }
}

/// Every row of an identifier (any letter case) listed more than once, groups in the order of their
/// lower-cased identifiers, rows in list order; all but the newest copy of each group are older copies.
void findCopies(const std::vector<const AppRow*>& rows, Suggestion& card)
{
    std::unordered_map<std::string, std::vector<const AppRow*>> byID;
    byID.reserve(rows.size());
    for (const AppRow* row : rows)
        byID[unicode::lowercased(row->identity.bundleID)].push_back(row);
    std::vector<const std::pair<const std::string, std::vector<const AppRow*>>*> groups;
    for (const auto& entry : byID)
        if (entry.second.size() > 1)
            groups.push_back(&entry);
    std::sort(groups.begin(), groups.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : groups) {
        const auto& group = entry->second;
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

std::vector<Suggestion> build(const MatchList& sure, const MatchList& other, const std::vector<AppRow>& rows,
                              const std::function<bool(const AppRow&)>& isRemovable,
                              const std::unordered_set<std::string>& running, platform::Date now)
{
    std::vector<const AppRow*> shaped;
    std::vector<const AppRow*> eligible;
    shaped.reserve(rows.size());
    eligible.reserve(rows.size());
    for (const auto& row : rows) {
        if (!isAppBundle(row))
            continue;
        shaped.push_back(&row);
        if (isRemovable(row))
            eligible.push_back(&row);
    }
    sortInAppOrder(eligible);

    Suggestion sureCard{.kind = SuggestionKind::sureLeftovers, .leftovers = sure, .size = leftoverBytes(sure)};
    Suggestion otherCard{.kind = SuggestionKind::otherLeftovers, .leftovers = other, .size = leftoverBytes(other)};
    Suggestion notOpened{.kind = SuggestionKind::notOpened};
    Suggestion largest{.kind = SuggestionKind::largest};
    Suggestion copies{.kind = SuggestionKind::copies};
    std::vector<const AppRow*> unopened;
    for (const AppRow* row : eligible) {
        const auto& seen = row->lastSeen;
        if (seen && seen->kind() == LastSeen::Case::opened && !running.contains(row->identity.bundleID) &&
            now.since(seen->date()) >= notOpenedSeconds)
            unopened.push_back(row);
        if (row->size && largest.apps.size() < largestCount)
            largest.apps.push_back(*row);
    }
    notOpened.apps.reserve(unopened.size());
    for (const AppRow* row : unopened)
        notOpened.apps.push_back(*row);
    notOpened.size = rowBytes(notOpened.apps);
    largest.size = rowBytes(largest.apps);
    findCopies(shaped, copies);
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

std::optional<std::int64_t> findings(const AppIdentity& app, const Matcher& matcher, double seconds,
                                     std::stop_token stop)
{
    return tessary::Deadline::run(
        seconds, &suggestionPool(),
        [app, matcher](const tessary::Deadline::Probe& probe) {
            return AppTotals::bytes(app, matcher, [probe] { return probe.settled(); });
        },
        std::move(stop));
}

} // namespace uninstall::Suggestions
