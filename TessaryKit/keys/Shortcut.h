#pragma once

// A keyboard shortcut as the Mac keeps one: a virtual key code, which names the key on the keyboard
// whatever its layout, and the modifier keys held with it.

#include "platform/json/JSONFwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessary {

struct Shortcut {
    /// A set of modifier keys. Bits it does not know are kept as read, so a stored shortcut comes back
    /// as it was written.
    class Modifiers {
    public:
        constexpr Modifiers() = default;
        constexpr explicit Modifiers(std::int64_t raw) : raw_(raw) {}

#define KEY_MODIFIER(name, raw, carbon, event, symbol) static const Modifiers name;
#include "TessaryKit/keys/KeyModifier.def"
#undef KEY_MODIFIER

        /// The members whose bit is set in a Carbon hot-key mask; other bits are ignored.
        static Modifiers fromCarbon(std::int64_t mask);
        /// The members whose flag is set in a key event's modifier flags; Caps Lock, Function, the
        /// numeric pad and Help are ignored.
        static Modifiers fromEventFlags(std::uint64_t flags);

        constexpr std::int64_t rawValue() const { return raw_; }
        /// The Carbon hot-key mask of the members.
        std::uint32_t carbonFlags() const;
        /// The members' symbols in the Mac's order, Control, Option, Shift, Command: "⌃⌥⇧⌘".
        std::string symbols() const;

        constexpr bool isEmpty() const { return raw_ == 0; }
        constexpr bool contains(Modifiers other) const { return (raw_ & other.raw_) == other.raw_; }
        constexpr bool intersects(Modifiers other) const { return (raw_ & other.raw_) != 0; }
        constexpr bool isSubset(Modifiers other) const { return (raw_ & ~other.raw_) == 0; }
        constexpr Modifiers operator|(Modifiers other) const { return Modifiers(raw_ | other.raw_); }
        constexpr Modifiers operator&(Modifiers other) const { return Modifiers(raw_ & other.raw_); }
        /// The members of this set that are not in the other.
        constexpr Modifiers operator-(Modifiers other) const { return Modifiers(raw_ & ~other.raw_); }

        friend constexpr bool operator==(Modifiers, Modifiers) = default;

    private:
        std::int64_t raw_ = 0;
    };

    /// What one key press means while a shortcut is being recorded.
    struct Recording;

    std::uint16_t keyCode = 0;
    Modifiers modifiers;

    /// A system hot key as Carbon reports it; nothing for a key code outside 0...65534 (65535 marks a
    /// hot key without a key).
    static std::optional<Shortcut> fromCarbon(std::int64_t keyCode, std::int64_t carbonModifiers);

    /// What a key press means while recording: a modifier key alone keeps listening; Delete or Forward
    /// Delete alone clears and Escape alone cancels; with Control, Option or Command the keys are set,
    /// Shift included; without them only a function key, or any key when `allowsPlain`, is set.
    static Recording recording(std::uint16_t keyCode, Modifiers modifiers, bool allowsPlain);

    /// Whether the keys make a shortcut: Control, Option or Command held, or a function key. Shift alone
    /// does not count.
    static bool isValid(std::uint16_t keyCode, Modifiers modifiers);

    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

#define KEY_MODIFIER(name, raw, carbon, event, symbol)                                                                 \
    inline constexpr Shortcut::Modifiers Shortcut::Modifiers::name{raw};
#include "TessaryKit/keys/KeyModifier.def"
#undef KEY_MODIFIER

struct Shortcut::Recording {
    enum class Kind {
        set,           ///< record `shortcut`
        cancel,        ///< stop recording, keep the old shortcut
        clear,         ///< remove the shortcut
        needsModifier, ///< refused: the key needs Control, Option or Command
        waiting,       ///< only a modifier key went down; keep listening
    };
    Kind kind = Kind::waiting;
    /// The shortcut to record; only with `set`.
    std::optional<Shortcut> shortcut;

    static Recording set(Shortcut keys) { return {Kind::set, keys}; }
    static Recording cancel() { return {Kind::cancel, std::nullopt}; }
    static Recording clear() { return {Kind::clear, std::nullopt}; }
    static Recording needsModifier() { return {Kind::needsModifier, std::nullopt}; }
    static Recording waiting() { return {Kind::waiting, std::nullopt}; }

    friend bool operator==(const Recording&, const Recording&) = default;
};

/// The modifiers as their raw integer alone.
void to_json(platform::JSON& json, Shortcut::Modifiers modifiers);
void from_json(const platform::JSON& json, Shortcut::Modifiers& modifiers);
/// {"keyCode": 40, "modifiers": 9}; both keys required, the key code within 0...65535.
void to_json(platform::JSON& json, const Shortcut& shortcut);
void from_json(const platform::JSON& json, Shortcut& shortcut);

} // namespace tessary

template <>
struct std::hash<tessary::Shortcut> {
    std::size_t operator()(const tessary::Shortcut& shortcut) const noexcept;
};
