/*
 * Turns a field's kind name and focus state into the fonts, colours and sizes its QML draws with.
 * The kind stays a string until build maps it to the spec's enum, so the choice between kinds is
 * made in glassFieldSpec and not here.
 */
#include "TessaryUI/quick/LookPieces/GlassFieldStyle.h"

#include "TessaryUI/LookPieces/GlassField.h"
#include "TessaryUI/quick/Glue/Conversions.h"

namespace tessary::ui::quick {

namespace {

// The comparison is exact and case-sensitive: "secure" gives the secure kind, but "Secure" or an
// empty name falls through to plain.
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

GlassFieldStyleLook GlassFieldStyle::build(const StyleContext& context) const
{
    const GlassFieldSpec field = glassFieldSpec(fieldKind(kind_), focused_, context.accent);
    const ColorScheme scheme = context.scheme;
    // The clear symbol is converted with its explicit length, so it does not depend on a
    // terminating zero. The symbol weight is cast because the look carries it as a plain int.
    return {
        .font = toQFont(field.font),
        .textColor = toQColor(field.textColor, scheme),
        .promptColor = toQColor(field.promptColor, scheme),
        .spacing = field.spacing,
        .horizontalPadding = field.horizontalPadding,
        .minHeight = field.minHeight,
        .radius = field.shape.radius,
        .fill = toQColor(field.fill, scheme),
        .border = toQColor(field.border, scheme),
        .borderWidth = field.borderWidth,
        .symbolSize = field.symbolSize,
        .symbolWeight = static_cast<int>(toQFontWeight(field.symbolWeight)),
        .symbolColor = toQColor(field.symbolColor, scheme),
        .clearSymbol = QString::fromUtf8(field.clearSymbol.data(), field.clearSymbol.size()),
        .clearSize = field.clearSize,
        .clearColor = toQColor(field.clearColor, scheme),
        .clearLabel = QString::fromStdString(GlassField::clearLabel()),
    };
}

bool GlassFieldStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
