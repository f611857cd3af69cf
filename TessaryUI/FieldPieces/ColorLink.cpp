/*
 * Lets many links share one panel by keeping a single static weak pointer to the link opened last.
 * Each link registers its own observer, so a panel change reaches every registered link and
 * panelChanged drops it in all but the current one.
 */
#include "TessaryUI/FieldPieces/ColorLink.h"

namespace tessary::ui {

std::weak_ptr<ColorLink>& ColorLink::current()
{
    static std::weak_ptr<ColorLink> link;
    return link;
}

void ColorLink::open(const RGBA& color, bool opacity, Receiver picked)
{
    // Empty unless a shared_ptr owns this link, and then no change would get through.
    current() = weak_from_this();
    picked_ = std::move(picked);
    panel_.setShowsAlpha(opacity);
    panel_.setColor(color);
    if (!token_) {
        // Held weakly: a released link leaves a registration that finds nobody.
        token_ = panel_.observe([link = weak_from_this()] {
            if (const auto alive = link.lock())
                alive->panelChanged();
        });
    }
    panel_.orderFront();
}

void ColorLink::detach()
{
    if (token_) {
        panel_.removeObserver(*token_);
        token_.reset();
    }
    // Another link may have opened since; its claim must survive.
    if (current().lock().get() == this)
        current().reset();
}

void ColorLink::panelChanged() const
{
    if (current().lock().get() != this)
        return;
    if (picked_)
        picked_(panel_.color());
}

GlassColorWellLook glassColorWellLook()
{
    GlassColorWellLook look;
    look.swatchStroke = Color(0xFFFFFF, 0.35);
    look.fill = Surface::control();
    look.stroke = Surface::controlStroke();
    return look;
}

} // namespace tessary::ui
