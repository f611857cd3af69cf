#pragma once

#include "TessaryUI/Shapes/Shape.h"
#include "TessaryUI/Tokens/DesignTokens.h"

#include <span>

namespace tessary::ui {

/// The scroll container of a settings tab: as tall as its content up to a limit that leaves room on the
/// smallest screen, scrolling only beyond it. Numbers are points.
struct TabScroll {
    /// The limit without a screen, and the most it ever is.
    static constexpr double maxBudget = 600;
    /// What the limit leaves free of the smallest screen's visible height.
    static constexpr double screenMargin = 160;
    static constexpr double overflowPadding = 32;
    static constexpr double fadeHeight = 24;

    /// The limit for the visible heights (without menu bar and Dock) of the attached screens.
    static double budget(std::span<const double> visibleHeights);

    struct Layout {
        bool overflows = false;
        /// Space under the content inside the scroll view, counted in its measured height.
        double bottomPadding = 0;
        bool scrollEnabled = false;
        /// Indicators as the system shows them while scrolling is possible; never otherwise.
        bool indicators = false;
        double height = 1;
        /// The last points of the visible area that fade out; none without overflow.
        double fade = 0;
        friend bool operator==(const Layout&, const Layout&) = default;
    };
    /// `contentHeight`: the content as measured without the padding.
    static Layout layout(double budget, double contentHeight);
};

/// The look of a settings card and its rows. Numbers are points.
struct SettingsCardLook {
    double spacing = 8;
    double titleIndent = 4;
    double paddingX = 16;
    double radius = 14;
    double separatorHeight = 1;
    Color separator;
    /// A row's title and detail.
    double titleSpacing = 2;
    FontToken titleFont = Font::buttonLabel;
    Color titleColor;
    FontToken detailFont = Font::captionText;
    Color detailColor;
    /// Between a row's title and its control, and above and below each row.
    double rowSpacing = 12;
    double rowPaddingY = 12;

    /// Separators between `rows` rows: one fewer, none for one or none.
    static int separators(int rows) { return rows > 1 ? rows - 1 : 0; }

    friend bool operator==(const SettingsCardLook&, const SettingsCardLook&) = default;
};

SettingsCardLook settingsCardLook();

/// The settings shell: a header with the application's icon, the name and the tab chooser, over the
/// selected tab's content in a `TabScroll`.
struct SettingsShellLook {
    double iconSize = 24;
    double headerSpacing = 8;
    double headerGap = 12;
    double headerLeading = 84;
    double headerTrailing = 18;
    double headerHeight = 30;
    double headerTop = 8;
    double headerBottom = 16;
    double contentPaddingX = 18;
    double bottomPadding = 18;
    FontToken nameFont = Font::cardTitle;
    Color nameColor;

    friend bool operator==(const SettingsShellLook&, const SettingsShellLook&) = default;
};

SettingsShellLook settingsShellLook();

} // namespace tessary::ui
