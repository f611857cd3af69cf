#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <map>
#include <set>

QT_BEGIN_NAMESPACE
class QWindow;
QT_END_NAMESPACE

struct xcb_connection_t;

namespace tessary::ui::quick {

/// Which of the application's windows the X server says are fully covered by other windows. Qt keeps a
/// covered window exposed; the server tells each change of how much of a window shows (VisibilityNotify)
/// to the clients that ask for it. One per application, over the application's own connection, as the
/// hot keys are. Main thread only.
class X11Visibility : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    /// The application's; nothing when the application is not on an X server.
    static X11Visibility* forApplication();
    ~X11Visibility() override;

    /// Asks the server to tell of the window's visibility from now on, once each time the window is
    /// mapped (Qt sets the events a window reports afresh when its flags change, before it shows). A
    /// window whose platform window is not made yet is left alone.
    void watch(QWindow* window);
    /// Whether the server last said the window is fully covered. A window the server said nothing of
    /// since it was last mapped counts as not covered: the server tells no state it was not asked for.
    bool covered(const QWindow* window) const;

signals:
    /// The server told that the visibility of the X window `window` changed.
    void changed(WId window);

private:
    explicit X11Visibility(xcb_connection_t* connection);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    xcb_connection_t* connection_;
    std::map<WId, bool> covered_;
    std::set<WId> asked_;
};

} // namespace tessary::ui::quick
