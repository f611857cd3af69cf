#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <string>

namespace tessary::ui {

/// What a glow switch's track is drawn with: a capsule lit in the accent gradient and glowing when on,
/// plain when off, with a white knob resting 2.5 pt inside the end the value points to. A disabled switch
/// is the same shapes dimmed, label and all, without the glow.
struct GlowSwitchLook {
    Size track{38, 22};
    Gradient fill;
    Color edge;
    double edgeWidth = 1;
    /// The glow when on; clear, with the same blur and offset, when off.
    Shadow glow;
    Color knob;
    Shadow knobShadow;
    double knobInset = 2.5;
    /// The knob's leading offset inside the track.
    double knobX = 0;
    /// Of the whole switch, its label included.
    double opacity = 1;

    double knobDiameter() const { return track.height - 2 * knobInset; }

    friend bool operator==(const GlowSwitchLook&, const GlowSwitchLook&) = default;
};

GlowSwitchLook glowSwitchLook(bool isOn, bool enabled, const Accent& accent);

/// The kit's on/off switch: its label, a flexible gap and the track at the trailing edge, or the track
/// alone where the container hides its controls' labels. A click anywhere on the row flips the value;
/// the value lives with the owner.
struct GlowSwitch {
    /// Between the label, the gap and the track.
    static constexpr double spacing = 12;
    /// The shortest the flexible gap gets.
    static constexpr double minimumGap = 8;

    /// "On" or "Off", read after the label.
    static std::string accessibilityValue(bool isOn);
    /// How the knob, the fill and the glow follow a change of value; never none.
    static Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }
    /// The row's smallest width for a label `labelWidth` wide, or the track's width with labels hidden.
    static double minimumWidth(double labelWidth, bool labelsHidden);
};

} // namespace tessary::ui
