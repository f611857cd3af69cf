/*
 * Turns the model's suggestions into the texts and flags that cards draw, and carries out a click
 * on a card. One table decides which kinds have a card: the filter drops a kind without a row, and
 * a card's facts are filled from the same row. Opening a card does not use that table; it switches
 * on the kind and changes the model, either its area or its search and list.
 */
#include "Uninstall/views/Suggestions/Suggestions.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/AppsArea/AppsArea.h"
#include "UninstallCore/leftovers/SureLeftovers.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::views {

namespace {

struct CardRow {
    SuggestionKind kind;
    const char* symbol;
    // Held by reference and called when a card's facts are made, so the text is fetched then and
    // not when the table is built.
    const Words::Entry<>& title;
    bool removable;
};

constexpr CardRow cardTable[] = {
    {.kind = SuggestionKind::sureLeftovers,
     .symbol = "shippingbox",
     .title = Words::card::leftovers,
     .removable = true},
    {.kind = SuggestionKind::notOpened, .symbol = "moon.zzz", .title = Words::card::unused, .removable = false},
    {.kind = SuggestionKind::copies,
     .symbol = "square.on.square",
     .title = Words::card::copiesShort,
     .removable = false},
};

// The pointer leads into the constant table and stays valid for the whole run. It is null for
// `otherLeftovers` and `largest`, which have no row.
const CardRow* cardRow(SuggestionKind kind)
{
    for (const CardRow& row : cardTable)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

} // namespace

std::vector<Suggestion> shownSuggestions(const std::vector<Suggestion>& suggestions)
{
    std::vector<Suggestion> shown;
    for (const Suggestion& suggestion : suggestions)
        if (cardRow(suggestion.kind))
            shown.push_back(suggestion);
    return shown;
}

CardFacts cardFacts(const Suggestion& suggestion, const SureLeftovers* sureRule)
{
    const CardRow* row = cardRow(suggestion.kind);
    // A kind without a row keeps the defaults: empty texts and no "Remove".
    if (!row)
        return {.kind = suggestion.kind};
    CardFacts facts{.kind = suggestion.kind,
                    .symbol = row->symbol,
                    .title = row->title(),
                    .size = tessary::Formatting::bytes(suggestion.size),
                    .removable = row->removable};
    facts.openName = std::string(Words::card::open()) + " " + facts.title;
    if (suggestion.kind == SuggestionKind::sureLeftovers) {
        // Naming the apps needs the rule, so without it the detail stays empty while the size and
        // title still show.
        if (sureRule) {
            std::vector<std::string> names;
            for (const auto& [name, count] : sureRule->appCounts(suggestion.leftovers.matches()))
                names.push_back(name);
            facts.detail = tessary::Copy::list(names);
        }
    } else {
        facts.detail = Words::list::count(static_cast<std::int64_t>(suggestion.apps.size()));
    }
    return facts;
}

std::optional<PaneNote> paneNote(bool leftoversNotSearched, const std::vector<ItemPath>& unreadFolders)
{
    // Tested first, so when both conditions hold the unread folders are not mentioned.
    if (leftoversNotSearched)
        return PaneNote{.symbol = "network", .text = Words::note.network()};
    if (unreadFolders.empty())
        return std::nullopt;
    std::vector<std::string> names;
    for (const ItemPath& folder : unreadFolders)
        names.push_back(folder.name());
    return PaneNote{.symbol = "clock.badge.exclamationmark", .text = Words::note.unread(names)};
}

std::optional<std::string> progressLine(bool leftoversKnown, bool sizingDone)
{
    if (!leftoversKnown)
        return Words::busy::leftovers();
    if (!sizingDone)
        return Words::card::sizing();
    return std::nullopt;
}

void openSuggestion(UninstallModel& model, SuggestionKind kind)
{
    switch (kind) {
    case SuggestionKind::sureLeftovers:
        model.setArea(Area::leftovers);
        return;
    case SuggestionKind::notOpened:
        writeSearch(model, "");
        writeShow(model, ShowChoice::lately());
        writeSort(model, AppList::Sort::size);
        return;
    case SuggestionKind::copies: {
        writeSearch(model, "");
        // The changes are made on a copy, and the model gets the grouped and pruned list in one
        // publish.
        AppList next = model.list();
        next.setGroup(AppList::Group::copies());
        next.prune();
        model.publishList(std::move(next));
        return;
    }
    // Kinds without a card do nothing here. Naming them instead of using a default lets a compiler
    // warn when a new kind is added.
    case SuggestionKind::otherLeftovers:
    case SuggestionKind::largest:
        return;
    }
}

} // namespace uninstall::views
