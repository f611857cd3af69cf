#pragma once

#include "TessaryUI/LoopLayerView/WindowStack.h"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QtGui/qwindowdefs.h>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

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
/// stacking of the windows below the root, their places, sizes, depths, opacities, shapes and map
/// states. They are asked once; after that each change the server tells of them (the root's
/// substructure events, each window's property and shape events) changes what is known of that window
/// alone, and only what an event does not say is asked, of the windows it concerns. One per
/// application, over the application's own connection, as the hot keys are. Main thread only.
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
    /// Lists the windows below the root afresh, each to be asked about.
    void listStack();
    /// Asks about the windows below the root that events left unknown: what a new window is, an opacity
    /// or a shape that changed. Each asked in one go with the others: two round trips for them all.
    void askChanged();
    /// Stops hearing of the windows below the root and forgets them.
    void forgetStack();
    /// Asks where each followed window whose place changed lies within its window below the root.
    void placeWatched();

    /// A change below the root, while the windows there are followed.
    bool following() const { return compositing_ && stackKnown_; }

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
    /// The number of the first event of SHAPE; 0 when the server has none.
    std::uint8_t shapeEvent_ = 0;
    bool compositing_ = false;
    /// Whether the root's substructure events were asked for here, Qt having asked for none of them.
    bool rootAskedHere_ = false;
    bool lookPending_ = false;

    /// The windows below the root, while a compositor runs and once they were listed.
    WindowStack stack_;
    bool stackKnown_ = false;
    /// The root's size, the screen's.
    double screenWidth_ = 0;
    double screenHeight_ = 0;
    /// Windows below the root to ask about at the next look: what kind each new one is (with its
    /// opacity and shape), whose opacity changed, whose shape changed.
    std::set<std::uint32_t> askKind_;
    std::set<std::uint32_t> askOpacity_;
    std::set<std::uint32_t> askShape_;
    /// What each window below the root draws, as far as its kind says: whether it draws every point of
    /// its shape (an input-output window without an alpha channel), and whether its opacity is below full.
    struct Drawn {
        bool solid = false;
        bool blended = false;
    };
    std::unordered_map<std::uint32_t, Drawn> drawn_;
    /// The windows below the root whose property events were asked for here, with the events this client
    /// asked of each before, given back when the following stops.
    std::unordered_map<std::uint32_t, std::uint32_t> propertiesAsked_;
    /// Where a followed window lies: within which window below the root, how far in from that window's
    /// own origin, and how big. Unknown until asked, and asked again whenever the window changes.
    struct Place {
        std::uint32_t top = 0;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool known = false;
    };
    std::map<WId, Place> places_;
};

} // namespace tessary::ui::quick
