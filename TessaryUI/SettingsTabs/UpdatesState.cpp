/*
 * Chooses the row's second line from `configured` alone; `canCheck` does not affect it.
 */
#include "TessaryUI/SettingsTabs/UpdatesState.h"

#include "TessaryKit/text/Copy.h"

namespace tessary::ui {

std::string UpdatesState::detail() const
{
    return configured ? Copy::Settings::updatesDetail() : Copy::Settings::updatesNotSetUp();
}

} // namespace tessary::ui
