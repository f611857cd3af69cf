/*
 * Wraps the Updates row's state for QML, telling views of changes through changed(). A check
 * request passes the canCheck test, then runs the stored callback if there is one, and last emits
 * checkRequested().
 */
#include "TessaryUI/quick/SettingsTabs/UpdatesStateObject.h"

namespace tessary::ui::quick {

UpdatesStateObject::UpdatesStateObject(QObject* parent) : QObject(parent) {}

void UpdatesStateObject::setConfigured(bool configured)
{
    if (state_.configured == configured)
        return;
    state_.configured = configured;
    emit changed();
}

void UpdatesStateObject::setCanCheck(bool canCheck)
{
    if (state_.canCheck == canCheck)
        return;
    state_.canCheck = canCheck;
    emit changed();
}

QString UpdatesStateObject::detail() const { return QString::fromStdString(state_.detail()); }

void UpdatesStateObject::set(UpdatesState state)
{
    // Replaces the callback too, and announces without comparing, unlike the property setters.
    state_ = std::move(state);
    emit changed();
}

void UpdatesStateObject::check()
{
    // A check that cannot start now is not asked for, whatever drew the button.
    if (!state_.canCheck)
        return;
    if (state_.check)
        state_.check();
    emit checkRequested();
}

} // namespace tessary::ui::quick
