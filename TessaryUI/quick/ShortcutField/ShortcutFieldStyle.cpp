/*
 * Works out a shortcut field's whole appearance from its state and the surrounding style context,
 * in Qt types. The setters change `state_`; `choose` builds a full look and stores it through
 * `keep`. The shared `shortcutFieldLook` decides what the state means, and `build` converts its
 * font, colours and strings and adds the fixed measures.
 */
#include "TessaryUI/quick/ShortcutField/ShortcutFieldStyle.h"

#include "TessaryUI/quick/Glue/Conversions.h"
#include "TessaryUI/quick/HotKeys/KeyboardLayout.h"
#include "TessaryUI/quick/ShortcutField/ShortcutFieldControl.h"

#include <QFontMetricsF>

namespace tessary::ui::quick {

ShortcutFieldStyle::ShortcutFieldStyle(QObject* parent) : Style(parent) {}

QVariant ShortcutFieldStyle::shortcut() const { return shortcutValue(state_.shortcut); }

void ShortcutFieldStyle::setShortcut(const QVariant& value)
{
    // Compared after parsing: undefined after null, both no shortcut, changes nothing.
    const std::optional<Shortcut> shortcut = shortcutOf(value);
    if (shortcut == state_.shortcut)
        return;
    // Both fields go in with one change, so the key's name never belongs to another shortcut.
    ShortcutFieldState next = state_;
    next.shortcut = shortcut;
    // The layout is asked once per new shortcut, not at every look.
    next.keyCharacter = shortcut ? KeyboardLayout::name(shortcut->keyCode) : std::nullopt;
    change(state_, next);
}

MotionAnimation ShortcutFieldStyle::animation() const
{
    // Worked out at each read; it is not part of `look_`.
    return motionAnimation(ShortcutField::animation(context().reduceMotion));
}

ShortcutFieldStyleLook ShortcutFieldStyle::build(const StyleContext& context) const
{
    const ShortcutFieldLook look = shortcutFieldLook(state_, context.accent);
    const ColorScheme scheme = context.scheme;
    QFont font = toQFont(look.font);
    // PercentageSpacing would take the same number as a percentage of the letter's width.
    font.setLetterSpacing(QFont::AbsoluteSpacing, look.tracking);
    // The initializers must keep the declaration order of the struct, and a field left out would
    // silently take its default.
    return {
        .text = QString::fromStdString(look.text),
        .font = font,
        .textColor = toQColor(look.textColor, scheme),
        .fill = toQColor(look.fill, scheme),
        .border = toQColor(look.border, scheme),
        .borderWidth = look.borderWidth,
        .showsFocusRing = look.focusRing.has_value(),
        .focusRing = look.focusRing ? toQColor(*look.focusRing, scheme) : QColor(Qt::transparent),
        .focusRingWidth = ShortcutField::focusRingWidth,
        .showsClear = look.showsClear,
        .accessibilityValue = QString::fromStdString(look.accessibilityValue),
        .offersClear = look.offersClear,
        .width = ShortcutField::width([](const std::string& text, const FontToken& token) {
            // `width` works with std::string and font tokens; this lends it Qt's measure of a
            // text.
            return QFontMetricsF(toQFont(token)).horizontalAdvance(QString::fromStdString(text));
        }),
        .height = ShortcutField::size.height,
        .horizontalPadding = ShortcutField::horizontalPadding,
        .spacing = ShortcutField::spacing,
        .minimumScale = ShortcutField::minimumScale,
        .clearSymbol =
            QString::fromUtf8(ShortcutField::clearSymbol.data(), qsizetype(ShortcutField::clearSymbol.size())),
        .clearSize = ShortcutField::clearSize,
        .clearColor = toQColor(ShortcutField::clearColor(), scheme),
        .clearLabel = QString::fromStdString(ShortcutField::clearLabel()),
        .help = QString::fromStdString(ShortcutField::help()),
        .tipFont = toQFont(Font::captionText),
        .tipColor = toQColor(Ink::primary(), scheme),
        .tipFill = toQColor(Surface::card(), scheme),
        .tipBorder = toQColor(Surface::cardStroke(), scheme),
    };
}

bool ShortcutFieldStyle::choose(const StyleContext& context) { return keep(look_, build(context)); }

} // namespace tessary::ui::quick
