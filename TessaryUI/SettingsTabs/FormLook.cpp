/*
 * Builds the colours of the plain grouped form and the two looks of the About tab. `formLook` sets
 * every colour and keeps the header's sizes and fonts. The plain About look borrows its text
 * colours from there, so the two stay in step, while the glass look takes the kit's inks.
 */
#include "TessaryUI/SettingsTabs/FormLook.h"

namespace tessary::ui {

FormLook formLook()
{
    // In each pair below the first colour is for the dark appearance and the second for the light
    // one, each with its opacity.
    FormLook look;
    // The system's grouped form: a faint box on the window, lighter than the window in the dark.
    look.fill = Color::adaptive({0xFFFFFF, 0.05}, {0x000000, 0.03});
    look.stroke = Color::adaptive({0xFFFFFF, 0.08}, {0x000000, 0.07});
    look.separator = Color::adaptive({0xFFFFFF, 0.08}, {0x000000, 0.09});
    look.labelColor = Color::adaptive({0xFFFFFF, 0.85}, {0x000000, 0.85});
    look.detailColor = Color::adaptive({0xFFFFFF, 0.55}, {0x000000, 0.5});
    look.buttonFill = Color::adaptive({0x68676D, 1}, {0xFFFFFF, 1});
    look.switchTrack = Color::adaptive({0x4A494F, 1}, {0xDCDBE0, 1});
    look.sheetFill = Color::adaptive({0x2B2A30, 1}, {0xF4F3F7, 1});
    look.textBackground = Color::adaptive({0x1E1E1E, 1}, {0xFFFFFF, 1});
    return look;
}

} // namespace tessary::ui

namespace tessary::ui {

AboutLook aboutLook(bool glass)
{
    AboutLook look;
    // Sizes and fonts stay at the header's defaults here; secondary and tertiary text share one
    // colour.
    if (!glass) {
        const FormLook form = formLook();
        look.primary = form.labelColor;
        look.secondary = form.detailColor;
        look.tertiary = form.detailColor;
        return look;
    }
    look.iconSize = 88;
    look.spacing = 12;
    look.padding = 0;
    look.textWidth = 420;
    look.nameFont = Font::pageTitle;
    look.versionFont = Font::captionText;
    look.calloutFont = Font::captionText;
    look.captionFont = Font::captionText;
    look.headlineFont = Font::cardTitle;
    look.appNameFont = Font::buttonLabel;
    look.linkFont = Font::controlLabel.weighted(FontWeight::semibold);
    look.primary = Ink::primary();
    look.secondary = Ink::secondary();
    look.tertiary = Ink::tertiary();
    return look;
}

} // namespace tessary::ui
