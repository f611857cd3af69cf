#pragma once

#include "TessaryKit/geometry/Rect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A menu-bar glyph with a badge cut into its lower right corner: a pause sign while the application is
/// paused, a dot while it needs attention. The glyph is drawn as a template, in black on clear, so that
/// the menu bar tints it.
namespace tessary::ui::StatusGlyph {

enum class Mark { paused, attention };

/// A filled rounded rectangle of the badge; an oval when the radius is half its height and width.
struct BadgeShape {
    tessary::Rect frame;
    double radius = 0;
    bool oval = false;
    friend bool operator==(const BadgeShape&, const BadgeShape&) = default;
};

/// What the badge does to a glyph: the oval cleared out of the glyph, then the shapes filled in black.
/// Rectangles are in points of the image, origin at its bottom left, y up.
struct Badge {
    tessary::Rect cut;
    std::vector<BadgeShape> marks;
    friend bool operator==(const Badge&, const Badge&) = default;
};

/// The glyph is designed on an 18-point grid and scaled to an image `height` points high.
Badge badge(Mark mark, double height);

/// How screen readers read the glyph with its mark: "Uninstall, paused".
std::string description(std::string_view base, Mark mark);

} // namespace tessary::ui::StatusGlyph
