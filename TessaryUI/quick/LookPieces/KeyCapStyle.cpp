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

QVariantMap KeyCapStyle::build(const StyleContext& context) const
{
    const KeyCapSpec key = keyCapSpec();
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("font"), toQFont(key.font)},
        {QStringLiteral("textColor"), toQColor(key.textColor, scheme)},
        {QStringLiteral("horizontalPadding"), key.horizontalPadding},
        {QStringLiteral("radius"), key.shape.radius},
        {QStringLiteral("fill"), toQColor(key.fill, scheme)},
        {QStringLiteral("border"), toQColor(key.border, scheme)},
        {QStringLiteral("borderWidth"), key.borderWidth},
        {QStringLiteral("lipColor"), toQColor(key.lipColor, scheme)},
    };
}

} // namespace tessary::ui::quick
