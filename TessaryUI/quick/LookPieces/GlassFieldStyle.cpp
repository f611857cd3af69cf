#include "TessaryUI/quick/LookPieces/GlassFieldStyle.h"

#include "TessaryUI/LookPieces/GlassField.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

GlassFieldSpec::Kind fieldKind(const QString& name)
{
    if (name == QLatin1String("secure"))
        return GlassFieldSpec::Kind::secure;
    if (name == QLatin1String("monospaced"))
        return GlassFieldSpec::Kind::monospaced;
    return GlassFieldSpec::Kind::plain;
}

} // namespace

GlassFieldStyle::GlassFieldStyle(QObject* parent) : Style(parent) {}

void GlassFieldStyle::setKind(const QString& kind) { change(kind_, kind); }

void GlassFieldStyle::setFocused(bool focused) { change(focused_, focused); }

QVariantMap GlassFieldStyle::build(const StyleContext& context) const
{
    const GlassFieldSpec field = glassFieldSpec(fieldKind(kind_), focused_, context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("font"), toQFont(field.font)},
        {QStringLiteral("textColor"), toQColor(field.textColor, scheme)},
        {QStringLiteral("promptColor"), toQColor(field.promptColor, scheme)},
        {QStringLiteral("spacing"), field.spacing},
        {QStringLiteral("horizontalPadding"), field.horizontalPadding},
        {QStringLiteral("minHeight"), field.minHeight},
        {QStringLiteral("radius"), field.shape.radius},
        {QStringLiteral("fill"), toQColor(field.fill, scheme)},
        {QStringLiteral("border"), toQColor(field.border, scheme)},
        {QStringLiteral("borderWidth"), field.borderWidth},
        {QStringLiteral("symbolSize"), field.symbolSize},
        {QStringLiteral("symbolWeight"), static_cast<int>(toQFontWeight(field.symbolWeight))},
        {QStringLiteral("symbolColor"), toQColor(field.symbolColor, scheme)},
        {QStringLiteral("clearSymbol"), QString::fromUtf8(field.clearSymbol.data(), field.clearSymbol.size())},
        {QStringLiteral("clearSize"), field.clearSize},
        {QStringLiteral("clearColor"), toQColor(field.clearColor, scheme)},
        {QStringLiteral("clearLabel"), QString::fromStdString(GlassField::clearLabel())},
    };
}

} // namespace tessary::ui::quick
