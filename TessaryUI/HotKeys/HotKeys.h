#pragma once

// The one registry of a program's global hot keys: shortcuts that work while another program is in
// front. Main thread only.

#include "TessaryKit/keys/Shortcut.h"
#include "TessaryUI/HotKeys/HotKeyRegistrar.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tessary::ui {

class HotKeys {
public:
    using Handler = std::function<void(const std::string& name)>;
    using Refusal = std::function<void(const std::set<std::string>& names)>;

    /// The signature of every id this registry hands out, the four characters "QYRN".
    static constexpr std::uint32_t signature =
        std::uint32_t('Q') << 24 | std::uint32_t('Y') << 16 | std::uint32_t('R') << 8 | std::uint32_t('N');
    /// What the shortcut field holds the hot keys with while it listens.
    static constexpr const char* recordingHold = "recording";

    explicit HotKeys(std::shared_ptr<HotKeyRegistrar> registrar);
    ~HotKeys();
    HotKeys(const HotKeys&) = delete;
    HotKeys& operator=(const HotKeys&) = delete;

    /// The program's one registry, made on first use over a registrar that refuses every key until the
    /// program hands it the window system's (`useRegistrar`; a Qt program, `quick::liveHotKeyRegistrar()`).
    static HotKeys& shared();

    /// Unregisters everything from the registrar in use, then registers the bindings again with `registrar`.
    void useRegistrar(std::shared_ptr<HotKeyRegistrar> registrar);

    /// Replaces the bindings (name to keys) and the handler, then registers them.
    void set(std::map<std::string, Shortcut> bindings, Handler handler);
    /// Registers every binding again, numbered 1, 2, 3... in name order, unless held; the names the
    /// system refused, which `onRefused` hears too when there are any.
    std::set<std::string> apply();
    /// Adds (`on`) or removes a reason to keep every hot key unregistered; registers again only when the
    /// first reason comes or the last one goes.
    void hold(const std::string& reason, bool on);
    bool isHeld() const { return !holds_.empty(); }
    std::size_t registeredCount() const { return refs_.size(); }

    /// Heard with the names the system refused at each registration that refused any.
    Refusal onRefused;

    /// A press of the registered keys with this id: the handler hears its binding's name, when the number
    /// is still one of this pass. The signature is not compared.
    void pressed(HotKeyID id);

    /// Whether a program binds hot keys at all: always when it takes no switches; otherwise never under
    /// the test host, and not when "--no-hotkeys" is among its arguments.
    static bool allowed(const std::vector<std::string>& arguments, bool allowsSwitches, bool testHost);

private:
    void unregisterAll();
    /// Unregisters everything and leaves the registrar without a place for presses.
    void detach();

    std::shared_ptr<HotKeyRegistrar> registrar_;
    std::map<std::uint32_t, HotKeyHandle> refs_;
    std::map<std::uint32_t, std::string> names_;
    std::map<std::string, Shortcut> bindings_;
    Handler handler_;
    std::set<std::string> holds_;
    bool installed_ = false;
};

} // namespace tessary::ui
