/*
 * Drives a panel hung from a status item: showing computes its frame, pins the top edge and starts
 * the motion, and each way of closing ends in the same hide. The desktop watch runs only while the
 * panel is shown.
 */
#include "TessaryUI/MenuBarPanel/MenuBarPanel.h"

#include <algorithm>

namespace tessary::ui {

MenuBarPanel::MenuBarPanel(std::shared_ptr<StatusItem> item, std::shared_ptr<MenuPanelWindow> panel,
                           std::shared_ptr<DesktopSwitches> switches, std::shared_ptr<Scheduler> clock,
                           std::function<bool()> reduceMotion)
    : item_(std::move(item)),
      panel_(std::move(panel)),
      switches_(std::move(switches)),
      reduceMotion_(std::move(reduceMotion)),
      motion_(std::move(clock)),
      self_(std::make_shared<MenuBarPanel*>(this))
{
}

// The shared pointer is cleared before the watch stops, so a callback that still comes finds null
// and leaves the controller alone.
MenuBarPanel::~MenuBarPanel()
{
    *self_ = nullptr;
    if (watching_)
        switches_->stop();
}

tessary::Rect MenuBarPanel::placement(const tessary::Rect& button, const std::optional<tessary::Rect>& visible,
                                      tessary::Size size)
{
    // With y up, a button whose bottom is at 1000 puts the top at 994, and a panel 300 high gets
    // its origin at 694.
    const double top = button.minY() - gap;
    double x = button.minX() + button.width() / 2 - size.width / 2;
    if (visible) {
        // The right edge is applied last and so wins: in a frame from 0 to 1000, a panel 300 wide
        // starts at 692 at most.
        x = std::max(x, visible->minX() + margin);
        x = std::min(x, visible->maxX() - size.width - margin);
    }
    return tessary::Rect(x, top - size.height, size.width, size.height);
}

void MenuBarPanel::show()
{
    const auto button = item_->buttonFrame();
    if (!button)
        return;
    const tessary::Rect frame = placement(*button, item_->visibleFrame(), panel_->wantedSize());
    top_ = frame.maxY();
    panel_->setFrame(frame);
    shown_ = true;
    motion_.show(*panel_, true, reduceMotion_ && reduceMotion_(), growFrom, UnitPoint{0.5, 0});
    if (!watching_) {
        watching_ = true;
        std::weak_ptr<MenuBarPanel*> self = self_;
        switches_->watch([self] {
            if (const auto alive = self.lock(); alive && *alive)
                (*alive)->hide();
        });
    }
}

void MenuBarPanel::hide()
{
    if (!shown_)
        return;
    // Cleared before anything else runs, so a second hide from within the motion or `onClose`
    // returns at once.
    shown_ = false;
    if (watching_) {
        watching_ = false;
        switches_->stop();
    }
    motion_.hide(panel_, false);
    if (onClose)
        onClose();
}

void MenuBarPanel::lostFocus(const FocusLoss& loss)
{
    // Hiding here would let the button's own action find the panel closed and show it again.
    if (loss.mouseDown && loss.inStatusButton)
        return;
    hide();
}

void MenuBarPanel::contentResized()
{
    if (!shown_)
        return;
    const tessary::Rect frame = panel_->frame();
    const tessary::Size size = panel_->wantedSize();
    // Measured from the stored top, as the origin is the bottom left: growing by 20 lowers y by
    // 20.
    const tessary::Rect pinned(frame.minX(), top_ - size.height, size.width, size.height);
    if (pinned != frame)
        panel_->setFrame(pinned);
}

} // namespace tessary::ui
