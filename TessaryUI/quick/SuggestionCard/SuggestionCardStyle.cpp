/*
 * Turns the card's QML inputs and the current style context into one flat set of values for QML.
 * The setters only store inputs; `choose()` runs `build()` and passes the result to `keep()` with
 * the stored look. Within `build()`, a `SuggestionCard` filled from the inputs answers what is
 * shown and said, while `suggestionCardLook()` supplies measures, fonts and colours.
 */
#include "TessaryUI/quick/SuggestionCard/SuggestionCardStyle.h"

#include "TessaryUI/SuggestionCard/SuggestionCard.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <cmath>
#include <limits>

namespace tessary::ui::quick {

namespace {

// Undefined and null mean no text, but an empty string that is not null still counts as a text
// that was given.
std::optional<std::string> text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString().toStdString();
}

// Numeric text converts too, so "2048" gives 2048, while "abc" gives none. Negative counts within
// the range pass through unchanged in sign.
std::optional<std::int64_t> bytes(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool number = false;
    const double count = value.toDouble(&number);
    // A size that is no whole count of bytes in range is shown as none.
    if (!number || !std::isfinite(count) || count < -9.2e18 || count > 9.2e18)
        return std::nullopt;
    // The bounds above lie just inside the 64-bit range, so the rounded value always fits.
    // Fractions go to the nearest whole: 1536.4 gives 1536.
    return static_cast<std::int64_t>(std::llround(count));
}

} // namespace

SuggestionCardStyle::SuggestionCardStyle(QObject* parent) : Style(parent) {}

void SuggestionCardStyle::setTitle(const QString& title) { change(title_, title); }
void SuggestionCardStyle::setSize(const QVariant& size) { change(size_, size); }
void SuggestionCardStyle::setReason(const QString& reason) { change(reason_, reason); }
void SuggestionCardStyle::setDetail(const QVariant& detail) { change(detail_, detail); }
void SuggestionCardStyle::setOpenTitle(const QVariant& title) { change(openTitle_, title); }
void SuggestionCardStyle::setChevron(bool chevron) { change(chevron_, chevron); }

SuggestionCardStyleLook SuggestionCardStyle::build(const StyleContext& context) const
{
    // The raw inputs are converted here and not in the setters, so the getters still return what
    // QML assigned.
    SuggestionCard card;
    card.title = title_.toStdString();
    card.size = bytes(size_);
    card.reason = reason_.toStdString();
    card.detail = text(detail_);
    card.openTitle = text(openTitle_);
    card.chevron = chevron_;
    const SuggestionCardLook look = suggestionCardLook(context.accent);
    const ColorScheme scheme = context.scheme;
    // Designated initializers must follow the order in which the struct declares its members; a
    // new field needs the same place in both.
    return {
        .spacing = look.spacing,
        .padding = look.padding,
        .radius = look.shape.radius,
        .fill = toQColor(look.fill, scheme),
        .stroke = toQColor(look.stroke, scheme),
        .strokeWidth = look.strokeWidth,
        .tickTop = look.tickTop,
        .symbolSize = look.symbolFont.size,
        .symbolWeight = static_cast<int>(toQFontWeight(look.symbolFont.weight)),
        .symbolColor = toQColor(look.symbolColor, scheme),
        .symbolWidth = look.symbolWidth,
        .symbolTop = look.symbolTop,
        .columnSpacing = look.columnSpacing,
        .titleFont = toQFont(look.titleFont),
        .titleColor = toQColor(look.titleColor, scheme),
        .hasSize = card.size.has_value(),
        .sizeValue = card.size ? static_cast<double>(*card.size) : 0.0,
        .sizeText = QString::fromStdString(card.sizeText().value_or("")),
        .sizeFont = toQFont(look.sizeFont),
        .sizeColor = toQColor(look.sizeColor, scheme),
        .reasonFont = toQFont(look.reasonFont),
        .reasonColor = toQColor(look.reasonColor, scheme),
        .showsDetail = card.showsDetail(),
        .detailFont = toQFont(look.detailFont),
        .detailColor = toQColor(look.detailColor, scheme),
        .busyDot = look.busyDot,
        .busySpacing = look.busySpacing,
        .busyColor = toQColor(look.busyColor, scheme),
        .hasButton = card.hasButton(),
        .buttonLabel = QString::fromStdString(card.buttonAccessibilityLabel()),
        .chevron = card.chevronShown(),
        .label = QString::fromStdString(card.accessibilityLabel()),
    };
}

bool SuggestionCardStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
