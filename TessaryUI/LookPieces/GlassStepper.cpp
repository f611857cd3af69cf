/*
 * Does a stepper's bounded arithmetic, translates keys into steps and picks the look. The counts
 * from stepperKeySteps are in the unit nudged takes, typed numbers go through committed, and both
 * routes end in clamped. The look asks the same range whether either button can still move the
 * value, so a button dims at its limit.
 */
#include "TessaryUI/LookPieces/GlassStepper.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tessary::ui {

namespace {

using Limits = std::numeric_limits<std::int64_t>;

std::int64_t saturatingProduct(std::int64_t a, std::int64_t b)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(a, b, &product))
        return product;
    // A product that overflows has no zero factor, so equal signs mean it was too large and
    // different signs too small.
    return (a < 0) == (b < 0) ? Limits::max() : Limits::min();
}

std::int64_t saturatingSum(std::int64_t a, std::int64_t b)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // A sum overflows only when both addends have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? Limits::max() : Limits::min();
}

} // namespace

// If lower exceeds upper the result is upper, a case in which std::clamp would be undefined.
std::int64_t GlassStepperRange::clamped(std::int64_t value) const { return std::min(std::max(value, lower), upper); }

std::int64_t GlassStepperRange::nudged(std::int64_t value, std::int64_t steps) const
{
    // In 0 to 100 with a step of 10, one step up from 95 sums to 105 and lands on 100.
    return clamped(saturatingSum(value, saturatingProduct(steps, step)));
}

std::optional<std::int64_t> GlassStepperRange::committed(std::optional<std::int64_t> typed) const
{
    if (!typed)
        return std::nullopt;
    return clamped(*typed);
}

double GlassStepperRange::fieldWidth() const
{
    // An upper of 100 gives 9 * 3 + 8 = 35, and 10000 gives 53.
    const auto characters = static_cast<double>(std::to_string(upper).size());
    return 9 * std::max(characters, 3.0) + 8;
}

std::optional<int> stepperKeySteps(StepperKey key, bool typed)
{
    switch (key) {
    case StepperKey::left:
        return typed ? std::nullopt : std::optional(-1);
    case StepperKey::right:
        return typed ? std::nullopt : std::optional(1);
    case StepperKey::down:
        return -1;
    case StepperKey::up:
        return 1;
    }
    return std::nullopt;
}

GlassStepperLook glassStepperLook(const GlassStepperRange& range, std::int64_t value, bool focused,
                                  const Accent& accent)
{
    GlassStepperLook look;
    look.fill = Surface::control();
    look.border = focused ? accent.top.opacity(0.7) : Surface::controlStroke();
    const bool minus = range.canDecrease(value);
    const bool plus = range.canIncrease(value);
    look.minusGlyph = minus ? Ink::primary() : Ink::tertiary();
    look.plusGlyph = plus ? Ink::primary() : Ink::tertiary();
    look.minusOpacity = minus ? 1.0 : 0.4;
    look.plusOpacity = plus ? 1.0 : 0.4;
    look.buttonFill = Surface::controlStrong();
    look.valueColor = Ink::primary();
    return look;
}

} // namespace tessary::ui
