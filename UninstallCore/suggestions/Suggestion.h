#pragma once

#include "UninstallCore/applist/AppRow.h"
#include "UninstallCore/match/Match.h"
#include "UninstallCore/paths/ItemPath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace uninstall {

/// Which suggestion card: leftovers of apps already gone (the sure ones and the others), apps not
/// opened for a long time, the largest apps, and apps installed more than once.
enum class SuggestionKind : std::uint8_t {
#define SUGGESTION_KIND(name, text) name,
#include "UninstallCore/suggestions/SuggestionKind.def"
#undef SUGGESTION_KIND
};

std::string_view rawValue(SuggestionKind kind);
/// The kind named exactly so; nothing for any other text.
std::optional<SuggestionKind> suggestionKindNamed(std::string_view raw);

/// Matches that many holders share: made once (the leftovers a search found), never changed, so that
/// making or copying a card never copies thousands of matches. Compared by its matches.
class MatchList {
public:
    MatchList() = default;
    MatchList(std::vector<Match> matches) : matches_(std::make_shared<const std::vector<Match>>(std::move(matches))) {}
    MatchList(std::shared_ptr<const std::vector<Match>> matches) : matches_(std::move(matches)) {}

    const std::vector<Match>& matches() const;
    std::vector<Match>::const_iterator begin() const { return matches().begin(); }
    std::vector<Match>::const_iterator end() const { return matches().end(); }
    std::size_t size() const { return matches().size(); }
    bool empty() const { return matches().empty(); }
    const Match& operator[](std::size_t index) const { return matches()[index]; }

    friend bool operator==(const MatchList& a, const MatchList& b)
    {
        return a.matches_ == b.matches_ || a.matches() == b.matches();
    }

private:
    std::shared_ptr<const std::vector<Match>> matches_;
};

/// One card, identified by its kind: what it offers and the bytes it stands for.
struct Suggestion {
    SuggestionKind kind;
    /// The leftovers the card offers to remove, shared with the list given to `Suggestions::build`;
    /// empty for the app cards.
    MatchList leftovers = {};
    /// The apps the card lists; empty for the leftover cards.
    std::vector<AppRow> apps = {};
    /// For `copies`: the paths of the copies that are not the newest of their app.
    std::unordered_set<ItemPath> olderCopies = {};
    std::int64_t size = 0;

    SuggestionKind id() const { return kind; }
    friend bool operator==(const Suggestion&, const Suggestion&) = default;
    std::size_t hash() const;
};

} // namespace uninstall

template <>
struct std::hash<uninstall::Suggestion> {
    std::size_t operator()(const uninstall::Suggestion& suggestion) const noexcept { return suggestion.hash(); }
};
