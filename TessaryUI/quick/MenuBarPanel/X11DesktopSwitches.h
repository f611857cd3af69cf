#pragma once

#include "TessaryUI/MenuBarPanel/MenuBarPanel.h"

#include <QAbstractNativeEventFilter>
#include <QRectF>

#include <cstdint>
#include <functional>

namespace tessary::ui::quick {

/// Word of a switch of desktops from the X server: the window manager names the current desktop in the
/// root window's property _NET_CURRENT_DESKTOP, and every change of it is a switch. Without an X server
/// no switch is ever told.
class X11DesktopSwitches : public DesktopSwitches, private QAbstractNativeEventFilter {
public:
    X11DesktopSwitches();
    ~X11DesktopSwitches() override;

    void watch(std::function<void()> switched) override;
    void stop() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    void* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t atom_ = 0;
    bool filtering_ = false;
    std::function<void()> switched_;
};

/// What the X server tells of the pointer as the panel loses the keys: whether its left or right button
/// is down, and whether it is over `button` (Qt's global coordinates). Without an X server, no press.
FocusLoss x11FocusLoss(const QRectF& button);

} // namespace tessary::ui::quick
