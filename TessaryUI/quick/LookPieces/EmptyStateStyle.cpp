/*
 * Works out the look of the empty-state placeholder from what QML sets: an optional action object,
 * a prominence flag and the sizes its parts were measured at. When choose is given a context,
 * build asks emptyStateSpec for the design, resolves its colours for the context's scheme, and the
 * result goes to keep together with look_. In the other direction, runAction calls back into the
 * script function that the action carries.
 */
#include "TessaryUI/quick/LookPieces/EmptyStateStyle.h"

#include "TessaryUI/LookPieces/EmptyState.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

EmptyStateStyle::EmptyStateStyle(QObject* parent) : Style(parent) {}

void EmptyStateStyle::setAction(const QJSValue& action)
{
    // Strict equality compares objects by identity, so a fresh literal with the same title and run
    // counts as a new action, while the same object edited in place returns here.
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
    // Without an action, or with an action that lacks a title, the value is undefined and the
    // title is empty. Null is caught as well, because toString would turn it into the word "null".
    // A numeric title of 5 becomes "5".
    const QJSValue title = hasAction() ? action_.property(QStringLiteral("title")) : QJSValue();
    return title.isUndefined() || title.isNull() ? QString() : title.toString();
}

void EmptyStateStyle::runAction()
{
    if (!hasAction())
        return;
    QJSValue run = action_.property(QStringLiteral("run"));
    // A missing run reads as undefined, which is not callable, so the call then does nothing.
    if (run.isCallable())
        run.callWithInstance(action_);
}

EmptyStateStyleLook EmptyStateStyle::build(const StyleContext& context) const
{
    const EmptyStateSpec empty = emptyStateSpec(context.accent, hasAction(), prominent_);
    // The stack's height is part of the measures but its width is not; that goes only into
    // lineWrapWidth below.
    const EmptyStateSpec::Measures parts{
        titleWidth_, lineWidth_, {buttonSize_.width(), buttonSize_.height()}, stackHeight_};
    const Size size = empty.size(parts);
    const ColorScheme scheme = context.scheme;
    const auto& art = empty.art;
    // Designated initializers must follow the order in which the look declares its fields. With no
    // button in the spec, buttonTop falls back to 0 and buttonProminent to false, so the optional
    // is not read while empty.
    return {
        .width = size.width,
        .height = size.height,
        .padding = empty.padding,
        .artHeight = art.height,
        .glowColor = toQColor(art.glow, scheme),
        .glowStartRadius = art.glowStartRadius,
        .glowEndRadius = art.glowEndRadius,
        .glowWidth = art.glowFrame.width,
        .glowHeight = art.glowFrame.height,
        .tileSize = art.tile.width,
        .tileRadius = art.tileShape.radius,
        .tileTop = toQColor(art.tileFill.top, scheme),
        .tileBottom = toQColor(art.tileFill.bottom, scheme),
        .tileEdge = toQColor(art.tileEdge, scheme),
        .tileEdgeWidth = art.tileEdgeWidth,
        .tileShadowColor = toQColor(art.tileShadow.color, scheme),
        .tileShadowRadius = art.tileShadow.radius,
        .tileShadowY = art.tileShadow.y,
        .symbolSize = art.symbolSize,
        .symbolWeight = static_cast<int>(toQFontWeight(art.symbolWeight)),
        .symbolColor = toQColor(art.symbolColor, scheme),
        .titleFont = toQFont(empty.title.font),
        .titleColor = toQColor(empty.title.color, scheme),
        .titleTop = empty.title.top,
        .lineFont = toQFont(empty.line.font),
        .lineColor = toQColor(empty.line.color, scheme),
        .lineTop = empty.line.top,
        .lineWrapWidth = empty.lineWidth(stackWidth_),
        .hasButton = empty.button.has_value(),
        .buttonTitle = buttonTitle(),
        .buttonTop = empty.button ? empty.button->top : 0.0,
        .buttonProminent = empty.button && empty.button->pill.prominent,
        .buttonRowHeight = empty.buttonRowHeight(parts),
    };
}

bool EmptyStateStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
