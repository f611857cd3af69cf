#pragma once

#include "TessaryUI/Motion/Motion.h"
#include "TessaryUI/Tokens/Accent.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <cstdint>
#include <optional>

namespace tessary::ui {

/// The arithmetic of the glass stepper: a whole number kept inside a closed range, moved by a fixed
/// step. Every value it writes lies in the range; the sums saturate at the limits of 64 bits before
/// they are clamped, so a range that reaches those limits neither wraps nor overflows.
struct GlassStepperRange {
    std::int64_t lower = 0;
    std::int64_t upper = 100;
    std::int64_t step = 1;

    std::int64_t clamped(std::int64_t value) const;
    /// `value` + `steps` × `step`, clamped.
    std::int64_t nudged(std::int64_t value, std::int64_t steps) const;
    /// Whether the minus or the plus button is enabled (and drawn so) for `value`.
    bool canDecrease(std::int64_t value) const { return value > lower; }
    bool canIncrease(std::int64_t value) const { return value < upper; }
    /// What a typed number commits: the number clamped, or none for text that was no number or did not
    /// fit 64 bits.
    std::optional<std::int64_t> committed(std::optional<std::int64_t> typed) const;
    /// The typed field's width: 9 pt per character of `upper` in decimal, at least 3, plus 8.
    double fieldWidth() const;
};

/// The keys a stepper answers while it has focus.
enum class StepperKey { left, down, right, up };

/// The steps a key nudges by, or none when the key is ignored and passes on: with `typed`, Left and
/// Right belong to the field's caret.
std::optional<int> stepperKeySteps(StepperKey key, bool typed);

/// What the stepper is drawn with.
struct GlassStepperLook {
    double spacing = 2;
    double padding = 2;
    Color fill;
    Color border;
    double borderWidth = 1;
    double button = 22;
    double glyphSize = 10;
    FontWeight glyphWeight = FontWeight::bold;
    Color minusGlyph;
    Color plusGlyph;
    Color buttonFill;
    double minusOpacity = 1;
    double plusOpacity = 1;
    FontToken valueFont = Font::roundedSmall;
    Color valueColor;
    double valueMinWidth = 34;

    friend bool operator==(const GlassStepperLook&, const GlassStepperLook&) = default;
};

/// `focused` is true while the stepper or its typed field has the keyboard focus: the border lights.
GlassStepperLook glassStepperLook(const GlassStepperRange& range, std::int64_t value, bool focused,
                                  const Accent& accent);

struct GlassStepper {
    /// How a change of the value text moves.
    static Animation animation(bool reduceMotion) { return Motion::standard(reduceMotion); }
};

} // namespace tessary::ui
