#pragma once

#include "TessaryUI/HotKeys/HotKeyRegistrar.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <map>
#include <memory>

struct xcb_connection_t;

namespace tessary::ui::quick {

/// Global hot keys on an X server: each binding is a grab of its keys on the root window over the
/// application's own connection, so that the server sends the keys to this application whichever window
/// has the keyboard. Main thread only.
class X11HotKeyRegistrar : public HotKeyRegistrar, private QAbstractNativeEventFilter {
public:
    /// Grabs on `root` over `connection`, which must outlive the registrar, and sees the application's
    /// X events from the time a registry installs itself.
    X11HotKeyRegistrar(xcb_connection_t* connection, std::uint32_t root);
    /// Lets go of every grab.
    ~X11HotKeyRegistrar() override;

    /// The registrar over the application's connection to its X server; nothing when the application
    /// is not on one (Wayland, no screen).
    static std::shared_ptr<X11HotKeyRegistrar> forApplication();

    void install(std::function<void(HotKeyID)> pressed) override;
    /// Grabs the keys once with each state of Caps Lock and Num Lock, so that neither changes them.
    /// Refused for a key no X server has, for keys this registrar holds already, and when another
    /// program holds them (the server answers BadAccess), letting go of the grabs it got.
    std::optional<HotKeyHandle> add(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id) override;
    void remove(HotKeyHandle handle) override;

private:
    struct Grab {
        std::uint8_t key = 0;
        std::uint16_t modifiers = 0;
        HotKeyID id;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void ungrab(const Grab& grab, std::uint16_t locks);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::function<void(HotKeyID)> pressed_;
    bool filtering_ = false;
    std::map<HotKeyHandle, Grab> grabs_;
    HotKeyHandle lastHandle_ = 0;
};

/// The hot-key registrar of the window system the application runs on: X11's, or one that refuses
/// every binding where it is not on an X server.
std::shared_ptr<HotKeyRegistrar> liveHotKeyRegistrar();

} // namespace tessary::ui::quick
