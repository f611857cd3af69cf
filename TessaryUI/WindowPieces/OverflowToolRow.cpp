/*
 * Estimates which tool buttons fit a row and supplies the texts of the menu that takes the rest,
 * plus the look of a row's icon button. No state is kept between calls.
 */
#include "TessaryUI/WindowPieces/OverflowToolRow.h"

#include "TessaryKit/text/Copy.h"

#include <cmath>
#include <vector>

namespace tessary::ui {

namespace OverflowToolRow {

double buttonWidth(double titleWidth) { return std::ceil(titleWidth) + 16 + 6 + 28; }

std::size_t fitCount(std::span<const std::string> tools, std::span<const std::string> pinned, double width,
                     const Measure& measure)
{
    const auto room = [&](const std::string& title) { return buttonWidth(measure(title)) + spacing; };
    double pinnedTotal = 0;
    for (const auto& title : pinned)
        pinnedTotal += room(title);
    double available = width - pinnedTotal - minimumSpacer;
    double toolsTotal = 0;
    for (const auto& title : tools)
        toolsTotal += room(title);
    // All fit without the menu, whose room is then not kept.
    if (toolsTotal <= available)
        return tools.size();
    if (tools.empty())
        return 0;
    // With nothing pinned, a width of 200 and every title, the menu's too, measuring 40, a button
    // needs 90 + 4 and 192 is available. Two tools (188) fit outright; with three, the menu leaves
    // 98, so one is shown.
    available -= buttonWidth(measure(moreTitle())) + spacing;
    std::size_t count = 0;
    for (const auto& title : tools) {
        const double needed = room(title);
        // Negated because a NaN width makes every comparison false: the loop then stops at once
        // instead of counting all the tools.
        if (!(needed <= available))
            break;
        available -= needed;
        ++count;
    }
    return count;
}

std::string moreTitle() { return Copy::Tools::more(); }

std::string menuValue(std::span<const std::string> titles) { return Copy::list(titles); }

} // namespace OverflowToolRow

RowIconButtonLook rowIconButtonLook(bool enabled)
{
    RowIconButtonLook look;
    look.symbolColor = Ink::secondary();
    look.fill = Surface::control();
    // As dim as a disabled pill button.
    look.opacity = enabled ? 1.0 : 0.4;
    return look;
}

} // namespace tessary::ui
