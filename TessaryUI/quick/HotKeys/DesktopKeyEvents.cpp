/*
 * Turns Qt key presses and modifiers into the Mac's, using tables generated from the .def files.
 * The X key number is tried first and the Qt key second; the overload for a QKeyEvent only adds
 * which platform the number came from.
 */
#include "TessaryUI/quick/HotKeys/DesktopKeyEvents.h"

#include "TessaryUI/HotKeys/DesktopKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace tessary::ui::quick {

namespace {

struct QtKeyRow {
    int qtKey;
    std::uint16_t mac;
};

constexpr QtKeyRow qtKeyRows[] = {
#define KEY_CODE(name, macCode, evdevCode, qtKeyName) {.qtKey = Qt::qtKeyName, .mac = macCode},
#include "TessaryUI/HotKeys/KeyCode.def"
#undef KEY_CODE
};

struct QtModifierRow {
    Shortcut::Modifiers member;
    Qt::KeyboardModifier qt;
};

constexpr QtModifierRow qtModifierRows[] = {
#define DESKTOP_MODIFIER(member, qtModifier, xMask) {Shortcut::Modifiers::member, Qt::qtModifier},
#include "TessaryUI/HotKeys/DesktopModifier.def"
#undef DESKTOP_MODIFIER
};

} // namespace

std::optional<std::uint16_t> DesktopKeyEvents::macKeyCode(int qtKey, std::uint32_t scanCode, bool fromX)
{
    // The X key number tells the position, the Qt key what the layout makes of it: the US Y key
    // arrives as Key_Z on a German layout. A number of 0, or one with no Mac key, falls through to
    // the Qt key.
    if (fromX && scanCode != 0)
        if (const auto mac = DesktopKeys::macKeyCodeOfX(scanCode))
            return mac;
    if (qtKey == Qt::Key_unknown)
        return std::nullopt;
    // Qt names letters by their capitals whatever the Shift key, and Shift-Tab Backtab.
    if (qtKey == Qt::Key_Backtab)
        qtKey = Qt::Key_Tab;
    // The first match wins, so the order in KeyCode.def decides between rows that share a Qt key.
    for (const auto& row : qtKeyRows)
        if (row.qtKey == qtKey)
            return row.mac;
    return std::nullopt;
}

std::optional<std::uint16_t> DesktopKeyEvents::macKeyCode(const QKeyEvent& event)
{
    static const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
    return macKeyCode(event.key(), event.nativeScanCode(), onX);
}

Shortcut::Modifiers DesktopKeyEvents::modifiers(Qt::KeyboardModifiers qtModifiers)
{
    Shortcut::Modifiers result;
    for (const auto& row : qtModifierRows)
        if (qtModifiers.testFlag(row.qt))
            result = result | row.member;
    return result;
}

} // namespace tessary::ui::quick
