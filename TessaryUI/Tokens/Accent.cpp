/*
 * Builds an accent whose constructors all end in the one taking a pair, so each colour gets its
 * tones the same way.
 */
#include "TessaryUI/Tokens/Accent.h"

#include <ostream>

namespace tessary::ui {

namespace {

// The stops are bare colour values, so full opacity is supplied here for both tones.
Color opaque(std::uint32_t dark, std::uint32_t light) { return Color::adaptive({dark, 1.0}, {light, 1.0}); }

} // namespace

Accent::Accent() : Accent(AccentPair::standard()) {}

Accent::Accent(const AccentPair& pair)
    : top(opaque(pair.dark.top, pair.light.top)),
      bottom(opaque(pair.dark.bottom, pair.light.bottom)),
      ink(opaque(pair.dark.ink, pair.light.ink)),
      name(pair.name)
{
}

Accent Accent::make(const AccentPair& pair) { return Accent(pair); }

std::ostream& operator<<(std::ostream& out, const Accent& accent) { return out << "accent " << accent.name; }

} // namespace tessary::ui
