/*
 * Copies the model's current result into plain members for the screen to bind to. `refresh` fills
 * those members, hands each of the two row lists its run and count, and then signals. The button
 * methods do not rely on the copies: where they need the result they read it from the model again,
 * as the copies may be older than the model until the next refresh.
 */
#include "Uninstall/quick/ResultScreen/ResultScreenModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/quick/Executor/Text.h"
#include "Uninstall/views/ResultScreen/ResultScreen.h"
#include "UninstallCore/resources/CoreTexts.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::quick {

ResultScreenModel::ResultScreenModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent),
      model_(std::move(model)),
      skippedRows_(new ResultRowsModel(model_, ResultRowsModel::Rows::skipped, this)),
      stayedRows_(new ResultRowsModel(model_, ResultRowsModel::Rows::stayed, this)),
      watch_(*model_, this, {Field::result, Field::area, Field::sweepingRun}, [this] { refresh(); })
{
    // Fills the members at once, so a result already in the model shows without waiting for a
    // change.
    refresh();
}

QString ResultScreenModel::doneTitle() const { return qtext(Words::result::done()); }
QString ResultScreenModel::tryAgainTitle() const { return qtext(Words::done::tryAgain()); }
QString ResultScreenModel::showInLogTitle() const { return qtext(Words::action.showInLog()); }
QString ResultScreenModel::privacyLine() const { return qtext(CoreTexts::privacyLink()); }
QString ResultScreenModel::privacyTitle() const { return qtext(CoreTexts::privacyButton()); }

QString ResultScreenModel::counterText(double value) const { return qtext(views::counterText(isPutBack_, value)); }

void ResultScreenModel::putBack()
{
    const auto& result = model_->result();
    // The area and the offer are worked out again at the click, so a result that has meanwhile
    // been replaced or belongs to another area is not put back on the strength of an old button.
    if (result && result->area == model_->area() && views::resultScreen(*result, model_->sweepingRun()).offersPutBack)
        model_->putBack(result->run);
}

void ResultScreenModel::done() { model_->goBack(); }

void ResultScreenModel::tryAgain() { model_->retryStayed(); }

void ResultScreenModel::showInLog()
{
    const auto& result = model_->result();
    // When the log is reached by leaving the result, going back is enough and the area is not set;
    // in the other cases the area is switched.
    if (result && result->area == model_->area() && views::toTheLog(result->area) == views::ToTheLog::leaveTheResult) {
        model_->goBack();
        return;
    }
    model_->setArea(Area::log);
}

void ResultScreenModel::openPrivacy()
{
    const auto& open = model_->env().calls().open;
    if (const auto url = platform::URL::parse(views::privacyAddress); url && open)
        open(*url);
}

void ResultScreenModel::refresh()
{
    const UninstallModel& model = *model_;
    const auto& result = model.result();
    // A result of another area still fills the members below; `shown_` alone keeps it from being
    // shown.
    shown_ = result && result->area == model.area();
    QString identity;
    if (!result) {
        skippedRows_->show(std::nullopt, false, 0);
        stayedRows_->show(std::nullopt, false, 0);
    } else {
        const views::ResultScreen screen = views::resultScreen(*result, model.sweepingRun());
        // A run "A" has the identity "A" and its put back "A:back", so the change between them is
        // signalled although the run is the same.
        identity = qtext(result->run.id.string()) + (screen.isPutBack ? QStringLiteral(":back") : QString());
        isPutBack_ = screen.isPutBack;
        value_ = screen.value;
        moved_ = screen.moved;
        line_ = qtext(screen.line);
        // The lists make their rows as they are shown, not here.
        skippedRows_->show(result->id(), screen.isPutBack, screen.skippedCount);
        offersPutBack_ = screen.offersPutBack;
        stayedTitle_ = qtext(screen.stayedTitle);
        stayedRows_->show(result->id(), screen.isPutBack, screen.stayedCount);
        showsTryAgain_ = screen.showsTryAgain;
        showsPrivacy_ = screen.showsPrivacy;
    }
    emit changed();
    if (identity != identity_) {
        identity_ = identity;
        emit identityChanged();
    }
}

} // namespace uninstall::quick
