/*
 * Gives a row of chips its look, the place of the lit one and their texts. The look is built from
 * the context alone, so the options and the selection have no part in it. litIndex() is worked out
 * from the stored options and selection at each read, while chips() works only on the options and
 * label passed to it.
 */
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
    // litIndex is notified by this signal too, so a binding to it is read again when the options
    // change.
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
    // The span borrows options_ for this call without copying the list. No match comes back as an
    // empty optional and is written as -1 for QML.
    const auto index = ChipPicker::litIndex(std::span<const QVariant>(options_.cbegin(), options_.cend()), selection_);
    return index ? static_cast<int>(*index) : -1;
}

QList<ChipPickerChip> ChipPickerStyle::chips(const QJSValue& options, const QJSValue& label) const
{
    QJSValue name = label;
    QList<ChipPickerChip> chips;
    // Anything but an array, undefined included, gives an empty list.
    const int count = options.isArray() ? options.property(QStringLiteral("length")).toInt() : 0;
    for (int at = 0; at < count; ++at) {
        const QJSValue option = options.property(static_cast<quint32>(at));
        // The label function receives the option alone, without its index. Without a label
        // function, the option 5 becomes the text "5". One chip is added for each element, so chip
        // and option share the same index.
        chips.append({.text = (name.isCallable() ? name.call({option}) : option).toString()});
    }
    return chips;
}

// Depends on reduceMotion alone, which is why it is notified with the look and not with the
// inputs.
MotionAnimation ChipPickerStyle::animation() const
{
    return motionAnimation(ChipPicker::animation(context().reduceMotion));
}

ChipPickerStyleLook ChipPickerStyle::build(const StyleContext& context) const
{
    const ChipPickerLook look = chipPickerLook(context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        .spacing = look.spacing,
        .padding = look.padding,
        .tray = toQColor(look.tray, scheme),
        .trayStroke = toQColor(look.trayStroke, scheme),
        .strokeWidth = look.strokeWidth,
        .litFont = toQFont(look.litFont),
        .plainFont = toQFont(look.plainFont),
        .litText = toQColor(look.litText, scheme),
        .plainText = toQColor(look.plainText, scheme),
        .chipPadding = look.chipPadding,
        .chipMinHeight = look.chipMinHeight,
        .litTop = toQColor(look.lit.top, scheme),
        .litBottom = toQColor(look.lit.bottom, scheme),
        .litEdge = toQColor(look.litEdge, scheme),
        .litShadowColor = toQColor(look.litShadow.color, scheme),
        .litShadowRadius = look.litShadow.radius,
        .litShadowY = look.litShadow.y,
    };
}

bool ChipPickerStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
