/*
 * Turns the key cap's spec into Qt types for QML. Each time the style chooses, build makes a look
 * for the context's scheme and keep receives it with the stored one. size and lipFrame stand apart
 * from that path: they read only the spec, so neither look_ nor the context affects them.
 */
#include "TessaryUI/quick/LookPieces/KeyCapStyle.h"

#include "TessaryUI/LookPieces/KeyCap.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

KeyCapStyle::KeyCapStyle(QObject* parent) : Style(parent) {}

QSizeF KeyCapStyle::size(const QSizeF& text) const
{
    const Size key = keyCapSpec().size({text.width(), text.height()});
    return {key.width, key.height};
}

QRectF KeyCapStyle::lipFrame(const QSizeF& key) const
{
    const Rect lip = keyCapSpec().lipFrame({key.width(), key.height()});
    return {lip.x, lip.y, lip.width, lip.height};
}

KeyCapStyleLook KeyCapStyle::build(const StyleContext& context) const
{
    const KeyCapSpec key = keyCapSpec();
    const ColorScheme scheme = context.scheme;
    // Only the colours are resolved against the scheme; the font and the measures are the same in
    // every scheme.
    return {
        .font = toQFont(key.font),
        .textColor = toQColor(key.textColor, scheme),
        .horizontalPadding = key.horizontalPadding,
        .radius = key.shape.radius,
        .fill = toQColor(key.fill, scheme),
        .border = toQColor(key.border, scheme),
        .borderWidth = key.borderWidth,
        .lipColor = toQColor(key.lipColor, scheme),
    };
}

bool KeyCapStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
