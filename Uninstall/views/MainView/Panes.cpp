/*
 * Picks the one pane to show, the result screen when there is a result and the area's own view
 * otherwise, and gathers the panes shown so far.
 */
#include "Uninstall/views/MainView/Panes.h"

namespace uninstall::views {

PaneSet shownPanes(Area area, bool resultShown)
{
    PaneSet shown;
    if (resultShown)
        shown.add(Pane::result);
    switch (area) {
    case Area::log:
        if (!resultShown)
            shown.add(Pane::log);
        break;
    case Area::updates:
        if (!resultShown)
            shown.add(Pane::updates);
        break;
    case Area::apps:
        if (!resultShown)
            shown.add(Pane::apps);
        break;
    case Area::leftovers:
        if (!resultShown)
            shown.add(Pane::leftovers);
        break;
    case Area::extensions:
        if (!resultShown)
            shown.add(Pane::extensions);
        break;
    }
    return shown;
}

const PaneSet& PaneBuilds::show(const PaneSet& shown)
{
    // Panes are only added: after apps and then log, both are in the set. The reference returned
    // is to the member, so later calls change what it shows.
    for (Pane pane : allPanes)
        if (shown.has(pane))
            built_.add(pane);
    return built_;
}

} // namespace uninstall::views
