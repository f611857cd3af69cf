/*
 * Supplies the shared colour tokens, some read from the dark and light palettes and some fixed
 * here, along with the tinted shadows and the text forms of the tokens. Each colour is a
 * function-local static handed out by reference, so callers share one object and no token depends
 * on the initialisation order of another source file.
 */
#include "TessaryUI/Tokens/DesignTokens.h"

#include <ostream>

namespace tessary::ui {

namespace {

using Tone = Color::Tone;

/// A token whose tones are one field of the dark and of the light palette.
template <Tone Palette::*field>
const Color& paletteToken()
{
    // Each field instantiates its own function and so its own static. The palettes are read on the
    // first call only, and that initialisation is thread-safe.
    static const Color color = Color::adaptive(Palette::dark().*field, Palette::light().*field);
    return color;
}

/// The window ends are bare 0xRRGGBB values in the palettes; their tokens are opaque.
template <std::uint32_t Palette::*field>
const Color& opaquePaletteToken()
{
    static const Color color = Color::adaptive({Palette::dark().*field, 1.0}, {Palette::light().*field, 1.0});
    return color;
}

} // namespace

namespace Ink {
const Color& primary() { return paletteToken<&Palette::primary>(); }
const Color& secondary() { return paletteToken<&Palette::secondary>(); }
const Color& tertiary() { return paletteToken<&Palette::tertiary>(); }
const Color& onAccent() { return paletteToken<&Palette::onAccent>(); }
const Color& danger() { return paletteToken<&Palette::danger>(); }
} // namespace Ink

namespace Surface {
const Color& card() { return paletteToken<&Palette::card>(); }
const Color& cardStroke() { return paletteToken<&Palette::cardStroke>(); }
const Color& hairline() { return paletteToken<&Palette::hairline>(); }

const Color& sheen()
{
    // Static because a reference to it is returned; constexpr lets it be built without any work at
    // run time.
    static constexpr Color color = Color::adaptive({0xFFFFFF, 0.12}, {0xFFFFFF, 0.95});
    return color;
}

const Color& control()
{
    // White over dark and black over light, so the fill stands out from the background in both
    // appearances.
    static constexpr Color color = Color::adaptive({0xFFFFFF, 0.09}, {0x000000, 0.05});
    return color;
}

const Color& controlStrong()
{
    static constexpr Color color = Color::adaptive({0xFFFFFF, 0.16}, {0x000000, 0.10});
    return color;
}

const Color& controlStroke()
{
    static constexpr Color color = Color::adaptive({0xFFFFFF, 0.12}, {0x000000, 0.10});
    return color;
}

const Color& windowTop() { return opaquePaletteToken<&Palette::windowTop>(); }
const Color& windowBottom() { return opaquePaletteToken<&Palette::windowBottom>(); }

const Color& shadow()
{
    // The dark alpha of zero stays zero under any opacity factor, so tinting this colour leaves it
    // clear there.
    static constexpr Color color = Color::adaptive({0x000000, 0.0}, {0x2A2160, 0.13});
    return color;
}
} // namespace Surface

Shadow tintedShadow(const Color& color, double opacity, double radius, double y)
{
    // The opacity scales the colour's own alpha instead of replacing it: lift on a tone of alpha
    // 0.5 gives 0.5 * 0.35 = 0.175. The horizontal offset is always zero.
    return {color.opacity(opacity), radius, 0, y};
}

Shadow glow(const Color& color) { return tintedShadow(color, 0.75, 16, 0); }

Shadow lift(const Color& color) { return tintedShadow(color, 0.35, 8, 2); }

std::ostream& operator<<(std::ostream& out, const FontToken& font)
{
    // Weight and design print as their enumerator positions, so reordering either enum changes
    // this text. A 13 point semibold standard font prints "13pt weight 5 design 0".
    return out << font.size << "pt weight " << static_cast<int>(font.weight) << " design "
               << static_cast<int>(font.design);
}

std::ostream& operator<<(std::ostream& out, const Gradient& gradient)
{
    return out << "gradient(" << gradient.top << " → " << gradient.bottom << ")";
}

std::ostream& operator<<(std::ostream& out, const Shadow& shadow)
{
    return out << "shadow(" << shadow.color << ", radius " << shadow.radius << ", x " << shadow.x << ", y " << shadow.y
               << ")";
}

} // namespace tessary::ui
