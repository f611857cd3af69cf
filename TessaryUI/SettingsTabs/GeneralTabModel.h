#pragma once

#include "TessaryUI/MacCalls/LoginItem.h"
#include "TessaryUI/MacCalls/MacCalls.h"

#include <optional>
#include <string>

namespace tessary::ui {

/// What the General tab shows of the application's own login item, and what its switch does. The
/// status is read when the tab shows and after every change, never watched: a change made in the
/// desktop's settings shows at the next change or showing. Main thread only.
class GeneralTabModel {
public:
    /// With `offersLoginItem` false the tab has no login row and never asks the system about it.
    GeneralTabModel(MacCalls calls, bool offersLoginItem);

    bool offersLoginItem() const { return offersLoginItem_; }
    /// The status last read; nothing before the first showing.
    const std::optional<LoginItem::Status>& login() const { return login_; }
    /// "Couldn't change this. ..." after a change failed, until one succeeds.
    const std::optional<std::string>& loginError() const { return loginError_; }

    /// The switch reads on while the item starts at login or waits for the user's approval.
    bool switchOn() const;
    /// The row asking the user to approve the item in the desktop's settings.
    bool showsApproval() const;

    /// The tab came into view: reads the status when the tab offers the item.
    void shown();
    /// The user flipped the switch: asks for the change, keeps or clears the error, reads the status again.
    void setSwitch(bool on);
    /// Opens the desktop's settings of the programs started at login.
    void openLoginItems() const;

private:
    MacCalls calls_;
    bool offersLoginItem_;
    std::optional<LoginItem::Status> login_;
    std::optional<std::string> loginError_;
};

} // namespace tessary::ui
