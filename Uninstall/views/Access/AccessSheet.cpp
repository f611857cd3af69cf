/*
 * Supplies the permission sheet's wording, main button and visibility, and filters this run's
 * command line into the one a restarted instance receives.
 */
#include "Uninstall/views/Access/AccessSheet.h"

#include "TessaryKit/permissions/Permission.h"
#include "TessaryKit/text/Copy.h"
#include "Uninstall/views/Intents/CommandLine.h"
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
    std::vector<std::string> kept;
    // Counting starts at 1 to leave out the program's own path; an empty vector gives an empty
    // result.
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        const Switch* known = switchNamed(arguments[index]);
        // An item to open and a shortcut's switch were requests, served by this run.
        if (!known)
            continue;
        const bool keeps = !known->handedOver;
        if (keeps)
            kept.push_back(arguments[index]);
        // The value is stepped over even when its switch is dropped, or the next pass would look
        // it up as a switch itself. A switch that stands last, with no value after it, is kept
        // alone.
        if (known->takesValue() && index + 1 < arguments.size()) {
            ++index;
            if (keeps)
                kept.push_back(arguments[index]);
        }
    }
    return kept;
}

} // namespace uninstall::views
