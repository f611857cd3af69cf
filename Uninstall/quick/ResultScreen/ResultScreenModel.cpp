#include "Uninstall/quick/ResultScreen/ResultScreenModel.h"

#include "Uninstall/model/state/UninstallModel.h"
#include "Uninstall/views/ResultScreen/ResultScreen.h"
#include "UninstallCore/resources/CoreTexts.h"
#include "UninstallCore/words/Words.h"

#include <QVariantMap>

namespace uninstall::quick {

namespace {

QString resultText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ResultScreenModel::ResultScreenModel(std::shared_ptr<UninstallModel> model, QObject* parent)
    : QObject(parent), model_(std::move(model)), watch_(*model_, this, [this] { refresh(); })
{
    refresh();
}

QString ResultScreenModel::doneTitle() const { return resultText(Words::result::done()); }
QString ResultScreenModel::tryAgainTitle() const { return resultText(Words::done::tryAgain()); }
QString ResultScreenModel::showInLogTitle() const { return resultText(Words::action.showInLog()); }
QString ResultScreenModel::privacyLine() const { return resultText(CoreTexts::privacyLink()); }
QString ResultScreenModel::privacyTitle() const { return resultText(CoreTexts::privacyButton()); }

QString ResultScreenModel::counterText(double value) const { return resultText(views::counterText(isPutBack_, value)); }

void ResultScreenModel::putBack()
{
    const auto& result = model_->result();
    if (result && result->area == model_->area() && views::resultScreen(*result, model_->sweepingRun()).offersPutBack)
        model_->putBack(result->run);
}

void ResultScreenModel::done() { model_->goBack(); }

void ResultScreenModel::tryAgain() { model_->retryStayed(); }

void ResultScreenModel::showInLog() { model_->setArea(Area::log); }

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
    shown_ = result && result->area == model.area();
    QString identity;
    if (result) {
        const views::ResultScreen screen = views::resultScreen(*result, model.sweepingRun());
        identity = resultText(result->run.id.string()) + (screen.isPutBack ? QStringLiteral(":back") : QString());
        isPutBack_ = screen.isPutBack;
        value_ = screen.value;
        line_ = resultText(screen.line);
        skipped_.clear();
        for (const views::NamedReason& skip : screen.skipped)
            skipped_.push_back(QVariantMap{{QStringLiteral("name"), resultText(skip.name)},
                                           {QStringLiteral("reason"), resultText(skip.reason)}});
        offersPutBack_ = screen.offersPutBack;
        stayedTitle_ = resultText(screen.stayedTitle);
        stayed_.clear();
        for (const views::NamedReason& stayed : screen.stayed)
            stayed_.push_back(resultText(stayed.name + ": " + stayed.reason));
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
