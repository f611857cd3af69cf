/*
 * Builds the values a QML file needs to draw the empty-state placeholder. The two inputs, together
 * with the accent and colour scheme of the context, go into `emptyStateSpec`, and `build` flattens
 * the nested result into one map with plain keys. Colours are resolved for the current scheme on
 * the way, so the map holds ready values and has to be built again when the scheme changes.
 */
#include "TessaryUI/quick/EmptyStateStyle.h"

#include "TessaryUI/LookPieces/EmptyState.h"
#include "TessaryUI/quick/Conversions.h"

namespace tessary::ui::quick {

EmptyStateStyle::EmptyStateStyle(QObject* parent) : Style(parent) {}

void EmptyStateStyle::setHasAction(bool hasAction)
{
    // The signal depends on the answer of `changeInput`, so bindings on `hasAction` hear only of
    // what it reports as a change.
    if (changeInput(hasAction_, hasAction))
        emit inputsChanged();
}

void EmptyStateStyle::setProminent(bool prominent)
{
    if (changeInput(prominent_, prominent))
        emit inputsChanged();
}

QVariantMap EmptyStateStyle::build(const StyleContext& context) const
{
    const EmptyStateSpec empty = emptyStateSpec(context.accent, hasAction_, prominent_);
    const ColorScheme scheme = context.scheme;
    // Refers into the local `empty`, so it is good only until this function returns.
    const auto& art = empty.art;
    // QML looks these keys up by name, and a key missing from the map reads as undefined there.
    // Optional parts get plain values instead: a line without a maximum width gives 0, and a spec
    // without a button gives `hasButton` false, `buttonTop` 0 and `buttonProminent` false.
    return {
        {QStringLiteral("padding"), empty.padding},
        {QStringLiteral("artHeight"), art.height},
        {QStringLiteral("glowColor"), toQColor(art.glow, scheme)},
        {QStringLiteral("glowStartRadius"), art.glowStartRadius},
        {QStringLiteral("glowEndRadius"), art.glowEndRadius},
        {QStringLiteral("glowWidth"), art.glowFrame.width},
        {QStringLiteral("glowHeight"), art.glowFrame.height},
        {QStringLiteral("tileSize"), art.tile.width},
        {QStringLiteral("tileRadius"), art.tileShape.radius},
        {QStringLiteral("tileTop"), toQColor(art.tileFill.top, scheme)},
        {QStringLiteral("tileBottom"), toQColor(art.tileFill.bottom, scheme)},
        {QStringLiteral("tileEdge"), toQColor(art.tileEdge, scheme)},
        {QStringLiteral("tileEdgeWidth"), art.tileEdgeWidth},
        {QStringLiteral("tileShadowColor"), toQColor(art.tileShadow.color, scheme)},
        {QStringLiteral("tileShadowRadius"), art.tileShadow.radius},
        {QStringLiteral("tileShadowY"), art.tileShadow.y},
        {QStringLiteral("symbolSize"), art.symbolSize},
        {QStringLiteral("symbolColor"), toQColor(art.symbolColor, scheme)},
        {QStringLiteral("titleFont"), toQFont(empty.title.font)},
        {QStringLiteral("titleColor"), toQColor(empty.title.color, scheme)},
        {QStringLiteral("titleTop"), empty.title.top},
        {QStringLiteral("lineFont"), toQFont(empty.line.font)},
        {QStringLiteral("lineColor"), toQColor(empty.line.color, scheme)},
        {QStringLiteral("lineTop"), empty.line.top},
        {QStringLiteral("lineMaxWidth"), empty.line.maxWidth.value_or(0)},
        {QStringLiteral("hasButton"), empty.button.has_value()},
        {QStringLiteral("buttonTop"), empty.button ? empty.button->top : 0.0},
        {QStringLiteral("buttonProminent"), empty.button && empty.button->pill.prominent},
    };
}

} // namespace tessary::ui::quick
