#pragma once

#include "TessaryUI/Glass/PillButton.h"
#include "TessaryUI/Tokens/Accent.h"

#include <optional>

namespace tessary::ui {

/// The centred placeholder of a pane with nothing to list, top to bottom: the symbol art (an accent
/// tile with a soft glow behind it, hidden from accessibility), the title (a heading), the line, and
/// the button of the next step when there is one. Numbers are points.
struct EmptyStateSpec {
    /// On all edges of the stack, which takes the full width offered and centres its parts.
    double padding = 24;

    struct Art {
        double height = 96;
        /// A radial gradient from `glow` to clear.
        Color glow;
        double glowStartRadius = 2;
        double glowEndRadius = 70;
        Size glowFrame{160, 120};
        Size tile{58, 58};
        Shape tileShape = Shape::roundedRectangle(16);
        Gradient tileFill;
        Color tileEdge{0xFFFFFF, 0.3};
        double tileEdgeWidth = 1;
        Shadow tileShadow;
        double symbolSize = 26;
        FontWeight symbolWeight = FontWeight::semibold;
        Color symbolColor;
        friend bool operator==(const Art&, const Art&) = default;
    } art;

    struct Text {
        FontToken font;
        Color color;
        /// Space above.
        double top = 0;
        /// Unbounded when nothing: the text wraps at this width and grows in height, never truncated.
        std::optional<double> maxWidth;
        bool heading = false;
        friend bool operator==(const Text&, const Text&) = default;
    };
    Text title;
    Text line;

    struct Button {
        PillButton pill;
        double top = 16;
        friend bool operator==(const Button& a, const Button& b)
        {
            return a.pill.prominent == b.pill.prominent && a.pill.large == b.pill.large && a.top == b.top;
        }
    };
    /// Nothing without an action: then no button and no space for one.
    std::optional<Button> button;

    /// What the parts need on their own: the title on one line, the line unwrapped, the button, and the
    /// height of the parts as stacked.
    struct Measures {
        double titleWidth = 0;
        double lineWidth = 0;
        Size button;
        double stackHeight = 0;
        friend bool operator==(const Measures&, const Measures&) = default;
    };
    /// The size the placeholder asks for: as wide as the widest of the glow, the title, the line up to its
    /// greatest width and the button when there is one, as high as the stack, with the padding around.
    Size size(const Measures& parts) const;
    /// The line's width where `available` is offered: all of it, up to the line's greatest width.
    double lineWidth(double available) const;
    /// The height of the button's row: the button and the space above it; nothing without a button.
    double buttonRowHeight(const Measures& parts) const;

    friend bool operator==(const EmptyStateSpec&, const EmptyStateSpec&) = default;
};

/// The placeholder in the accent of its host, with a button when an action is given.
EmptyStateSpec emptyStateSpec(const Accent& accent, bool hasAction, bool prominent);

} // namespace tessary::ui
