/*
 * Backs a number stepper: it keeps the range, value and focus, derives the look from them, and
 * translates keys and typed text for QML. The methods nudged, keySteps and committed only return
 * answers; the caller has to set value for one to take effect.
 */
#include "TessaryUI/quick/LookPieces/GlassStepperStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"

#include <QLocale>

namespace tessary::ui::quick {

namespace {

QLocale fieldLocale()
{
    // Follows the application's default locale but drops group separators, so twelve thousand is
    // shown as 12000. The field's text is both written and read through this locale, which keeps
    // the two in agreement.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

GlassStepperStyle::GlassStepperStyle(QObject* parent) : Style(parent) {}

// The type is spelled out because qint64 and std::int64_t can be distinct types of the same size
// on some platforms, which would get in the way of deducing it from the arguments.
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
    // Other keys leave steps empty.
    default:
        break;
    }
    // Tests whether there is a count, not whether it is nonzero, so a count of 0 would still be
    // returned as a number. An invalid QVariant reaches QML as undefined.
    return steps ? QVariant(*steps) : QVariant();
}

QVariant GlassStepperStyle::committed(const QString& text) const
{
    bool ok = false;
    // Fails for text that is not a whole number and for one beyond 64 bits alike.
    const qlonglong number = fieldLocale().toLongLong(text.trimmed(), &ok);
    // A failed parse yields 0 in number, so it is passed on as no value; otherwise "abc" would
    // look like a typed 0. Surrounding blanks do no harm: " 42 " arrives as 42.
    const auto value = range_.committed(ok ? std::optional<std::int64_t>(number) : std::nullopt);
    return value ? QVariant(static_cast<qint64>(*value)) : QVariant();
}

GlassStepperStyleLook GlassStepperStyle::build(const StyleContext& context) const
{
    const GlassStepperLook look = glassStepperLook(range_, value_, focused_, context.accent);
    const ColorScheme scheme = context.scheme;
    // The button states come from the same range and value that were given to glassStepperLook.
    // The field's text is made from value_, not from what is being typed.
    return {
        .spacing = look.spacing,
        .padding = look.padding,
        .fill = toQColor(look.fill, scheme),
        .border = toQColor(look.border, scheme),
        .borderWidth = look.borderWidth,
        .button = look.button,
        .glyphSize = look.glyphSize,
        .glyphWeight = static_cast<int>(toQFontWeight(look.glyphWeight)),
        .minusGlyph = toQColor(look.minusGlyph, scheme),
        .plusGlyph = toQColor(look.plusGlyph, scheme),
        .buttonFill = toQColor(look.buttonFill, scheme),
        .minusOpacity = look.minusOpacity,
        .plusOpacity = look.plusOpacity,
        .canDecrease = range_.canDecrease(value_),
        .canIncrease = range_.canIncrease(value_),
        .valueFont = toQFont(look.valueFont),
        .valueColor = toQColor(look.valueColor, scheme),
        .valueMinWidth = look.valueMinWidth,
        .fieldWidth = range_.fieldWidth(),
        .fieldText = fieldLocale().toString(static_cast<qlonglong>(value_)),
    };
}

bool GlassStepperStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
