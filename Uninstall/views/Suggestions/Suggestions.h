#pragma once

#include "UninstallCore/paths/ItemPath.h"
#include "UninstallCore/suggestions/Suggestion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace uninstall {

class SureLeftovers;
class UninstallModel;

namespace views {

/// The suggestions the pane shows as cards, in the model's order: the sure leftovers of removed apps,
/// the apps not opened lately and the apps installed more than once.
std::vector<Suggestion> shownSuggestions(const std::vector<Suggestion>& suggestions);

/// What one card draws.
struct CardFacts {
    SuggestionKind kind = SuggestionKind::sureLeftovers;
    std::string symbol = {};
    std::string title = {};
    /// The removed apps the leftovers belong to, or how many apps the card holds.
    std::string detail = {};
    /// The bytes the card stands for, written out.
    std::string size = {};
    /// The card offers "Remove".
    bool removable = false;
    /// "Show" and the title, the spoken name of the card's open button.
    std::string openName = {};

    friend bool operator==(const CardFacts&, const CardFacts&) = default;
};

/// A shown card's facts; the detail of the leftovers card is empty without the rule of sure leftovers.
CardFacts cardFacts(const Suggestion& suggestion, const SureLeftovers* sureRule);

/// The note above the cards: the Library on a network disk wins over folders not read in time.
struct PaneNote {
    std::string symbol;
    std::string text;
    friend bool operator==(const PaneNote&, const PaneNote&) = default;
};
std::optional<PaneNote> paneNote(bool leftoversNotSearched, const std::vector<ItemPath>& unreadFolders);

/// The line under the cards while a search behind them runs: the leftovers first, then the sizes;
/// nothing once both are done.
std::optional<std::string> progressLine(bool leftoversKnown, bool sizingDone);

/// Opens a card: the leftovers area for the sure leftovers; the apps not opened lately, largest first,
/// or the apps installed more than once, each after the search is cleared.
void openSuggestion(UninstallModel& model, SuggestionKind kind);

} // namespace views
} // namespace uninstall
