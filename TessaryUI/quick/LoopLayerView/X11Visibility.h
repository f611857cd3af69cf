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

/// Which of the application's windows are fully covered by other windows on the X server. Qt keeps a
/// covered window exposed. Without a compositor the server tells each change of how much of a window
/// shows (VisibilityNotify) to the clients that ask for it. A compositing manager (one owns the
/// selection _NET_WM_CM_S<screen>) has the server draw every window off screen, and the server then
/// tells each window that it shows whole: while one runs, what covers a window is worked out from the
/// stacking of the windows below the root, their places, sizes, depths and map states, afresh after each
/// change of them the server tells. One per application, over the application's own connection, as the
/// hot keys are. Main thread only.
class X11Visibility : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    /// The application's; nothing when the application is not on an X server.
    static X11Visibility* forApplication();
    ~X11Visibility() override;

    /// Follows the window's coverage from now on: asks the server to tell of its visibility, once each
    /// time the window is mapped (Qt sets the events a window reports afresh when its flags change,
    /// before it shows). A window whose platform window is not made yet is left alone.
    void watch(QWindow* window);
    /// Whether the window is fully covered, as last told or worked out. A window the server said nothing
    /// of since it was last mapped counts as not covered: the server tells no state it was not asked for.
    bool covered(const QWindow* window) const;

signals:
    /// The coverage of the X window `window` may have changed.
    void changed(WId window);

private:
    explicit X11Visibility(xcb_connection_t* connection);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    bool answer(WId window) const;
    /// Emits `changed` for the window when its answer differs from the one last told.
    void tell(WId window);
    /// Learns the window's screen and whether a compositor runs on it, and asks to hear when one starts
    /// or stops; once.
    void followScreen(std::uint32_t window);
    void compositorChanged(bool runs);
    /// Hears of the changes of the windows below the root, or stops.
    void hearRoot(bool hear);
    /// Works out the coverage once the events of this turn of the event loop are in.
    void lookSoon();
    void look();

    xcb_connection_t* connection_;
    /// What VisibilityNotify said, per window.
    std::map<WId, bool> covered_;
    std::set<WId> asked_;
    /// The windows followed, and what was last told of each.
    std::map<WId, bool> watched_;
    /// What the stacking says, per followed window, while a compositor runs.
    std::map<WId, bool> stacked_;
    std::uint32_t root_ = 0;
    std::uint32_t compositorSelection_ = 0;
    std::uint32_t opacityAtom_ = 0;
    /// The number of the first event of XFixes; 0 when the server has none.
    std::uint8_t fixesEvent_ = 0;
    bool compositing_ = false;
    /// Whether the root's substructure events were asked for here, Qt having asked for none of them.
    bool rootAskedHere_ = false;
    bool lookPending_ = false;
};

} // namespace tessary::ui::quick
