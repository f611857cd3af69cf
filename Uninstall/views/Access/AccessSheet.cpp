#include "Uninstall/views/Access/AccessSheet.h"

#include "TessaryKit/permissions/Permission.h"
#include "TessaryKit/text/Copy.h"
#include "UninstallCore/words/Words.h"

namespace uninstall::views {

AccessWording accessWording(bool again, const std::string& productName)
{
    if (!again)
        return {.title = Words::fda::title(), .why = Words::fda::why()};
    const std::string permission = tessary::Copy::permissionName(tessary::Permission::fullDiskAccess());
    return {.title = tessary::Copy::Permission::againTitle(permission),
            .why = tessary::Copy::Permission::againDetail(productName, permission) + " " + Words::fda::why()};
}

AccessMainButton accessMainButton(bool granted)
{
    return {.title = granted ? Words::fda::continueButton() : Words::fda::notNow(), .prominent = granted};
}

bool accessSheetShown(bool showStep, bool loadedOnce) { return showStep && loadedOnce; }

std::vector<std::string> reopenArguments(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return {};
    return {arguments.begin() + 1, arguments.end()};
}

} // namespace uninstall::views
