#pragma once

#include "TessaryKit/look/AccentPair.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <iosfwd>
#include <string>

namespace tessary::ui {

/// The application's accent: a top-to-bottom gradient and the colour of accent text, each following the
/// appearance. Accents are told apart by name alone, so replacing one by another of the same name is
/// not a change.
struct Accent {
    Color top;
    Color bottom;
    Color ink;
    std::string name;

    /// The accent of the kit's standard pair: what a view sees when no host set one.
    Accent();
    /// The same as `make(pair)`.
    explicit Accent(const AccentPair& pair);
    /// Opaque dark and light tones from the pair's stops, and the pair's name.
    static Accent make(const AccentPair& pair);

    /// `top` at the top edge to `bottom` at the bottom edge.
    Gradient gradient() const { return {top, bottom}; }

    friend bool operator==(const Accent& a, const Accent& b) { return a.name == b.name; }
};

std::ostream& operator<<(std::ostream& out, const Accent& accent);

} // namespace tessary::ui
