/*
 * Turns a suggestion card's values into the texts screen readers get, passes clicks on to the
 * owner's callbacks, and picks the card's fonts and colours. The card changes nothing in itself on
 * a click; the owner shows the outcome by making a new card.
 */
#include "TessaryUI/SuggestionCard/SuggestionCard.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"

#include <array>

namespace tessary::ui {

namespace {
// The patterns are their own keys, so that a string table can translate and reorder them.
constexpr std::string_view sizedLabel = "%@, %@. %@";
// A changed pattern is also a changed key, so translations stored under the old one no longer
// match.
constexpr std::string_view plainLabel = "%@. %@";
constexpr std::string_view buttonLabel = "%@, %@";
} // namespace

std::optional<std::string> SuggestionCard::sizeText() const
{
    // Tests for presence, not value: a size of 0 is still formatted and read out.
    if (!size)
        return std::nullopt;
    return Formatting::bytes(*size);
}

std::string SuggestionCard::accessibilityLabel() const
{
    if (const auto sized = sizeText()) {
        const std::array<platform::format::Value, 3> values{std::string_view(title), std::string_view(*sized),
                                                            std::string_view(reason)};
        return Copy::text(sizedLabel, sizedLabel, values);
    }
    const std::array<platform::format::Value, 2> values{std::string_view(title), std::string_view(reason)};
    return Copy::text(plainLabel, plainLabel, values);
}

std::string SuggestionCard::buttonAccessibilityLabel() const
{
    // Kept in a named local because the view below must not point into a temporary; it hides the
    // member open here.
    const std::string open = openTitle.value_or("");
    const std::array<platform::format::Value, 2> values{std::string_view(open), std::string_view(title)};
    return Copy::text(buttonLabel, buttonLabel, values);
}

std::string SuggestionCard::tickLabel() const { return tick && tick->label ? *tick->label : title; }

void SuggestionCard::clickOpen() const
{
    // A callback without an open title is not called, as there is no button then.
    if (hasButton() && open)
        open();
}

void SuggestionCard::clickTick() const
{
    if (tick && tick->enabled && tick->toggle)
        tick->toggle();
}

SuggestionCardLook suggestionCardLook(const Accent& accent)
{
    // The accent colours the symbol alone; measures not set here keep the defaults of
    // SuggestionCardLook.
    SuggestionCardLook look;
    look.fill = Surface::card();
    look.stroke = Surface::cardStroke();
    look.symbolColor = accent.ink;
    look.titleFont = Font::cardTitle;
    look.titleColor = Ink::primary();
    look.sizeFont = Font::figure;
    look.sizeColor = Ink::primary();
    look.reasonFont = Font::captionText;
    look.reasonColor = Ink::secondary();
    look.detailFont = Font::captionText;
    look.detailColor = Ink::tertiary();
    look.busyColor = Ink::tertiary();
    return look;
}

} // namespace tessary::ui
