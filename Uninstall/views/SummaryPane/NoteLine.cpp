/*
 * Maps a list's open state to the chevron's turn, 90 degrees or none, and its spoken value.
 */
#include "Uninstall/views/SummaryPane/NoteLine.h"

#include "UninstallCore/words/Words.h"

namespace uninstall::views {

DisclosureLook disclosureLook(bool open)
{
    return open ? DisclosureLook{.chevronTurn = 90, .value = Words::log::open()}
                : DisclosureLook{.chevronTurn = 0, .value = Words::log::closed()};
}

} // namespace uninstall::views
