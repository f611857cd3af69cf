/*
 * Keeps the login item's last read status and the last error for the General tab. `shown` and
 * `setSwitch` refresh the status, and the switch and the approval row are derived from it.
 */
#include "TessaryUI/SettingsTabs/GeneralTabModel.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

GeneralTabModel::GeneralTabModel(MacCalls calls, bool offersLoginItem)
    : calls_(std::move(calls)), offersLoginItem_(offersLoginItem)
{
}

bool GeneralTabModel::switchOn() const
{
    // Before the first reading the optional equals neither status, so the switch reads off.
    return login_ == LoginItem::Status::on || login_ == LoginItem::Status::needsApproval;
}

bool GeneralTabModel::showsApproval() const { return offersLoginItem_ && login_ == LoginItem::Status::needsApproval; }

void GeneralTabModel::shown()
{
    if (offersLoginItem_ && calls_.loginStatus)
        login_ = calls_.loginStatus();
}

void GeneralTabModel::setSwitch(bool on)
{
    if (!offersLoginItem_)
        return;
    // The service's own error means little to a user; the message says where to fix it by hand.
    const bool changed = calls_.setLogin && calls_.setLogin(on).ok();
    if (changed)
        loginError_.reset();
    else
        loginError_ = Copy::Settings::loginFailed();
    // Read after a failure too, so the switch returns to what the system reports rather than to
    // what was asked for.
    if (calls_.loginStatus)
        login_ = calls_.loginStatus();
}

void GeneralTabModel::openLoginItems() const
{
    if (calls_.openLoginItems)
        calls_.openLoginItems();
}

} // namespace tessary::ui
