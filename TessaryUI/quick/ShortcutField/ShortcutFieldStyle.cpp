#include "TessaryUI/quick/ShortcutField/ShortcutFieldStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/HotKeys/KeyboardLayout.h"
#include "TessaryUI/quick/ShortcutField/ShortcutFieldControl.h"

namespace tessary::ui::quick {

ShortcutFieldStyle::ShortcutFieldStyle(QObject* parent) : Style(parent) {}

QVariant ShortcutFieldStyle::shortcut() const { return shortcutValue(state_.shortcut); }

void ShortcutFieldStyle::setShortcut(const QVariant& value)
{
    const std::optional<Shortcut> shortcut = shortcutOf(value);
    if (shortcut == state_.shortcut)
        return;
    ShortcutFieldState next = state_;
    next.shortcut = shortcut;
    // The layout is asked once per new shortcut, not at every look.
    next.keyCharacter = shortcut ? KeyboardLayout::name(shortcut->keyCode) : std::nullopt;
    change(state_, next);
}

MotionAnimation ShortcutFieldStyle::animation() const
{
    return motionAnimation(ShortcutField::animation(context().reduceMotion));
}

QVariantMap ShortcutFieldStyle::build(const StyleContext& context) const
{
    const ShortcutFieldLook look = shortcutFieldLook(state_, context.accent);
    const ColorScheme scheme = context.scheme;
    QFont font = toQFont(look.font);
    font.setLetterSpacing(QFont::AbsoluteSpacing, look.tracking);
    return {
        {QStringLiteral("text"), QString::fromStdString(look.text)},
        {QStringLiteral("font"), font},
        {QStringLiteral("textColor"), toQColor(look.textColor, scheme)},
        {QStringLiteral("fill"), toQColor(look.fill, scheme)},
        {QStringLiteral("border"), toQColor(look.border, scheme)},
        {QStringLiteral("borderWidth"), look.borderWidth},
        {QStringLiteral("showsClear"), look.showsClear},
        {QStringLiteral("accessibilityValue"), QString::fromStdString(look.accessibilityValue)},
        {QStringLiteral("offersClear"), look.offersClear},
        {QStringLiteral("width"), ShortcutField::size.width},
        {QStringLiteral("height"), ShortcutField::size.height},
        {QStringLiteral("horizontalPadding"), ShortcutField::horizontalPadding},
        {QStringLiteral("spacing"), ShortcutField::spacing},
        {QStringLiteral("minimumScale"), ShortcutField::minimumScale},
        {QStringLiteral("clearSymbol"),
         QString::fromUtf8(ShortcutField::clearSymbol.data(), qsizetype(ShortcutField::clearSymbol.size()))},
        {QStringLiteral("clearSize"), ShortcutField::clearSize},
        {QStringLiteral("clearColor"), toQColor(ShortcutField::clearColor(), scheme)},
        {QStringLiteral("clearLabel"), QString::fromStdString(ShortcutField::clearLabel())},
        {QStringLiteral("help"), QString::fromStdString(ShortcutField::help())},
        {QStringLiteral("tipFont"), toQFont(Font::captionText)},
        {QStringLiteral("tipColor"), toQColor(Ink::primary(), scheme)},
        {QStringLiteral("tipFill"), toQColor(Surface::card(), scheme)},
        {QStringLiteral("tipBorder"), toQColor(Surface::cardStroke(), scheme)},
    };
}

} // namespace tessary::ui::quick
