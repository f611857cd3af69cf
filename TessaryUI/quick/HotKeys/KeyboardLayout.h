#pragma once

#include "TessaryKit/keys/Shortcut.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xkb_keymap;

namespace tessary::ui::quick {

/// The names of keys as the keyboard's layout prints them: the Mac key that is Y on a US keyboard is
/// Z on a German one. Main thread only.
class KeyboardLayout {
public:
    /// The character the X server's layout gives a Mac key now with no modifier held; nothing for a
    /// dead key, a key that gives no character, a key no X server has, and without an X server.
    static std::optional<std::string> name(std::uint16_t keyCode);
    /// The shortcut as written: the modifiers' symbols and the key's name, `name` standing for its
    /// character, else the US layout's (`KeyNames::display`).
    static std::string display(std::uint16_t keyCode, Shortcut::Modifiers modifiers);

    /// One keyboard layout and group.
    class Keymap {
    public:
        /// The layout the X server of the application uses now, in its current group; nothing without
        /// one.
        static std::optional<Keymap> current();
        /// A layout compiled from the XKB names setxkbmap takes ("us", "de", "fr" and a variant);
        /// nothing when they name none.
        static std::optional<Keymap> named(const std::string& layout, const std::string& variant = {});

        std::optional<std::string> name(std::uint16_t keyCode) const;
        std::string display(std::uint16_t keyCode, Shortcut::Modifiers modifiers) const;

    private:
        Keymap(std::shared_ptr<xkb_keymap> keymap, std::uint32_t group);

        std::shared_ptr<xkb_keymap> keymap_;
        std::uint32_t group_ = 0;
    };
};

} // namespace tessary::ui::quick
