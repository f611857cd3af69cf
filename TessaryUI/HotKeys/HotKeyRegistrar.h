#pragma once

// Where global hot keys are registered with the window system: the live registrar grabs keys on the X
// server, tests record.

#include <cstdint>
#include <functional>
#include <optional>

namespace tessary::ui {

/// A registered hot key's identity: the registry's four-character signature and a number.
struct HotKeyID {
    std::uint32_t signature = 0;
    std::uint32_t number = 0;
    friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

/// The window system's handle of one registered hot key.
using HotKeyHandle = std::uint64_t;

class HotKeyRegistrar {
public:
    virtual ~HotKeyRegistrar() = default;
    /// Where the presses of registered keys go from now on, on the main thread: called once by the
    /// registry that uses it, and with nothing when that registry lets it go.
    virtual void install(std::function<void(HotKeyID)> pressed) = 0;
    /// Registers the keys (a Mac key code and a Carbon modifier mask) under `id`; nothing when the
    /// system refuses them.
    virtual std::optional<HotKeyHandle> add(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id) = 0;
    /// Unregisters a hot key; a handle it does not know is ignored.
    virtual void remove(HotKeyHandle handle) = 0;
};

/// Refuses every hot key: where no window system lends its keys (Wayland, no screen).
class RefusingHotKeyRegistrar : public HotKeyRegistrar {
public:
    void install(std::function<void(HotKeyID)>) override {}
    std::optional<HotKeyHandle> add(std::uint16_t, std::uint32_t, HotKeyID) override { return std::nullopt; }
    void remove(HotKeyHandle) override {}
};

} // namespace tessary::ui
