#pragma once

#include "TessaryKit/geometry/Rect.h"
#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/Tokens/Color.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Dragging out an area anywhere on the screens: every screen is covered by a dimmed panel that draws its
// part of the selection with a size badge, and the caller gets the area in global screen coordinates,
// or nothing when the user cancels. Coordinates are the Mac's: origin at the bottom left of the main
// display, y up; a panel's view has its origin at the panel's bottom left.
namespace tessary::ui {

struct AreaLook {
    /// The selection's outer border.
    Color accent{0xFF2D55, 1};
    /// Shown in the middle of the screen under the pointer until the first press; empty: none.
    std::string hint;
    friend bool operator==(const AreaLook&, const AreaLook&) = default;
};

/// What one screen's panel shows.
struct SelectionPanel {
    /// The panel covers the screen: its frame in global coordinates.
    tessary::Rect frame;
    /// The selection in the panel's view; nothing before the first press.
    std::optional<tessary::Rect> selection;
    bool showsHint = false;
    friend bool operator==(const SelectionPanel&, const SelectionPanel&) = default;
};

/// The program whose window was in front, as the screens know it.
struct FrontProgram {
    /// What tells the program from others (on the Mac its bundle identifier); none when its window does
    /// not say.
    std::optional<std::string> identifier;
    /// The window in front, to activate again.
    std::uint64_t window = 0;
    friend bool operator==(const FrontProgram&, const FrontProgram&) = default;
};

/// Whether the end of a pick activates the program that was in front when it began: only another
/// program. A missing identifier on one side only counts as different; on both sides as equal.
bool activatesPrevious(const std::optional<std::string>& previous, const std::optional<std::string>& own);

/// The screens and the panels on them, as the selector drives them.
class SelectionScreens {
public:
    virtual ~SelectionScreens() = default;
    /// Every screen's frame, in the system's order.
    virtual std::vector<tessary::Rect> frames() const = 0;
    /// Where the pointer is.
    virtual tessary::Point pointer() const = 0;
    /// Shows one panel per screen, in front of everything, the one under the pointer (else the first)
    /// taking the keys; the crosshair cursor shows and Escape anywhere in the program cancels.
    virtual void open(const std::vector<SelectionPanel>& panels, const AreaLook& look) = 0;
    /// Panel `index` shows anew.
    virtual void update(std::size_t index, const SelectionPanel& panel) = 0;
    /// Takes every panel away, with the cursor and the watch of Escape.
    virtual void close() = 0;
    /// The program in front now; none when no window is, or when the desktop does not say.
    virtual std::optional<FrontProgram> frontmost() const = 0;
    /// This program's identifier, as `frontmost` gives it.
    virtual std::optional<std::string> ownIdentifier() const = 0;
    /// Brings the program's window to the front, with the keys.
    virtual void activate(const FrontProgram& program) = 0;
    /// Gives the keyboard focus back to the window of this program that had it before the pick.
    virtual void giveBackFocus() = 0;
};

class AreaSelector {
public:
    /// The area, or nothing.
    using Done = std::function<void(std::optional<tessary::Rect> area)>;
    /// How long a chosen area waits for the panels to leave the screen before it is handed over.
    static constexpr double settle = 0.09;

    AreaSelector(std::shared_ptr<SelectionScreens> screens, std::shared_ptr<Scheduler> clock);
    /// A pick still running ends with nothing, and one waiting to hand over its area hands it over:
    /// `done` is called once whatever happens.
    ~AreaSelector();
    AreaSelector(const AreaSelector&) = delete;
    AreaSelector& operator=(const AreaSelector&) = delete;

    /// Covers the screens and calls `done` once, later, with the area dragged out or nothing, once the
    /// program that was in front has the activation back. While a pick runs another gets nothing at
    /// once, and the first goes on; a finished pick no longer counts.
    void pick(const AreaLook& look, Done done);
    bool isPicking() const { return static_cast<bool>(done_); }

    /// A press at a global point: the drag starts, and the hint goes.
    void begin(tessary::Point point);
    /// The pointer moved with the button held.
    void update(tessary::Point point);
    /// The button was let go: the area, when it is at least 4 by 4 points and lies on a screen, clipped
    /// to the screens.
    void end(tessary::Point point);
    /// Escape or a right click: the pick ends with nothing, at once.
    void cancel();

    /// What each panel shows now, in the order of the screens.
    const std::vector<SelectionPanel>& panels() const { return panels_; }

private:
    void finish(std::optional<tessary::Rect> result);
    void handOver(Scheduler::Token token);

    std::shared_ptr<SelectionScreens> screens_;
    std::shared_ptr<Scheduler> clock_;
    std::vector<SelectionPanel> panels_;
    std::optional<tessary::Point> start_;
    /// The program in front when the last pick began; kept until the next pick.
    std::optional<FrontProgram> previous_;
    Done done_;
    /// Finished picks whose callers have not been told yet, by the timer that tells them.
    std::map<Scheduler::Token, std::pair<Done, std::optional<tessary::Rect>>> handing_;
};

/// A badge drawn on a selection panel: a capsule with one line of text.
struct SelectionBadge {
    tessary::Rect frame;
    std::string text;
    /// The text's bottom left corner.
    tessary::Point textOrigin;
    friend bool operator==(const SelectionBadge&, const SelectionBadge&) = default;
};

/// What a selection panel's view draws, in its coordinates (origin bottom left, y up), in this order.
struct SelectionDrawing {
    /// Black at 0.32 over the bounds, less the selection's part inside them when it has one.
    tessary::Rect bounds;
    std::optional<tessary::Rect> cutout;
    /// The selection grown by half a point, stroked 3 points wide in the accent at 0.55 and then 1 point
    /// in white.
    std::optional<tessary::Rect> border;
    std::optional<SelectionBadge> size;
    std::optional<SelectionBadge> hint;

    static constexpr double dimming = 0.32;
    static constexpr double accentAlpha = 0.55;
    static constexpr FontToken sizeFont{12, FontWeight::semibold, FontDesign::monospaced};
    static constexpr FontToken hintFont{14, FontWeight::semibold, FontDesign::standard};
    friend bool operator==(const SelectionDrawing&, const SelectionDrawing&) = default;
};

/// The size of a line of text in a font, in points.
using TextSize = std::function<tessary::Size(const std::string& text, const FontToken& font)>;

/// The drawing of a view `bounds` big with `panel`'s selection and hint. Each view draws the size badge
/// inside its own edges, even when the selection lies on another screen.
SelectionDrawing selectionDrawing(tessary::Size bounds, const SelectionPanel& panel, const AreaLook& look,
                                  const TextSize& measure);

} // namespace tessary::ui
