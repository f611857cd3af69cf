/*
 * Asks the X server, over the application's own connection, about desktops and the pointer. The
 * constructor finds the root window and the property's atom and subscribes to the root's property
 * changes; watch() then installs a native event filter that calls back when that property changes,
 * until stop() or destruction. x11FocusLoss() keeps no state and queries the pointer at the moment
 * of the call.
 */
#include "TessaryUI/quick/MenuBarPanel/X11DesktopSwitches.h"

#include "TessaryUI/quick/Glue/Xcb.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tessary::ui::quick {

X11DesktopSwitches::X11DesktopSwitches()
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection)
        return;
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return;
    const xcb_atom_t atom = xcb::atomNamed(connection, "_NET_CURRENT_DESKTOP");
    if (atom == XCB_ATOM_NONE)
        return;
    // Set after the early returns, so a connection that is not null also means that root_ and
    // atom_ are known. watch() relies on this.
    connection_ = connection;
    root_ = screens.data->root;
    atom_ = atom;
    // The root's changes of properties reach this client only when it asks for them; Qt may ask for more
    // events of the root already, which must stay asked for.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_), nullptr);
    // The new mask replaces this client's whole mask on the root, hence the OR with the present
    // one: 0x20000 (structure changes) becomes 0x420000 with the property bit 0x400000.
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; without the flush the subscription could wait for some later one.
    xcb_flush(connection);
}

X11DesktopSwitches::~X11DesktopSwitches() { stop(); }

void X11DesktopSwitches::watch(std::function<void()> switched)
{
    switched_ = std::move(switched);
    // A second watch() replaces the callback but does not install the filter again.
    if (connection_ && !filtering_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering_ = true;
    }
}

void X11DesktopSwitches::stop()
{
    // May be called repeatedly, and after the application object has gone.
    switched_ = nullptr;
    if (filtering_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    filtering_ = false;
}

bool X11DesktopSwitches::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !switched_)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 156 & 0x7f is 28, a property notification
    // like a plain 28.
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window == root_ && change->atom == atom_) {
        // The callback may stop the watch: it is called from a copy.
        const std::function<void()> switched = switched_;
        switched();
    }
    // False leaves the event to Qt, which may need it too.
    return false;
}

FocusLoss x11FocusLoss(const QRectF& button)
{
    xcb_connection_t* connection = xcb::applicationConnection();
    if (!connection)
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return {};
    // Waits for the server's answer, so the state is that of the query and not of the event that
    // led here.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screens.data->root), nullptr);
    if (!pointer)
        return {};
    FocusLoss loss;
    // Buttons 1 and 3 are left and right; the middle button does not count as a press.
    loss.mouseDown = (pointer->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3)) != 0;
    // The server counts device pixels; Qt's global coordinates are points.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1;
    // With a ratio of 2, the device pixel (2400, 20) becomes the point (1200, 10). An empty rect
    // contains no point, so without a status item this is false.
    loss.inStatusButton = button.contains(QPointF(pointer->root_x / ratio, pointer->root_y / ratio));
    std::free(pointer);
    return loss;
}

} // namespace tessary::ui::quick
