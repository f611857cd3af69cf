/*
 * Gives the suggestions pane one snapshot of the model at a time. `refresh` reads the note, the
 * cards, the progress line and the working flag together and sends a single `changed`, without
 * comparing them with the last ones. The two actions go straight to the model and leave the
 * members alone.
 */
#include "Uninstall/quick/Suggestions/SuggestionsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/Suggestions/Suggestions.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

SuggestionsModel::SuggestionsModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      // The rule of sure leftovers changes in the step that writes `sure`.
      watch_(*model_, this,
             {Field::suggestions, Field::sure, Field::leftovers, Field::leftoversNotSearched, Field::unreadFolders,
              Field::sizingDone, Field::working},
             [this] { refresh(); })
{
    refresh();
}

QString SuggestionsModel::hint() const { return qtext(Words::detail::pickNew()); }

QString SuggestionsModel::removeTitle() const { return qtext(Words::card::remove()); }

void SuggestionsModel::removeSureLeftovers() { model_->confirmSureLeftovers(true); }

// The kind comes back from QML as text; a name that matches no kind is ignored.
void SuggestionsModel::openCard(const QString& kind)
{
    if (const auto named = suggestionKindNamed(kind.toStdString()))
        views::openSuggestion(*model_, *named);
}

void SuggestionsModel::refresh()
{
    const UninstallModel& model = *model_;
    const auto note = views::paneNote(model.leftoversNotSearched(), model.unreadFolders());
    // Without a note the symbol and text are emptied too, so none of an earlier note remains.
    noteShown_ = note.has_value();
    noteSymbol_ = note ? qtext(note->symbol) : QString();
    noteText_ = note ? qtext(note->text) : QString();
    QList<CardData> cards;
    for (const Suggestion& suggestion : views::shownSuggestions(model.suggestions())) {
        // The rule is optional, and a null pointer tells `cardFacts` that there is none.
        const views::CardFacts facts = views::cardFacts(
            suggestion, model.leftoversArea().sureRule() ? &*model.leftoversArea().sureRule() : nullptr);
        // Designated initialisers must follow the order in which `CardData` declares its fields,
        // so reordering them there means reordering them here.
        cards.push_back({.kind = qtext(rawValue(facts.kind)),
                         .symbol = qtext(facts.symbol),
                         .title = qtext(facts.title),
                         .detail = qtext(facts.detail),
                         .size = qtext(facts.size),
                         .removable = facts.removable,
                         .openName = qtext(facts.openName)});
    }
    cards_ = std::move(cards);
    // The line depends on whether there are leftovers yet and whether sizing is done; no line
    // hides the progress and empties its text.
    const auto progress = views::progressLine(model.leftovers().has_value(), model.sizingDone());
    progressShown_ = progress.has_value();
    progressText_ = progress ? qtext(*progress) : QString();
    working_ = model.working();
    emit changed();
}

} // namespace uninstall::quick
