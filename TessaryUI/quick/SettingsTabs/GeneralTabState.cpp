/*
 * Holds the login item model for a QML view and passes the view's calls on to it. The model exists
 * from componentComplete() on; until then the switch and approval read false, the error is empty,
 * and shown(), setSwitch() and openLoginItems() do nothing. One signal, changed(), stands for all
 * the changing properties.
 */
#include "TessaryUI/quick/SettingsTabs/GeneralTabState.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryUI/quick/Environment/Environment.h"

namespace tessary::ui::quick {

GeneralTabState::GeneralTabState(QObject* parent) : QObject(parent) {}

void GeneralTabState::setOffersLoginItem(bool offers)
{
    if (offersLoginItem_ == offers)
        return;
    offersLoginItem_ = offers;
    // Before completion the value is just stored, and componentComplete() builds the model with
    // it. Later the model takes the flag at construction, so a change replaces it and drops what
    // the old one held.
    if (complete_)
        makeModel();
    emit changed();
}

QString GeneralTabState::loginError() const
{
    if (!model_ || !model_->loginError())
        return {};
    return QString::fromStdString(*model_->loginError());
}

QString GeneralTabState::openAtLoginText() { return QString::fromStdString(Copy::Settings::openAtLogin()); }
QString GeneralTabState::approvalText() { return QString::fromStdString(Copy::Settings::needsApproval()); }
QString GeneralTabState::openLoginItemsText() { return QString::fromStdString(Copy::Settings::openLoginItems()); }
QString GeneralTabState::updatesText() { return QString::fromStdString(Copy::Settings::updates()); }
QString GeneralTabState::checkForUpdatesText() { return QString::fromStdString(Copy::Settings::checkForUpdates()); }

void GeneralTabState::componentComplete()
{
    complete_ = true;
    makeModel();
}

void GeneralTabState::makeModel()
{
    // The table of the view this state belongs to; the state itself is no item.
    QObject* view = parent() ? parent() : this;
    model_.emplace(Environment::of(view)->macCalls(), offersLoginItem_);
}

void GeneralTabState::shown()
{
    if (!model_)
        return;
    model_->shown();
    emit changed();
}

void GeneralTabState::setSwitch(bool on)
{
    if (!model_)
        return;
    model_->setSwitch(on);
    emit changed();
}

void GeneralTabState::openLoginItems()
{
    if (model_)
        model_->openLoginItems();
}

} // namespace tessary::ui::quick
