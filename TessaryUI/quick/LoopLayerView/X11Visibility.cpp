#include "TessaryUI/quick/LoopLayerView/X11Visibility.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace tessary::ui::quick {

X11Visibility* X11Visibility::forApplication()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    // One for the application object's lifetime: a new application object gets a new one.
    static QPointer<X11Visibility> shared;
    if (shared)
        return shared;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    shared = new X11Visibility(connection);
    shared->setParent(application);
    return shared;
}

X11Visibility::X11Visibility(xcb_connection_t* connection) : connection_(connection)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Visibility::~X11Visibility()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Visibility::watch(QWindow* window)
{
    if (!window || !window->handle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    if (!asked_.insert(id).second)
        return;
    // The events a client asks of a window are one mask per client: Qt's own must stay asked for.
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr);
    if (!attributes)
        return;
    const std::uint32_t mask = attributes->your_event_mask;
    std::free(attributes);
    if (mask & XCB_EVENT_MASK_VISIBILITY_CHANGE)
        return;
    const std::uint32_t asked = mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(connection_, id, XCB_CW_EVENT_MASK, &asked);
    xcb_flush(connection_);
}

bool X11Visibility::covered(const QWindow* window) const
{
    if (!window || !window->handle())
        return false;
    const auto found = covered_.find(window->winId());
    return found != covered_.end() && found->second;
}

bool X11Visibility::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        const bool covered = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
        auto [entry, added] = covered_.try_emplace(visibility->window, covered);
        if (added || entry->second != covered) {
            entry->second = covered;
            emit changed(visibility->window);
        }
        break;
    }
    case XCB_UNMAP_NOTIFY: {
        // The server tells the state afresh when the window is mapped again.
        const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
        asked_.erase(unmap->window);
        if (covered_.erase(unmap->window) > 0)
            emit changed(unmap->window);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t window = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
        covered_.erase(window);
        asked_.erase(window);
        break;
    }
    default:
        break;
    }
    // Qt's own handling of the window's events goes on.
    return false;
}

} // namespace tessary::ui::quick
