#pragma once

#include "TessaryKit/keys/Shortcut.h"

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QKeyEvent;
QT_END_NAMESPACE

/// Qt's key presses as the Mac's keys: key codes stay the Mac's throughout the kit (KeyCode.def).
namespace tessary::ui::quick::DesktopKeyEvents {

/// The Mac key of a press: by its X key number when the X server sent it (`scanCode`, evdev + 8),
/// else by its Qt key as a US layout gives it (no X server, or a press made up by a program, which
/// carries no scan code); nothing for a key no Mac keyboard has.
std::optional<std::uint16_t> macKeyCode(int qtKey, std::uint32_t scanCode, bool fromX);
/// The same for a key event of this application.
std::optional<std::uint16_t> macKeyCode(const QKeyEvent& event);

/// The Mac modifiers of Qt's: Control is Command, Meta (Super) is Control, Alt is Option.
Shortcut::Modifiers modifiers(Qt::KeyboardModifiers qtModifiers);

} // namespace tessary::ui::quick::DesktopKeyEvents
