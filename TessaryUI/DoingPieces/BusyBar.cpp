/*
 * Tells from the optional value and stop action what a busy bar offers, and colours its layout.
 */
#include "TessaryUI/DoingPieces/BusyBar.h"

#include "TessaryKit/text/Copy.h"

#include <cmath>

namespace tessary::ui {

// Only presence and NaN are tested, so 0 counts as progress.
bool BusyBar::showsProgress() const { return value && !std::isnan(*value); }

std::string BusyBar::stopTitle() { return Copy::Doing::stop(); }

void BusyBar::pressStop() const
{
    if (stop)
        stop();
}

BusyBarSpec BusyBar::spec(const Accent& accent)
{
    BusyBarSpec bar;
    bar.sentenceColor = Ink::primary();
    bar.track = Surface::control();
    bar.dashColor = accent.top;
    return bar;
}

} // namespace tessary::ui
