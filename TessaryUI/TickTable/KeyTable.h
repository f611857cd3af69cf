#pragma once

#include "TessaryUI/TickTable/Coordinator.h"

#include <cstdint>
#include <memory>

namespace tessary::ui::ticktable {

/// A key press as the Mac reports it: its key code and its modifier flags.
struct KeyPress {
    unsigned short keyCode = 0;
    std::uint64_t modifierFlags = 0;

    // The Mac's key codes and modifier flags the table reads.
    static constexpr unsigned short returnKey = 36;
    static constexpr unsigned short keypadEnter = 76;
    static constexpr unsigned short space = 49;
    static constexpr unsigned short downArrow = 125;
    static constexpr unsigned short upArrow = 126;
    static constexpr std::uint64_t shift = 0x20000;
    static constexpr std::uint64_t control = 0x40000;
    static constexpr std::uint64_t option = 0x80000;
    static constexpr std::uint64_t command = 0x100000;
    static constexpr std::uint64_t numericPad = 0x200000;
    static constexpr std::uint64_t function = 0x800000;
};

/// The keys of a focused tick table: Return and keypad Enter open the highlighted row, Space ticks it,
/// and the Up and Down arrows move the highlight. It holds its coordinator weakly.
template <typename ID, typename Hash = std::hash<ID>>
class KeyTable {
public:
    std::weak_ptr<Coordinator<ID, Hash>> keys;

    /// Whether the table handled the key; a key it leaves goes to the table's own handling. With
    /// Command, Option or Control held every key is left; Shift and the flags arrow keys carry are not.
    bool keyDown(const KeyPress& press) const
    {
        const auto coordinator = keys.lock();
        if (!coordinator || (press.modifierFlags & (KeyPress::command | KeyPress::option | KeyPress::control)) != 0)
            return false;
        switch (press.keyCode) {
        case KeyPress::returnKey:
        case KeyPress::keypadEnter:
            coordinator->openSelected();
            return true;
        case KeyPress::space:
            coordinator->tickSelected();
            return true;
        case KeyPress::downArrow:
            coordinator->move(+1);
            return true;
        case KeyPress::upArrow:
            coordinator->move(-1);
            return true;
        default:
            return false;
        }
    }
};

} // namespace tessary::ui::ticktable
