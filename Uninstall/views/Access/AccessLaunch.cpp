/*
 * Turns three flags about the permission into whether this launch shows the sheet and asks again.
 */
#include "Uninstall/views/Access/AccessLaunch.h"

namespace uninstall::views {

AccessLaunch accessLaunch(bool asked, bool grantedNow, bool seenBefore)
{
    const bool again = !grantedNow && seenBefore;
    return {.showStep = asked || grantedNow ? again : true, .again = again};
}

} // namespace uninstall::views
