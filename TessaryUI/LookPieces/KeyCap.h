#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"

namespace tessary::ui {

/// A key's name drawn as a small keyboard key: a rounded square with a thin border and a darker lower
/// lip. It only displays. Numbers are points.
struct KeyCapSpec {
    FontToken font{11, FontWeight::semibold, FontDesign::rounded};
    Color textColor;
    /// The name stays on one line; a longer name widens the key.
    int lineLimit = 1;
    double horizontalPadding = 5;
    Size minimumSize{20, 20};
    Shape shape = Shape::roundedRectangle(5);
    Color fill;
    Color border;
    double borderWidth = 1;
    /// The lip: a bar along the bottom edge, inset from the sides, with the key's corner radius.
    double lipHeight = 1.5;
    double lipInset = 3;
    Color lipColor;

    /// The key's size around a name of `text` size: the padded name, at least the minimum size.
    Size size(Size text) const;
    /// The lip's frame inside a key of `key` size.
    Rect lipFrame(Size key) const;

    friend bool operator==(const KeyCapSpec&, const KeyCapSpec&) = default;
};

KeyCapSpec keyCapSpec();

} // namespace tessary::ui
