#pragma once

#include "TessaryKit/geometry/Rect.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/PanelMotion/PanelMotion.h"

#include <functional>
#include <memory>
#include <optional>

// A panel that drops down from a status item in the menu bar, as a menu does: placed under the item's
// button inside the visible frame of its screen, its top edge pinned while its content grows or
// shrinks, hidden when the user presses Escape, clicks elsewhere or switches desktops. Frames are in the
// Mac's screen coordinates: origin at the bottom left of the main display, y up.
namespace tessary::ui {

/// The status item the panel hangs from.
class StatusItem {
public:
    virtual ~StatusItem() = default;
    /// The button's frame on screen; nothing without a button, or without a window for it.
    virtual std::optional<tessary::Rect> buttonFrame() const = 0;
    /// The visible frame of the button's screen, else of the main screen, else of the first; nothing
    /// without a screen.
    virtual std::optional<tessary::Rect> visibleFrame() const = 0;
};

/// The panel's window: a panel for the motion, with a frame the controller places.
class MenuPanelWindow : public PanelHost {
public:
    /// The size its content wants, never below the least a hosted panel is.
    virtual tessary::Size wantedSize() const = 0;
    virtual tessary::Rect frame() const = 0;
    virtual void setFrame(const tessary::Rect& frame) = 0;
};

/// Word of a switch to another desktop (a Space on the Mac).
class DesktopSwitches {
public:
    virtual ~DesktopSwitches() = default;
    /// Calls `switched` after each switch until `stop`; replaces the one given before.
    virtual void watch(std::function<void()> switched) = 0;
    virtual void stop() = 0;
};

/// What the panel knows of the event during which it lost the keyboard focus.
struct FocusLoss {
    /// A left or right mouse press...
    bool mouseDown = false;
    /// ...in the status button's window.
    bool inStatusButton = false;
};

class MenuBarPanel {
public:
    /// Between the status button's bottom edge and the panel's top edge.
    static constexpr double gap = 6;
    /// The least room between the panel and the visible frame's left and right edges.
    static constexpr double margin = 8;
    /// The panel grows from this scale about its top centre as it shows.
    static constexpr double growFrom = 0.96;

    /// `reduceMotion` is asked at every show and hide.
    MenuBarPanel(std::shared_ptr<StatusItem> item, std::shared_ptr<MenuPanelWindow> panel,
                 std::shared_ptr<DesktopSwitches> switches, std::shared_ptr<Scheduler> clock,
                 std::function<bool()> reduceMotion);
    ~MenuBarPanel();
    MenuBarPanel(const MenuBarPanel&) = delete;
    MenuBarPanel& operator=(const MenuBarPanel&) = delete;

    /// Places the panel under the status button and shows it, with the keyboard focus; again when shown.
    /// Nothing happens without a status button.
    void show();
    /// Hides the panel and then calls `onClose`; nothing happens when it is hidden.
    void hide();
    /// Escape: hides the panel the same way.
    void dismiss() { hide(); }
    bool isShown() const { return shown_; }
    /// The screen y the panel's top edge is pinned to while shown.
    double top() const { return top_; }

    /// Called after each hiding; it stays set.
    std::function<void()> onClose;

    /// The panel lost the keyboard focus: it hides, unless a mouse press on the status button took it,
    /// whose own action then decides.
    void lostFocus(const FocusLoss& loss);
    /// The panel's content changed its size: the panel takes the new size below its pinned top.
    void contentResized();

    /// The panel's frame for a button at `button` and content of `size`: the top `gap` below the button,
    /// centred under it, then kept `margin` inside the visible frame's left and right edges, the right
    /// one winning when both cannot hold.
    static tessary::Rect placement(const tessary::Rect& button, const std::optional<tessary::Rect>& visible,
                                   tessary::Size size);

private:
    std::shared_ptr<StatusItem> item_;
    std::shared_ptr<MenuPanelWindow> panel_;
    std::shared_ptr<DesktopSwitches> switches_;
    std::function<bool()> reduceMotion_;
    PanelMotion motion_;
    bool shown_ = false;
    bool watching_ = false;
    double top_ = 0;
    /// Cleared when the controller goes, so that a late desktop switch does nothing.
    std::shared_ptr<MenuBarPanel*> self_;
};

} // namespace tessary::ui
