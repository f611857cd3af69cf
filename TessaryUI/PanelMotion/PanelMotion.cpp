/*
 * Opens and closes a panel with keyed animations on its content, keeping the window on screen
 * until a fade-out is over. Each `show` or `hide` raises one shared counter, and a delayed
 * order-out goes ahead only if the counter still has the value it took, so the latest call wins.
 */
#include "TessaryUI/PanelMotion/PanelMotion.h"

namespace tessary::ui {

PanelMotion::PanelMotion(std::shared_ptr<Scheduler> clock)
    : clock_(std::move(clock)), self_(std::make_shared<PanelMotion*>(this))
{
}

PanelMotion::~PanelMotion() { *self_ = nullptr; }

motion::Timing PanelMotion::fadeIn(bool reduced)
{
    return reduced ? motion::Timing{0.1, motion::Curve::easeOut()} : motion::easeOut018;
}

void PanelMotion::show(PanelHost& panel, bool makeKey, bool reduced, double scale, UnitPoint anchor)
{
    // Counted before the content check, so that even a panel without content voids the order-out
    // still pending from an earlier `hide`.
    ++generation_;
    if (!panel.hasContent())
        return;
    const bool visible = panel.isVisible();
    // A second `show` during the fade-in finds no fade-out and a settled opacity of 1, so it only
    // orders the panel front and lets the running fade finish.
    const bool fadeNeeded = !visible || panel.hasAnimation(fadeOutKey) || panel.modelOpacity() < 1;
    // Read before the fade-out goes, so that a panel shown again mid-fade carries on from where it stands.
    const double presented = panel.presentedOpacity().value_or(0);
    panel.removeAnimation(fadeOutKey);
    panel.setWindowOpacity(1);
    panel.orderFront(makeKey);
    if (!fadeNeeded)
        return;
    panel.settle();
    // A panel caught at 0.4 on its way out fades from 0.4 to 1; a hidden one starts from 0,
    // whatever it last presented.
    const double from = visible && presented < 1 ? presented : 0;
    panel.addFade(fadeInKey, PanelFade{from, 1, fadeIn(reduced), false});
    if (reduced)
        return;
    const Size size = panel.contentSize();
    // The unit anchor becomes points here: (0.5, 0) on content of 300 by 200 gives (150, 0), the
    // middle of the top edge.
    panel.addGrow(growKey, PanelGrow{scale, {anchor.x * size.width, anchor.y * size.height}, motion::spring030});
}

void PanelMotion::hide(const std::shared_ptr<PanelHost>& panel, bool immediately)
{
    const int token = ++generation_;
    const bool content = panel->hasContent();
    if (content)
        panel->removeAnimation(growKey);
    if (immediately || !panel->isVisible() || !content) {
        panel->orderOut();
        return;
    }
    const motion::Timing out = fadeOut();
    // Read before the fade-in goes: without it the content would show its own opacity again.
    const PanelFade fade{panel->presentedOpacity().value_or(1), 0, out, true};
    panel->removeAnimation(fadeInKey);
    // The fade holds 0 because the content's own opacity is left as it was and would show again
    // during `orderOutMargin`.
    panel->addFade(fadeOutKey, fade);
    std::weak_ptr<PanelMotion*> self = self_;
    std::weak_ptr<PanelHost> weakPanel = panel;
    clock_->after(out.duration + orderOutMargin, [self, weakPanel, token] {
        const auto motion = self.lock();
        const auto host = weakPanel.lock();
        if (!motion || !*motion || !host || (*motion)->generation_ != token)
            return;
        // The window goes first; removing the held fade before that would let the content flash up
        // at its own opacity.
        host->orderOut();
        if (host->hasContent())
            host->removeAnimation(fadeOutKey);
    });
}

} // namespace tessary::ui
