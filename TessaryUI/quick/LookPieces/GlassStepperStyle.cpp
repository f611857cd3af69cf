#include "TessaryUI/quick/LookPieces/GlassStepperStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QLocale>

namespace tessary::ui::quick {

namespace {

QLocale fieldLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

GlassStepperStyle::GlassStepperStyle(QObject* parent) : Style(parent) {}

void GlassStepperStyle::setFrom(qint64 from) { change<std::int64_t>(range_.lower, from); }
void GlassStepperStyle::setTo(qint64 to) { change<std::int64_t>(range_.upper, to); }
void GlassStepperStyle::setStepSize(qint64 step) { change<std::int64_t>(range_.step, step); }
void GlassStepperStyle::setValue(qint64 value) { change(value_, value); }
void GlassStepperStyle::setFocused(bool focused) { change(focused_, focused); }

qint64 GlassStepperStyle::nudged(int steps) const { return range_.nudged(value_, steps); }

QVariant GlassStepperStyle::keySteps(int key, bool typed) const
{
    std::optional<int> steps;
    switch (key) {
    case Qt::Key_Left:
        steps = stepperKeySteps(StepperKey::left, typed);
        break;
    case Qt::Key_Down:
        steps = stepperKeySteps(StepperKey::down, typed);
        break;
    case Qt::Key_Right:
        steps = stepperKeySteps(StepperKey::right, typed);
        break;
    case Qt::Key_Up:
        steps = stepperKeySteps(StepperKey::up, typed);
        break;
    default:
        break;
    }
    return steps ? QVariant(*steps) : QVariant();
}

QVariant GlassStepperStyle::committed(const QString& text) const
{
    bool ok = false;
    // Fails for text that is not a whole number and for one beyond 64 bits alike.
    const qlonglong number = fieldLocale().toLongLong(text.trimmed(), &ok);
    const auto value = range_.committed(ok ? std::optional<std::int64_t>(number) : std::nullopt);
    return value ? QVariant(static_cast<qint64>(*value)) : QVariant();
}

QVariantMap GlassStepperStyle::build(const StyleContext& context) const
{
    const GlassStepperLook look = glassStepperLook(range_, value_, focused_, context.accent);
    const ColorScheme scheme = context.scheme;
    return {
        {QStringLiteral("spacing"), look.spacing},
        {QStringLiteral("padding"), look.padding},
        {QStringLiteral("fill"), toQColor(look.fill, scheme)},
        {QStringLiteral("border"), toQColor(look.border, scheme)},
        {QStringLiteral("borderWidth"), look.borderWidth},
        {QStringLiteral("button"), look.button},
        {QStringLiteral("glyphSize"), look.glyphSize},
        {QStringLiteral("glyphWeight"), static_cast<int>(toQFontWeight(look.glyphWeight))},
        {QStringLiteral("minusGlyph"), toQColor(look.minusGlyph, scheme)},
        {QStringLiteral("plusGlyph"), toQColor(look.plusGlyph, scheme)},
        {QStringLiteral("buttonFill"), toQColor(look.buttonFill, scheme)},
        {QStringLiteral("minusOpacity"), look.minusOpacity},
        {QStringLiteral("plusOpacity"), look.plusOpacity},
        {QStringLiteral("canDecrease"), range_.canDecrease(value_)},
        {QStringLiteral("canIncrease"), range_.canIncrease(value_)},
        {QStringLiteral("valueFont"), toQFont(look.valueFont)},
        {QStringLiteral("valueColor"), toQColor(look.valueColor, scheme)},
        {QStringLiteral("valueMinWidth"), look.valueMinWidth},
        {QStringLiteral("fieldWidth"), range_.fieldWidth()},
        {QStringLiteral("fieldText"), fieldLocale().toString(static_cast<qlonglong>(value_))},
    };
}

} // namespace tessary::ui::quick
