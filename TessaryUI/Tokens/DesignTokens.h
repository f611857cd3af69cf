#pragma once

#include "TessaryUI/Tokens/Color.h"

#include <iosfwd>

namespace tessary::ui {

/// Foreground colours. Each is made once, on first use, and follows the appearance by itself.
namespace Ink {
const Color& primary();
const Color& secondary();
const Color& tertiary();
/// Labels and marks drawn on accent fills.
const Color& onAccent();
const Color& danger();
} // namespace Ink

/// Backgrounds, strokes, control fills and the shadow. Each is made once, on first use.
namespace Surface {
const Color& card();
const Color& cardStroke();
const Color& hairline();
/// The upper, lighter end of a glass edge.
const Color& sheen();
const Color& control();
/// A plain control while it is pressed.
const Color& controlStrong();
const Color& controlStroke();
const Color& windowTop();
const Color& windowBottom();
/// Clear in the dark appearance, so shadows drawn with it disappear there.
const Color& shadow();
} // namespace Surface

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, rounded, serif, monospaced };

/// The system font at a size in points, a weight and a design.
struct FontToken {
    double size = 13;
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::standard;

    /// The same size and design at another weight.
    constexpr FontToken weighted(FontWeight other) const { return {size, other, design}; }

    friend constexpr bool operator==(const FontToken&, const FontToken&) = default;
};

namespace Font {
inline constexpr FontToken bigNumber{42, FontWeight::bold, FontDesign::rounded};
inline constexpr FontToken pageTitle{26, FontWeight::bold, FontDesign::rounded};
inline constexpr FontToken figure{24, FontWeight::bold, FontDesign::rounded};
inline constexpr FontToken roundedHeadline{15, FontWeight::semibold, FontDesign::rounded};
inline constexpr FontToken roundedSmall{12, FontWeight::semibold, FontDesign::rounded};
inline constexpr FontToken cardTitle{15, FontWeight::semibold, FontDesign::standard};
inline constexpr FontToken buttonLabel{13, FontWeight::semibold, FontDesign::standard};
inline constexpr FontToken controlLabel{12, FontWeight::medium, FontDesign::standard};
inline constexpr FontToken bodyText{13, FontWeight::regular, FontDesign::standard};
inline constexpr FontToken captionText{11.5, FontWeight::regular, FontDesign::standard};
inline constexpr FontToken labelSmall{11, FontWeight::semibold, FontDesign::standard};
} // namespace Font

/// Corner radii in points.
namespace Radius {
/// Glass panels.
inline constexpr double panel = 24;
/// Raised cards.
inline constexpr double card = 14;
inline constexpr double sheet = 18;
inline constexpr double control = 8;
} // namespace Radius

/// Spacings in points.
namespace Space {
inline constexpr double xs = 4;
inline constexpr double s = 8;
inline constexpr double m = 12;
inline constexpr double l = 16;
inline constexpr double xl = 18;
inline constexpr double xxl = 24;
} // namespace Space

/// A linear gradient from the middle of the top edge to the middle of the bottom edge.
struct Gradient {
    Color top;
    Color bottom;

    static Gradient solid(const Color& color) { return {color, color}; }
    bool isSolid() const { return top == bottom; }

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

/// A drop shadow: its colour, blur radius and offset in points.
struct Shadow {
    Color color;
    double radius = 0;
    double x = 0;
    double y = 0;

    /// True when the shadow cannot be seen in either appearance.
    bool isClear() const { return color.dark().alpha == 0 && color.light().alpha == 0; }

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

/// A shadow of the colour made `opacity` times as opaque, blurred by `radius`, offset `y` points down.
Shadow tintedShadow(const Color& color, double opacity, double radius, double y);
/// A soft halo around a piece: opacity 0.75, radius 16, no offset.
Shadow glow(const Color& color);
/// A small lift off the surface: opacity 0.35, radius 8, 2 points down.
Shadow lift(const Color& color);

/// How a label is drawn in a destructive place: its title unchanged, its icon in `Ink.danger`.
struct DangerIconLabelStyle {
    const Color& iconColor() const { return Ink::danger(); }
};

std::ostream& operator<<(std::ostream& out, const FontToken& font);
std::ostream& operator<<(std::ostream& out, const Gradient& gradient);
std::ostream& operator<<(std::ostream& out, const Shadow& shadow);

} // namespace tessary::ui
