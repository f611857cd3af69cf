#include "Uninstall/views/TrashWatchSetting/TrashWatchSection.h"

#include "UninstallCore/helper/HelperProtocol.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::views {

const std::string& TrashWatchSection::loginItemID()
{
    static const std::string id = appID() + ".trashwatch";
    return id;
}

TrashWatchSection::TrashWatchSection(Calls calls) : calls_(std::move(calls)) { on_ = calls_.isOn(loginItemID()); }

bool TrashWatchSection::enabled() const { return on_ || calls_.granted(); }

std::string TrashWatchSection::caption() const
{
    return calls_.granted() ? Words::trashWatch::note() : Words::trashWatch::needsAccess();
}

void TrashWatchSection::setOn(bool wished)
{
    const auto outcome = calls_.set(loginItemID(), wished);
    if (outcome.ok())
        error_.reset();
    else
        error_ = outcome.error().description;
    on_ = calls_.isOn(loginItemID());
}

} // namespace uninstall::views
