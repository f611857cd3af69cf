#include "TessaryUI/quick/Glass/ChipPickerStyle.h"

#include "TessaryUI/Glass/ChipPicker.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <span>

namespace tessary::ui::quick {

ChipPickerStyle::ChipPickerStyle(QObject* parent) : Style(parent) {}

void ChipPickerStyle::setOptions(const QVariantList& options)
{
    if (options_ == options)
        return;
    options_ = options;
    emit inputsChanged();
}

void ChipPickerStyle::setSelection(const QVariant& selection)
{
    if (selection_ == selection)
        return;
    selection_ = selection;
    emit inputsChanged();
}

int ChipPickerStyle::litIndex() const
{
    // An unset selection matches nothing, not an option that happens to be unset too.
    if (!selection_.isValid())
        return -1;
    const auto index = ChipPicker::litIndex(std::span<const QVariant>(options_.cbegin(), options_.cend()), selection_);
    return index ? static_cast<int>(*index) : -1;
}

MotionAnimation ChipPickerStyle::animation() const
{
    return motionAnimation(ChipPicker::animation(context().reduceMotion));
}

QVariantMap ChipPickerStyle::build(const StyleContext& context) const
{
    const ChipPickerLook look = chipPickerLook(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("padding"), look.padding},
        {QStringLiteral("tray"), toQColor(look.tray, scheme)},
        {QStringLiteral("trayStroke"), toQColor(look.trayStroke, scheme)},
        {QStringLiteral("strokeWidth"), look.strokeWidth},
        {QStringLiteral("litFont"), toQFont(look.litFont)},
        {QStringLiteral("plainFont"), toQFont(look.plainFont)},
        {QStringLiteral("litText"), toQColor(look.litText, scheme)},
        {QStringLiteral("plainText"), toQColor(look.plainText, scheme)},
        {QStringLiteral("chipPadding"), look.chipPadding},
        {QStringLiteral("chipMinHeight"), look.chipMinHeight},
        {QStringLiteral("litTop"), toQColor(look.lit.top, scheme)},
        {QStringLiteral("litBottom"), toQColor(look.lit.bottom, scheme)},
        {QStringLiteral("litEdge"), toQColor(look.litEdge, scheme)},
        {QStringLiteral("litShadowColor"), toQColor(look.litShadow.color, scheme)},
        {QStringLiteral("litShadowRadius"), look.litShadow.radius},
        {QStringLiteral("litShadowY"), look.litShadow.y},
    };
}

} // namespace tessary::ui::quick
