#include "Uninstall/quick/Suggestions/SuggestionsModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/Suggestions/Suggestions.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString cardText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

SuggestionsModel::SuggestionsModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model))
{
    listener_ = model_->fields().listen([this](Field) {
        if (pending_)
            return;
        pending_ = true;
        QMetaObject::invokeMethod(this, &SuggestionsModel::refresh, Qt::QueuedConnection);
    });
    refresh();
}

SuggestionsModel::~SuggestionsModel() { model_->fields().ignore(listener_); }

QString SuggestionsModel::hint() const { return cardText(Words::detail::pickNew()); }

QString SuggestionsModel::removeTitle() const { return cardText(Words::card::remove()); }

void SuggestionsModel::removeSureLeftovers() { model_->confirmSureLeftovers(true); }

void SuggestionsModel::openCard(const QString& kind)
{
    if (const auto named = suggestionKindNamed(kind.toStdString()))
        views::openSuggestion(*model_, *named);
}

void SuggestionsModel::refresh()
{
    pending_ = false;
    const UninstallModel& model = *model_;
    const auto note = views::paneNote(model.leftoversNotSearched(), model.unreadFolders());
    noteShown_ = note.has_value();
    noteSymbol_ = note ? cardText(note->symbol) : QString();
    noteText_ = note ? cardText(note->text) : QString();
    QVariantList cards;
    for (const Suggestion& suggestion : views::shownSuggestions(model.suggestions())) {
        const views::CardFacts facts = views::cardFacts(suggestion, model.sureRule ? &*model.sureRule : nullptr);
        cards.push_back(QVariantMap{{QStringLiteral("kind"), cardText(std::string(rawValue(facts.kind)))},
                                    {QStringLiteral("symbol"), cardText(facts.symbol)},
                                    {QStringLiteral("title"), cardText(facts.title)},
                                    {QStringLiteral("detail"), cardText(facts.detail)},
                                    {QStringLiteral("size"), cardText(facts.size)},
                                    {QStringLiteral("removable"), facts.removable},
                                    {QStringLiteral("openName"), cardText(facts.openName)}});
    }
    cards_ = std::move(cards);
    const auto progress = views::progressLine(model.leftovers().has_value(), model.sizingDone());
    progressShown_ = progress.has_value();
    progressText_ = progress ? cardText(*progress) : QString();
    working_ = model.working();
    emit changed();
}

} // namespace uninstall::quick
