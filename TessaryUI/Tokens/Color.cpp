/*
 * Splits packed colour values into channels, picks and fades the tones of a colour, and prints
 * both forms.
 */
#include "TessaryUI/Tokens/Color.h"

#include <cstdio>
#include <ostream>

namespace tessary::ui {

RGBA rgba(std::uint32_t hex, double alpha)
{
    // Bits above the low 24 are dropped. 0x2A2160 gives 42, 33 and 96, each over 255.
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

RGBA Color::resolved(ColorScheme scheme) const
{
    const Tone& chosen = tone(scheme);
    return rgba(chosen.hex, chosen.alpha);
}

Color Color::opacity(double factor) const
{
    // The factor multiplies the present alpha and is not clamped, so 0.5 faded by 0.5 becomes
    // 0.25.
    return Color({dark_.hex, dark_.alpha * factor}, {light_.hex, light_.alpha * factor});
}

namespace {

void writeTone(std::ostream& out, const Color::Tone& tone)
{
    // Six digits and the terminator need seven bytes; the mask below keeps it to six digits.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(tone.hex & 0xFFFFFF));
    out << hex << "@" << tone.alpha;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const Color& color)
{
    out << "dark ";
    writeTone(out, color.dark());
    out << " light ";
    writeTone(out, color.light());
    return out;
}

std::ostream& operator<<(std::ostream& out, const RGBA& color)
{
    return out << "rgba(" << color.red << ", " << color.green << ", " << color.blue << ", " << color.alpha << ")";
}

} // namespace tessary::ui
