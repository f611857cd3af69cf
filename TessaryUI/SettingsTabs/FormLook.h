#pragma once

#include "TessaryUI/Tokens/DesignTokens.h"

namespace tessary::ui {

/// The look of a plain grouped form, as the system draws one in a settings window outside the glass
/// shell: its rows in rounded groups with hairlines between them, in the system's colours for the
/// appearance. Numbers are points.
struct FormLook {
    /// Around the whole form, and between two groups.
    double padding = 20;
    double sectionSpacing = 12;
    double radius = 8;
    double paddingX = 10;
    double rowPaddingY = 8;
    /// Between a row's label and its content.
    double rowSpacing = 16;
    double labelSpacing = 2;
    double separatorHeight = 1;
    Color fill;
    Color stroke;
    Color separator;
    FontToken labelFont = Font::bodyText;
    Color labelColor;
    FontToken detailFont = Font::captionText;
    Color detailColor;
    /// A push button and a switch's off track and knob.
    Color buttonFill;
    Color switchTrack;
    /// A sheet over the window, and the text field inside it that shows a document.
    Color sheetFill;
    Color textBackground;
    FontToken sheetTitleFont{15, FontWeight::semibold, FontDesign::standard};
    FontToken reportFont{11, FontWeight::regular, FontDesign::monospaced};

    friend bool operator==(const FormLook&, const FormLook&) = default;
};

FormLook formLook();

} // namespace tessary::ui

namespace tessary::ui {

/// The About tab's sizes and fonts in its two looks: the plain stack of a settings window and the
/// glass header of the settings shell. Numbers are points.
struct AboutLook {
    double iconSize = 96;
    double spacing = 10;
    double padding = 28;
    /// How wide a line of text or a row of another app may grow.
    double textWidth = 380;
    FontToken nameFont{22, FontWeight::semibold, FontDesign::standard};
    FontToken versionFont = Font::bodyText;
    FontToken bodyFont = Font::bodyText;
    FontToken calloutFont{12, FontWeight::regular, FontDesign::standard};
    FontToken captionFont{10, FontWeight::regular, FontDesign::standard};
    FontToken headlineFont{13, FontWeight::bold, FontDesign::standard};
    FontToken appNameFont{13, FontWeight::medium, FontDesign::standard};
    FontToken linkFont{12, FontWeight::regular, FontDesign::standard};
    Color primary;
    Color secondary;
    Color tertiary;

    friend bool operator==(const AboutLook&, const AboutLook&) = default;
};

/// The plain look, in the system's colours, or the glass look, in the kit's inks.
AboutLook aboutLook(bool glass);

} // namespace tessary::ui
