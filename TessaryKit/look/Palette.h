#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tessary {

/// The window and text colours of one appearance, as plain 0xRRGGBB numbers with a separate opacity.
struct Palette {
    /// One colour: 0xRRGGBB and an opacity between 0 and 1.
    struct Tone {
        std::uint32_t hex = 0;
        double alpha = 1;
        friend bool operator==(const Tone&, const Tone&) = default;
    };

    /// The window background gradient; both ends are opaque.
    std::uint32_t windowTop = 0;
    std::uint32_t windowBottom = 0;
    Tone card;
    Tone cardStroke;
    Tone hairline;
    Tone primary;
    Tone secondary;
    Tone tertiary;
    /// Text and symbols drawn on the accent.
    Tone onAccent;
    Tone danger;
    /// "dark" or "light".
    std::string name;

    /// The text shown for the palette in test output: its name.
    const std::string& description() const { return name; }

    static const Palette& dark();
    static const Palette& light();

    friend bool operator==(const Palette&, const Palette&) = default;
};

std::ostream& operator<<(std::ostream& out, const Palette& palette);

} // namespace tessary
