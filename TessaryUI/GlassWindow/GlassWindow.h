#pragma once

#include "TessaryKit/geometry/Rect.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <optional>
#include <string>
#include <vector>

// The rules of the kit's extra windows: a small window that fits its content's height, closes on
// Escape and may ask before it closes; what hosted content may ask of a panel; the step dots of a flow
// shown in such a window; and the padding of its content. Frames are in the Mac's screen coordinates:
// origin at the bottom left of the main display, y up.
namespace tessary::ui::GlassWindow {

/// The frame a window takes to fit content `contentHeight` points high, or nothing when it stays as it
/// is: a resizable window keeps the size the user gave it, a height that is not a positive number is
/// ignored, and a window already within half a point of the content's rounded height keeps its frame.
/// The height is rounded up to a whole point and held to the height of the visible frame of the
/// window's screen (none: no screen, no limit); the top edge stays where it was, then the window is
/// moved up into the visible frame, then down so that its top lies within it.
std::optional<tessary::Rect> fittedFrame(bool resizable, const tessary::Rect& frame, double contentHeight,
                                         const std::optional<tessary::Rect>& visibleFrame);

/// The keys held with Escape that matter: Caps Lock is none of them.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool option = false;
    bool command = false;
    /// The key came from the numeric keypad.
    bool keypad = false;
    /// The Fn key on a Mac keyboard, Help on an old one.
    bool function = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

/// Whether a key press closes a window that `closesOnEscape`: Escape with none of the modifiers held.
/// Every other press goes on to the window as usual.
bool escapeCloses(bool closesOnEscape, bool isEscape, const Modifiers& held);

/// What the platform answered when the window asked it to carry a drag: a refusal, once heard, stands
/// for the rest of the window's life (a window manager does not learn to move windows).
struct PlatformAnswers {
    bool moveRefused = false;
    bool resizeRefused = false;
    friend bool operator==(const PlatformAnswers&, const PlatformAnswers&) = default;
};

/// How a glass window is framed. Its own title strip is transparent and shows no title: the content runs
/// under it, a drag on the background moves the window and a drag at an edge resizes it, both carried by
/// the platform, and the strip holds the kit's close and minimise controls. Where the platform refuses
/// to carry a drag the window keeps the system's frame, whose title bar moves it and holds those controls.
struct Framing {
    /// No frame or title bar of the window manager's.
    bool frameless = true;
    /// The kit's close and minimise controls at the strip's trailing end.
    bool ownControls = true;
    /// A drag at an edge or a corner resizes the window.
    bool resizesByEdges = false;
    friend bool operator==(const Framing&, const Framing&) = default;
};

/// The framing of a window that is `resizable` or not, after what the platform answered so far. A
/// refused move gives the system's frame; so does a refused resize of a resizable window, which could
/// not be resized at all without it.
Framing framing(bool resizable, const PlatformAnswers& answers);

/// The sides of a window that a drag pulls; none when the press lies inside, away from every edge.
struct Edges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
    friend bool operator==(const Edges&, const Edges&) = default;
};

/// The title strip's measures: the band along each edge that resizes, the reach of a corner along its
/// two edges, and where the controls sit from the top and trailing edges, side by side.
struct TitleStrip {
    static constexpr double edgeBand = 6;
    static constexpr double cornerReach = 16;
    static constexpr double controlInset = 8;
    static constexpr double controlSpacing = 6;
};

/// The edges a press at `point` pulls in a window of `size` that `resizesByEdges`, the point measured
/// from the window's top left, y down. Within `edgeBand` of an edge the press pulls that edge, and within
/// `cornerReach` of a corner along that edge it pulls the corner; a window too narrow or too low for two
/// bands gives the nearer edge. A point outside the window pulls nothing.
Edges resizeEdges(bool resizesByEdges, tessary::Size size, tessary::Point point);

/// The number by which a window manager of the X desktop is asked to carry a drag that pulls `edges`
/// (_NET_WM_MOVERESIZE): 0 for the top left corner, then clockwise, 1 top, 2 top right, 3 right, 4
/// bottom right, 5 bottom, 6 bottom left and 7 left; 8 moves the window, for a drag that pulls none.
int handedDirection(const Edges& edges);

} // namespace tessary::ui::GlassWindow

namespace tessary::ui::HostedPanel {

/// The least a hosted panel is.
inline constexpr tessary::Size minimumSize{100, 60};

/// The size a panel takes for content that wants `wanted`: rounded up to whole points, never below
/// `minimumSize`; a side that is not a number takes the minimum.
tessary::Size fittingSize(tessary::Size wanted);

} // namespace tessary::ui::HostedPanel

namespace tessary::ui {

/// One dot of a flow's step dots: a capsule 7 points high; the current step's is wide and filled with the
/// accent, those before it in the secondary ink, those after it in the strong control fill.
struct StepDot {
    enum class Place { before, current, after };
    Place place = Place::after;
    double width = 7;
    double height = 7;
    Gradient fill;
    friend bool operator==(const StepDot&, const StepDot&) = default;
};

/// A row of dots, one per step, 6 points apart.
struct StepDots {
    static constexpr double spacing = 6;

    /// The dots of `count` steps with `current` the step shown, counted from 0; none for no steps (a
    /// negative count included); no dot is current when `current` lies past the last step.
    static std::vector<StepDot> dots(int count, int current, const Accent& accent);
    /// How screen readers read the row: "Step 2 of 4".
    static std::string label(int count, int current);
};

/// The padding of a glass window's content: at least 18 points on every side but the top, which gets 18
/// only under a top rule, a hairline across the content's top edge.
struct WindowInsets {
    double horizontal = 18;
    double top = 0;
    double bottom = 18;
    bool rule = false;
    std::optional<Color> ruleColor;
    friend bool operator==(const WindowInsets&, const WindowInsets&) = default;

    static WindowInsets of(bool topRule, double inset);
};

} // namespace tessary::ui
