#include "TessaryUI/quick/SuggestionCard/SuggestionCardStyle.h"

#include "TessaryUI/SuggestionCard/SuggestionCard.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <cmath>
#include <limits>

namespace tessary::ui::quick {

namespace {

std::optional<std::string> text(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString().toStdString();
}

std::optional<std::int64_t> bytes(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool number = false;
    const double count = value.toDouble(&number);
    // A size that is no whole count of bytes in range is shown as none.
    if (!number || !std::isfinite(count) || count < -9.2e18 || count > 9.2e18)
        return std::nullopt;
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

QVariantMap SuggestionCardStyle::build(const StyleContext& context) const
{
    SuggestionCard card;
    card.title = title_.toStdString();
    card.size = bytes(size_);
    card.reason = reason_.toStdString();
    card.detail = text(detail_);
    card.openTitle = text(openTitle_);
    card.chevron = chevron_;
    const SuggestionCardLook look = suggestionCardLook(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("padding"), look.padding},
        {QStringLiteral("radius"), look.shape.radius},
        {QStringLiteral("fill"), toQColor(look.fill, scheme)},
        {QStringLiteral("stroke"), toQColor(look.stroke, scheme)},
        {QStringLiteral("strokeWidth"), look.strokeWidth},
        {QStringLiteral("tickTop"), look.tickTop},
        {QStringLiteral("symbolSize"), look.symbolFont.size},
        {QStringLiteral("symbolWeight"), static_cast<int>(toQFontWeight(look.symbolFont.weight))},
        {QStringLiteral("symbolColor"), toQColor(look.symbolColor, scheme)},
        {QStringLiteral("symbolWidth"), look.symbolWidth},
        {QStringLiteral("symbolTop"), look.symbolTop},
        {QStringLiteral("columnSpacing"), look.columnSpacing},
        {QStringLiteral("titleFont"), toQFont(look.titleFont)},
        {QStringLiteral("titleColor"), toQColor(look.titleColor, scheme)},
        {QStringLiteral("hasSize"), card.size.has_value()},
        {QStringLiteral("sizeValue"), card.size ? static_cast<double>(*card.size) : 0.0},
        {QStringLiteral("sizeText"), QString::fromStdString(card.sizeText().value_or(""))},
        {QStringLiteral("sizeFont"), toQFont(look.sizeFont)},
        {QStringLiteral("sizeColor"), toQColor(look.sizeColor, scheme)},
        {QStringLiteral("reasonFont"), toQFont(look.reasonFont)},
        {QStringLiteral("reasonColor"), toQColor(look.reasonColor, scheme)},
        {QStringLiteral("showsDetail"), card.showsDetail()},
        {QStringLiteral("detailFont"), toQFont(look.detailFont)},
        {QStringLiteral("detailColor"), toQColor(look.detailColor, scheme)},
        {QStringLiteral("busyDot"), look.busyDot},
        {QStringLiteral("busySpacing"), look.busySpacing},
        {QStringLiteral("busyColor"), toQColor(look.busyColor, scheme)},
        {QStringLiteral("hasButton"), card.hasButton()},
        {QStringLiteral("buttonLabel"), QString::fromStdString(card.buttonAccessibilityLabel())},
        {QStringLiteral("chevron"), card.chevronShown()},
        {QStringLiteral("label"), QString::fromStdString(card.accessibilityLabel())},
    };
}

} // namespace tessary::ui::quick
