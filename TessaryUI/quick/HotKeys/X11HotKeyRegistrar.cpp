/*
 * Holds global hot keys as X key grabs and reports their presses through Qt's native event filter.
 * add() grabs a binding in its four lock states and files it under a new handle; the filter looks
 * up each key press on the root window among the filed grabs and calls the handler given to
 * install(). remove() and the destructor release the same four. The map has to mirror what the
 * server granted, so a binding is filed only after all four grabs went through.
 */
#include "TessaryUI/quick/HotKeys/X11HotKeyRegistrar.h"

#include "TessaryKit/keys/Shortcut.h"
#include "TessaryUI/HotKeys/DesktopKeys.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace tessary::ui::quick {

namespace {

// Caps Lock and Num Lock change the state a key comes with but not the hot key: each binding is
// grabbed once per combination of the two.
constexpr std::array<std::uint16_t, 4> lockStates = {0, DesktopKeys::xLockMask, DesktopKeys::xNumLockMask,
                                                     DesktopKeys::xLockMask | DesktopKeys::xNumLockMask};

// The modifier bits a binding can hold: an event's other bits (the locks, the layout group) are not
// compared.
const std::uint16_t bindingModifiers =
    DesktopKeys::xModifiers(Shortcut::Modifiers::control | Shortcut::Modifiers::option | Shortcut::Modifiers::shift |
                            Shortcut::Modifiers::command);

} // namespace

X11HotKeyRegistrar::X11HotKeyRegistrar(xcb_connection_t* connection, std::uint32_t root)
    : connection_(connection), root_(root)
{
}

X11HotKeyRegistrar::~X11HotKeyRegistrar()
{
    // The application may be gone before the registrar, and the filter list with it.
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [handle, grab] : grabs_)
        for (const std::uint16_t locks : lockStates)
            ungrab(grab, locks);
    // The ungrab requests only wait in xcb's buffer; unflushed, the server would keep the keys
    // grabbed until something else sent them.
    xcb_flush(connection_);
}

std::shared_ptr<X11HotKeyRegistrar> X11HotKeyRegistrar::forApplication()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return nullptr;
    return std::make_shared<X11HotKeyRegistrar>(connection, screens.data->root);
}

void X11HotKeyRegistrar::install(std::function<void(HotKeyID)> pressed)
{
    // A second call replaces the handler, while the filter is installed just once.
    pressed_ = std::move(pressed);
    if (!filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
}

std::optional<HotKeyHandle> X11HotKeyRegistrar::add(std::uint16_t keyCode, std::uint32_t carbonModifiers, HotKeyID id)
{
    const auto key = DesktopKeys::xKeyCode(keyCode);
    if (!key)
        return std::nullopt;
    const Grab grab{*key, DesktopKeys::xModifiers(Shortcut::Modifiers::fromCarbon(carbonModifiers)), id};
    // The server lets a client grab the same keys twice, the second grab replacing the first.
    for (const auto& [handle, held] : grabs_)
        if (held.key == grab.key && held.modifiers == grab.modifiers)
            return std::nullopt;

    // All four requests are queued before the first answer is awaited, which saves waiting for the
    // server once per request.
    std::array<xcb_void_cookie_t, lockStates.size()> cookies{};
    // The 0 is owner_events: presses are then reported relative to the grab window, which is what
    // lets the filter compare the event's window with the root.
    for (std::size_t index = 0; index < lockStates.size(); ++index)
        cookies[index] = xcb_grab_key_checked(connection_, 0, root_, grab.modifiers | lockStates[index], grab.key,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    std::array<bool, lockStates.size()> held{};
    bool refused = false;
    for (std::size_t index = 0; index < lockStates.size(); ++index) {
        // Null means the grab was granted; an error is allocated by xcb and is the caller's to
        // free. The loop goes on after a refusal, since the rollback needs to know the outcome of
        // all four.
        xcb_generic_error_t* error = xcb_request_check(connection_, cookies[index]);
        held[index] = error == nullptr;
        refused = refused || error != nullptr;
        std::free(error);
    }
    // All or nothing: if another program holds the keys only with Num Lock on, the other three
    // grabs are given back, or the hot key would work in some lock states and not in others.
    if (refused) {
        for (std::size_t index = 0; index < lockStates.size(); ++index)
            if (held[index])
                ungrab(grab, lockStates[index]);
        xcb_flush(connection_);
        return std::nullopt;
    }
    // Handles count up from 1 and are not given out again after a removal, so an old handle cannot
    // remove a newer binding.
    const HotKeyHandle handle = ++lastHandle_;
    grabs_.emplace(handle, grab);
    return handle;
}

void X11HotKeyRegistrar::remove(HotKeyHandle handle)
{
    const auto found = grabs_.find(handle);
    if (found == grabs_.end())
        return;
    for (const std::uint16_t locks : lockStates)
        ungrab(found->second, locks);
    xcb_flush(connection_);
    grabs_.erase(found);
}

void X11HotKeyRegistrar::ungrab(const Grab& grab, std::uint16_t locks)
{
    xcb_ungrab_key(connection_, grab.key, root_, grab.modifiers | locks);
}

bool X11HotKeyRegistrar::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !pressed_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent with SendEvent; the other seven hold the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != root_)
        return false;
    // With Num Lock on, a press carries its bit beside the binding's modifiers. Masking drops it,
    // so the four grabs of a binding all match its one entry.
    const std::uint16_t modifiers = press->state & bindingModifiers;
    for (const auto& [handle, grab] : grabs_) {
        if (grab.key == press->detail && grab.modifiers == modifiers) {
            // The handler may register again, which changes the grabs under this loop.
            const HotKeyID id = grab.id;
            // Copied because the handler may call install(), which would replace the function
            // while it runs. Returning right after the call also keeps the loop from using an
            // iterator the handler may have made invalid.
            const std::function<void(HotKeyID)> pressed = pressed_;
            pressed(id);
            return true;
        }
    }
    return false;
}

std::shared_ptr<HotKeyRegistrar> liveHotKeyRegistrar()
{
    if (auto x11 = X11HotKeyRegistrar::forApplication())
        return x11;
    // Callers get a registrar either way and need no check for null.
    return std::make_shared<RefusingHotKeyRegistrar>();
}

} // namespace tessary::ui::quick
