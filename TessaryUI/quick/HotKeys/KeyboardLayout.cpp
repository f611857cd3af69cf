/*
 * Asks xkbcommon what a Mac key prints on a keyboard layout. A Keymap pairs a compiled keymap with
 * one layout group, taken from the X server's core keyboard or compiled from XKB names. Its name()
 * turns the Mac code into an X key number, looks the key up in a short-lived state and trims the
 * text it gives. KeyboardLayout's static functions fetch the current keymap anew at each call, so
 * they follow a layout switch at the price of asking the server again.
 */
#include "TessaryUI/quick/HotKeys/KeyboardLayout.h"

#include "TessaryKit/keys/KeyNames.h"
#include "TessaryUI/HotKeys/DesktopKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <array>
#include <string_view>

namespace tessary::ui::quick {

namespace {

// One context for the process: it holds the include paths and the compiled files it read.
xkb_context* context()
{
    // Created at the first call and kept until the process ends. A failure is kept as well, so
    // both ways of making a Keymap check for null.
    static xkb_context* const shared = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    return shared;
}

std::shared_ptr<xkb_keymap> owned(xkb_keymap* keymap)
{
    if (!keymap)
        return nullptr;
    // Takes over the one reference the caller got from xkbcommon; copies of a Keymap then share
    // it.
    return std::shared_ptr<xkb_keymap>(keymap, xkb_keymap_unref);
}

bool isDeadKey(xkb_keysym_t symbol)
{
    std::array<char, 64> name{};
    return xkb_keysym_get_name(symbol, name.data(), name.size()) > 0 &&
           std::string_view(name.data()).starts_with("dead_");
}

// Whitespace, line ends and control characters at either end say nothing a label could show.
std::string trimmed(std::string_view text)
{
    const auto blank = [](char character) {
        // A plain char may be signed, and the bytes of UTF-8 text would then be negative and count
        // as blank: the first byte of "é", 0xC3, would be -61 and so below 0x20.
        const auto byte = static_cast<unsigned char>(character);
        return byte <= 0x20 || byte == 0x7f;
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

xcb_connection_t* applicationConnection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

KeyboardLayout::Keymap::Keymap(std::shared_ptr<xkb_keymap> keymap, std::uint32_t group)
    : keymap_(std::move(keymap)), group_(group)
{
}

std::optional<KeyboardLayout::Keymap> KeyboardLayout::Keymap::named(const std::string& layout,
                                                                    const std::string& variant)
{
    if (!context())
        return std::nullopt;
    // The evdev rules number keys as X does on Linux, evdev code + 8, so the same key number works
    // for a compiled layout and the server's.
    const xkb_rule_names names{.rules = "evdev",
                               .model = "pc105",
                               .layout = layout.c_str(),
                               .variant = variant.empty() ? nullptr : variant.c_str(),
                               .options = nullptr};
    auto keymap = owned(xkb_keymap_new_from_names(context(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    return Keymap(std::move(keymap), 0);
}

std::optional<KeyboardLayout::Keymap> KeyboardLayout::Keymap::current()
{
    xcb_connection_t* connection = applicationConnection();
    if (!connection || !context())
        return std::nullopt;
    // xkbcommon needs the extension set up on the connection before its other X11 calls.
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
    if (device == -1)
        return std::nullopt;
    auto keymap = owned(xkb_x11_keymap_new_from_device(context(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return std::nullopt;
    // The state serves only to read the group in effect now. The Keymap keeps that number and does
    // not follow a later switch of group.
    xkb_state* state = xkb_x11_state_new_from_device(keymap.get(), connection, device);
    if (!state)
        return std::nullopt;
    const xkb_layout_index_t group = xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE);
    xkb_state_unref(state);
    return Keymap(std::move(keymap), group);
}

std::optional<std::string> KeyboardLayout::Keymap::name(std::uint16_t keyCode) const
{
    const auto key = DesktopKeys::xKeyCode(keyCode);
    if (!key)
        return std::nullopt;
    xkb_state* state = xkb_state_new(keymap_.get());
    if (!state)
        return std::nullopt;
    // No modifier held, in the layout group the keyboard is in.
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, group_);
    std::optional<std::string> printed;
    // This gives NoSymbol also for a key that yields several symbols at once, so such a key has no
    // name.
    const xkb_keysym_t symbol = xkb_state_key_get_one_sym(state, *key);
    if (symbol != XKB_KEY_NoSymbol && !isDeadKey(symbol)) {
        std::array<char, 64> text{};
        // Return gives a carriage return and Space a blank: both have text here, but trimming
        // empties it and the key stays without a name.
        if (xkb_state_key_get_utf8(state, *key, text.data(), text.size()) > 0)
            if (std::string found = trimmed(text.data()); !found.empty())
                printed = std::move(found);
    }
    xkb_state_unref(state);
    return printed;
}

std::string KeyboardLayout::Keymap::display(std::uint16_t keyCode, Shortcut::Modifiers modifiers) const
{
    return KeyNames::display(name(keyCode), keyCode, modifiers);
}

std::optional<std::string> KeyboardLayout::name(std::uint16_t keyCode)
{
    const auto keymap = Keymap::current();
    return keymap ? keymap->name(keyCode) : std::nullopt;
}

std::string KeyboardLayout::display(std::uint16_t keyCode, Shortcut::Modifiers modifiers)
{
    return KeyNames::display(name(keyCode), keyCode, modifiers);
}

} // namespace tessary::ui::quick
