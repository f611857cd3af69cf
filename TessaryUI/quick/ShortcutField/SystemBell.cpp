/*
 * Tells the listener first, then rings the X server's bell over Qt's own connection, if there is
 * one.
 */
#include "TessaryUI/quick/ShortcutField/SystemBell.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace tessary::ui::quick {

std::function<void()>& SystemBell::listener()
{
    static std::function<void()> heard;
    return heard;
}

void SystemBell::ring()
{
    // Calling an empty std::function would throw.
    if (listener())
        listener()();
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
        // At the volume the user set for the bell.
        xcb_bell(connection, 0);
        // xcb buffers requests; without the flush the bell could sound late.
        xcb_flush(connection);
    }
}

} // namespace tessary::ui::quick
