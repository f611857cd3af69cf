/*
 * Works out how tall a settings tab may grow and when it has to scroll, and fills in the inks of
 * the settings card and shell. `budget` turns visible heights into a limit, which `layout` then
 * weighs against the content.
 */
#include "TessaryUI/Settings/SettingsLayout.h"

#include <algorithm>
#include <cmath>

namespace tessary::ui {

double TabScroll::budget(std::span<const double> visibleHeights)
{
    if (visibleHeights.empty())
        return maxBudget;
    // The smallest height decides. One below `screenMargin` gives a negative budget, which
    // `layout` still turns into a height of 1.
    const double smallest = *std::min_element(visibleHeights.begin(), visibleHeights.end());
    return std::min(smallest - screenMargin, maxBudget);
}

TabScroll::Layout TabScroll::layout(double budget, double contentHeight)
{
    Layout layout;
    // Tested before any padding is added: with a budget of 500, content of 500 fits without
    // scrolling and 501 overflows.
    layout.overflows = contentHeight > budget;
    layout.bottomPadding = layout.overflows ? overflowPadding : 0;
    layout.scrollEnabled = layout.overflows;
    layout.indicators = layout.overflows;
    const double measured = contentHeight + layout.bottomPadding;
    // Before the content is measured the area is one point high, never nothing.
    layout.height = std::max(std::min(budget, measured), 1.0);
    layout.fade = layout.overflows ? fadeHeight : 0;
    return layout;
}

SettingsCardLook settingsCardLook()
{
    SettingsCardLook look;
    look.separator = Surface::hairline();
    look.titleColor = Ink::primary();
    look.detailColor = Ink::secondary();
    return look;
}

SettingsShellLook settingsShellLook()
{
    SettingsShellLook look;
    look.nameColor = Ink::primary();
    return look;
}

} // namespace tessary::ui
