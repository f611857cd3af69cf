/*
 * Provides the dark and the light palette as two shared constants, each built on its first call
 * and returned by reference, so callers may keep the reference for the program's run.
 */
#include "TessaryKit/look/Palette.h"

#include <ostream>

namespace tessary {

const Palette& Palette::dark()
{
    // The initialisers must follow the order in which Palette declares its fields; a tone left out
    // would take its default, opaque black.
    static const Palette palette{
        .windowTop = 0x15132A,
        .windowBottom = 0x09080F,
        .card = {0xFFFFFF, 0.06},
        .cardStroke = {0xFFFFFF, 0.07},
        .hairline = {0xFFFFFF, 0.07},
        .primary = {0xFFFFFF, 0.92},
        .secondary = {0xFFFFFF, 0.62},
        .tertiary = {0xFFFFFF, 0.55},
        .onAccent = {0x000000, 0.8},
        .danger = {0xFF6B6B, 1.0},
        .name = "dark",
    };
    return palette;
}

const Palette& Palette::light()
{
    static const Palette palette{
        .windowTop = 0xF6F5FB,
        .windowBottom = 0xE8E6F0,
        .card = {0xFFFFFF, 0.72},
        .cardStroke = {0x000000, 0.13},
        .hairline = {0x000000, 0.08},
        .primary = {0x17161F, 1.0},
        .secondary = {0x000000, 0.62},
        .tertiary = {0x000000, 0.56},
        .onAccent = {0xFFFFFF, 1.0},
        .danger = {0xBE2E28, 1.0},
        .name = "light",
    };
    return palette;
}

std::ostream& operator<<(std::ostream& out, const Palette& palette) { return out << palette.description(); }

} // namespace tessary
