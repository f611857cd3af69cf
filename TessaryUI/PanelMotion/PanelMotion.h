#pragma once

#include "TessaryKit/motion/MotionSpec.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/Shapes/Shape.h"

#include <memory>
#include <optional>
#include <string>

namespace tessary::ui {

/// An opacity animation of a panel's content.
struct PanelFade {
    double from = 0;
    double to = 1;
    motion::Timing timing;
    /// Whether the content keeps the end value after the fade, until the fade is removed.
    bool holds = false;
    friend bool operator==(const PanelFade&, const PanelFade&) = default;
};

/// A scale animation of a panel's content from `from` to full size about `anchor`, a point of the content
/// in points from its top left corner.
struct PanelGrow {
    double from = 1;
    Point anchor;
    motion::Spring spring;
    friend bool operator==(const PanelGrow&, const PanelGrow&) = default;
};

/// A panel window as the motion sees it: the window, ordered front or out, and its content, whose
/// opacity and scale run animations under keys. The live host drives a real window; tests use a fake.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    /// Whether the window has content that can be animated.
    virtual bool hasContent() const = 0;
    virtual bool isVisible() const = 0;
    virtual Size contentSize() const = 0;
    /// The content's own opacity, without the animations running on it.
    virtual double modelOpacity() const = 0;
    /// The opacity the content shows at this moment, animations included; nothing before it was first shown.
    virtual std::optional<double> presentedOpacity() const = 0;
    /// The whole window's opacity, beside the content's.
    virtual void setWindowOpacity(double opacity) = 0;
    /// `makeKey`: also give the window the keyboard focus.
    virtual void orderFront(bool makeKey) = 0;
    virtual void orderOut() = 0;
    /// Sets the content's opacity to 1 and its scale to full at once, without animation.
    virtual void settle() = 0;
    virtual bool hasAnimation(const std::string& key) const = 0;
    virtual void addFade(const std::string& key, const PanelFade& fade) = 0;
    virtual void addGrow(const std::string& key, const PanelGrow& grow) = 0;
    /// Nothing happens for a key that carries no animation.
    virtual void removeAnimation(const std::string& key) = 0;
};

/// A unit point of a rectangle: x from the left, y from the top, each 0 to 1.
struct UnitPoint {
    double x = 0.5;
    double y = 0;
    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

/// Fades a panel in with a slight grow when it opens, and out when it closes, after which the panel is
/// ordered out. Opening and closing may overlap: every call counts a generation, and a fade-out orders
/// the panel out only when no show or hide came after it. Main thread only.
class PanelMotion {
public:
    static inline const std::string fadeInKey = "tessary.panel.in";
    static inline const std::string growKey = "tessary.panel.grow";
    static inline const std::string fadeOutKey = "tessary.panel.out";
    /// How long after a fade-out ends the panel is ordered out.
    static constexpr double orderOutMargin = 0.02;

    explicit PanelMotion(std::shared_ptr<Scheduler> clock);
    ~PanelMotion();
    PanelMotion(const PanelMotion&) = delete;
    PanelMotion& operator=(const PanelMotion&) = delete;

    /// Orders the panel front (and makes it key when asked) and, unless it is shown already, fades it in
    /// from where it stands; without `reduced` it also grows from `scale` about `anchor`.
    void show(PanelHost& panel, bool makeKey, bool reduced, double scale, UnitPoint anchor);
    /// Fades the panel out and orders it out when the fade is over; at once when `immediately` is set or
    /// the panel is not on screen. The panel is held weakly while the fade runs.
    void hide(const std::shared_ptr<PanelHost>& panel, bool immediately);

    int generation() const { return generation_; }

    static motion::Timing fadeIn(bool reduced);
    static motion::Timing fadeOut() { return motion::easeIn020; }

private:
    std::shared_ptr<Scheduler> clock_;
    int generation_ = 0;
    /// Cleared when the motion goes, so that a timer that outlives it does nothing.
    std::shared_ptr<PanelMotion*> self_;
};

} // namespace tessary::ui
