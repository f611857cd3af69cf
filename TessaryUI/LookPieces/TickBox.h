#pragma once

#include "TessaryKit/selection/TickState.h"
#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"

#include <functional>
#include <optional>
#include <string>

namespace tessary::ui {

/// The drawn mark of a tick box, from the bottom up: a rounded square filled and bordered inside its
/// edge, and a centred glyph. The whole 17 × 17 square takes clicks, its clear corners too.
struct TickBoxMarkSpec {
    enum class Glyph { none, checkmark, dash };

    Size size{17, 17};
    Shape shape = Shape::roundedRectangle(5);
    Gradient fill;
    Color border;
    double borderWidth = 1;
    Glyph glyph = Glyph::none;
    Color glyphColor;
    /// The checkmark symbol's font.
    FontToken checkmarkFont{10, FontWeight::heavy, FontDesign::standard};
    /// The dash of a partly ticked box, a capsule.
    Size dash{8, 2};

    friend bool operator==(const TickBoxMarkSpec&, const TickBoxMarkSpec&) = default;
};

/// `enabled` changes only the border of an unticked box.
TickBoxMarkSpec tickBoxMark(TickState state, bool enabled, const Accent& accent);

/// The small square control that marks a row for an action. It keeps no state: every click goes to the
/// owner, who changes the state and hands it back.
struct TickBox {
    /// Read by screen readers, never drawn; without one the owning row names the box.
    std::optional<std::string> label;
    TickState state = TickState::off;
    bool enabled = true;
    std::function<void()> toggle;

    /// A box for a plain on or off, which never shows partly ticked.
    static TickBox forBool(bool isOn, bool enabled, std::function<void()> toggle);

    /// A click: hands it to the owner unless the box is disabled.
    void click() const;
    /// Selected for screen readers only when ticked, not when partly ticked.
    bool isSelected() const { return state == TickState::on; }
    /// "Ticked", "Not ticked" or "Some ticked".
    std::string accessibilityValue() const;
    /// A disabled box is dimmed whole, as every disabled control is, so it reads fainter than the boxes
    /// that take clicks though its unticked border is the stronger ink.
    double opacity() const { return enabled ? 1.0 : 0.4; }
    /// How a change of state moves.
    static Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }
};

/// A toggle drawn as a tick box beside its label. The mark, the label and the space between them are one
/// click target that flips the toggle; it never shows partly ticked, and its mark keeps the enabled
/// border even when the toggle is disabled (which only stops its clicks).
struct TickBoxStyle {
    static constexpr double spacing = 8;
    static constexpr FontToken labelFont = Font::bodyText;

    /// The mark for the toggle's value.
    static TickBoxMarkSpec mark(bool isOn, const Accent& accent)
    {
        return tickBoxMark(isOn ? TickState::on : TickState::off, true, accent);
    }
    static const Color& labelColor() { return Ink::primary(); }
    /// "On" or "Off", with the toggle's trait; the label is the element's name, drawn or not.
    static std::string accessibilityValue(bool isOn);
    /// How a change of the value moves.
    static Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }
};

} // namespace tessary::ui
