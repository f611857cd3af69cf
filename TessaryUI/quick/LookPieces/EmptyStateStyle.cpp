#include "TessaryUI/quick/LookPieces/EmptyStateStyle.h"

#include "TessaryUI/LookPieces/EmptyState.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

EmptyStateStyle::EmptyStateStyle(QObject* parent) : Style(parent) {}

void EmptyStateStyle::setAction(const QJSValue& action)
{
    if (action_.strictlyEquals(action))
        return;
    action_ = action;
    refresh();
    emit inputsChanged();
}

void EmptyStateStyle::setProminent(bool prominent) { change(prominent_, prominent); }
void EmptyStateStyle::setTitleWidth(qreal width) { change(titleWidth_, width); }
void EmptyStateStyle::setLineWidth(qreal width) { change(lineWidth_, width); }
void EmptyStateStyle::setButtonSize(const QSizeF& size) { change(buttonSize_, size); }
void EmptyStateStyle::setStackWidth(qreal width) { change(stackWidth_, width); }
void EmptyStateStyle::setStackHeight(qreal height) { change(stackHeight_, height); }

QString EmptyStateStyle::buttonTitle() const
{
    const QJSValue title = hasAction() ? action_.property(QStringLiteral("title")) : QJSValue();
    return title.isUndefined() || title.isNull() ? QString() : title.toString();
}

void EmptyStateStyle::runAction()
{
    if (!hasAction())
        return;
    QJSValue run = action_.property(QStringLiteral("run"));
    if (run.isCallable())
        run.callWithInstance(action_);
}

QVariantMap EmptyStateStyle::build(const StyleContext& context) const
{
    const EmptyStateSpec empty = emptyStateSpec(context.accent, hasAction(), prominent_);
    const EmptyStateSpec::Measures parts{
        titleWidth_, lineWidth_, {buttonSize_.width(), buttonSize_.height()}, stackHeight_};
    const Size size = empty.size(parts);
    const ColorScheme scheme = context.scheme;
    const auto& art = empty.art;
    return {
        {QStringLiteral("width"), size.width},
        {QStringLiteral("height"), size.height},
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
        {QStringLiteral("symbolWeight"), static_cast<int>(toQFontWeight(art.symbolWeight))},
        {QStringLiteral("symbolColor"), toQColor(art.symbolColor, scheme)},
        {QStringLiteral("titleFont"), toQFont(empty.title.font)},
        {QStringLiteral("titleColor"), toQColor(empty.title.color, scheme)},
        {QStringLiteral("titleTop"), empty.title.top},
        {QStringLiteral("lineFont"), toQFont(empty.line.font)},
        {QStringLiteral("lineColor"), toQColor(empty.line.color, scheme)},
        {QStringLiteral("lineTop"), empty.line.top},
        {QStringLiteral("lineWrapWidth"), empty.lineWidth(stackWidth_)},
        {QStringLiteral("hasButton"), empty.button.has_value()},
        {QStringLiteral("buttonTitle"), buttonTitle()},
        {QStringLiteral("buttonTop"), empty.button ? empty.button->top : 0.0},
        {QStringLiteral("buttonProminent"), empty.button && empty.button->pill.prominent},
        {QStringLiteral("buttonRowHeight"), empty.buttonRowHeight(parts)},
    };
}

} // namespace tessary::ui::quick
