/*
 * Works out which windows lie fully hidden under others, by one of two ways at a time. Without a
 * compositing manager the server's visibility events fill `covered_`; while one runs, a model of
 * the root's children is kept in `stack_`, and `look` computes `stacked_` from it. The native
 * event filter updates that model and marks what must be asked again, and a queued `look` then
 * asks, in the order list, kinds, places, comparison. `watch` enters a window and sets this going
 * with the first one; `tell` emits `changed` when a watched window's answer flips.
 */
#include "TessaryUI/quick/LoopLayerView/X11Visibility.h"

#include "TessaryUI/LoopLayerView/WindowCover.h"
#include "TessaryUI/quick/Glue/Xcb.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessary::ui::quick {

namespace {

using xcb::owned;

/// The reply to `cookie`; nothing when the server answered with an error, as it does of a window gone
/// since it was heard of. The error is not handed on to Qt, which would print it.
template <typename Function, typename Cookie>
auto reply(xcb_connection_t* connection, Function function, Cookie cookie)
{
    xcb_generic_error_t* error = nullptr;
    auto answer = owned(function(connection, cookie, &error));
    // xcb leaves the error to the caller to free; when there was none, this frees null, which does
    // nothing.
    std::free(error);
    return answer;
}

/// A request that needs no answer, about a window that may be gone: an error is dropped.
void discard(xcb_connection_t* connection, xcb_void_cookie_t cookie) { xcb_discard_reply(connection, cookie.sequence); }

} // namespace

X11Visibility* X11Visibility::forApplication()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application)
        return nullptr;
    // One for the application object's lifetime: a new application object gets a new one.
    static QPointer<X11Visibility> shared;
    if (shared)
        return shared;
    xcb_connection_t* connection = xcb::applicationConnection();
    // `shared` stays empty without a connection, so a later call tries again.
    if (!connection)
        return nullptr;
    shared = new X11Visibility(connection);
    // Being its child, the object goes with the application, and the QPointer then turns null.
    shared->setParent(application);
    return shared;
}

X11Visibility::X11Visibility(xcb_connection_t* connection) : connection_(connection)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// What was asked of the root goes with the application's connection, which is closed before this goes.
X11Visibility::~X11Visibility()
{
    // When the application's destructor deletes its children, `instance()` is already null.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11Visibility::watch(QWindow* window)
{
    // `winId()` would create the native window, so a window without a handle is left for a later
    // call.
    if (!window || !window->handle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A window already watched keeps the answer last told, so watching it again does not repeat
    // the news.
    watched_.try_emplace(id, false);
    places_[id].known = false;
    // Needs a window that exists, to learn its root from; after the first success it returns at
    // once.
    followScreen(id);
    if (compositing_)
        lookSoon();
    // The rest is done once per window until it is unmapped or destroyed, since both take its id
    // out of `asked_`.
    if (!asked_.insert(id).second)
        return;
    // The events a client asks of a window are one mask per client: Qt's own must stay asked for.
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr));
    if (!attributes)
        return;
    const std::uint32_t mask = attributes->your_event_mask;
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
    return answer(window->winId());
}

bool X11Visibility::answer(WId window) const
{
    // A compositing manager has windows drawn off screen, and the server then reports them as
    // unobscured; its word counts only while none runs. A window missing from the chosen map
    // counts as not covered.
    const std::map<WId, bool>& told = compositing_ ? stacked_ : covered_;
    const auto found = told.find(window);
    return found != told.end() && found->second;
}

void X11Visibility::tell(WId window)
{
    const auto found = watched_.find(window);
    if (found == watched_.end()) {
        // With no earlier answer to compare with, the news is passed on as it comes.
        emit changed(window);
        return;
    }
    // For a watched window the answer in force decides: while a compositing manager runs, a
    // visibility event changes `covered_` but not this answer, and nothing is emitted.
    const bool now = answer(window);
    if (found->second == now)
        return;
    // Stored before the signal, so that a receiver leading back here does not set off the same
    // news again.
    found->second = now;
    emit changed(window);
}

void X11Visibility::followScreen(std::uint32_t window)
{
    // The screen is looked up once; if the geometry request fails, `root_` stays 0 and the next
    // `watch` tries again.
    if (root_)
        return;
    const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry)
        return;
    root_ = geometry->root;
    // The selection's name ends in the screen's number, counted in the order of the setup: the
    // first screen gives `_NET_WM_CM_S0`.
    int number = 0;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem;
         xcb_screen_next(&screen), ++number)
        if (screen.data->root == root_)
            break;
    compositorSelection_ = xcb::atomNamed(connection_, "_NET_WM_CM_S" + std::to_string(number));
    opacityAtom_ = xcb::atomNamed(connection_, "_NET_WM_WINDOW_OPACITY");
    // Qt has told the server the version of XFixes it speaks on this connection, for its clipboard.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (fixes && fixes->present && compositorSelection_ != XCB_ATOM_NONE) {
        // Extension events are numbered from a base the server assigns; a base of 0 marks the
        // extension as absent in the event filter.
        fixesEvent_ = fixes->first_event;
        xcb_xfixes_select_selection_input(connection_, root_, compositorSelection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    if (shape && shape->present)
        shapeEvent_ = shape->first_event;
    // The owner is read after its changes were asked for, so one that comes or goes in between is
    // still heard of.
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, compositorSelection_), nullptr));
    compositorChanged(owner && owner->owner != XCB_NONE);
}

void X11Visibility::compositorChanged(bool runs)
{
    // Set first, because `answer` picks its map by it and `tell` below must already read the new
    // one.
    compositing_ = runs;
    hearRoot(runs);
    if (runs)
        lookSoon();
    else
        forgetStack();
    // Goes over a copy, as a receiver of `changed` may call `watch` and add to `watched_`. When a
    // manager has just started, `stacked_` is empty, so each window counts as seen until the
    // queued look.
    for (const auto& [window, told] : std::map<WId, bool>(watched_))
        tell(window);
}

void X11Visibility::hearRoot(bool hear)
{
    // `rootAskedHere_` is true only while the event bit on the root was added here, so turning off
    // what was not turned on here does nothing.
    if (!root_ || hear == rootAskedHere_)
        return;
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    if (!attributes)
        return;
    std::uint32_t mask = attributes->your_event_mask;
    // The events already come to this client for another of its users; the flag stays false, so
    // the bit is not taken away later and the events still reach Qt.
    if (hear && (mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY))
        return;
    // The mask was read just now, and one bit of it changes: what else this client asked of the
    // root stays asked for.
    mask = hear ? mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : mask & ~XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    rootAskedHere_ = hear;
}

void X11Visibility::lookSoon()
{
    if (lookPending_)
        return;
    lookPending_ = true;
    // A window moved or stacked anew tells of it in several events; one look follows them all.
    QMetaObject::invokeMethod(this, &X11Visibility::look, Qt::QueuedConnection);
}

void X11Visibility::look()
{
    // Cleared before the work, so news that arrives from here on can queue another look.
    lookPending_ = false;
    // The manager may have gone between the queueing and this call.
    if (!compositing_ || watched_.empty())
        return;
    // The order counts: the list names the windows to ask about, the answers give their frames,
    // and a watched window's place is laid over the frame of its top window.
    if (!stackKnown_)
        listStack();
    askChanged();
    placeWatched();
    const tessary::Rect screen(0, 0, screenWidth_, screenHeight_);
    for (const auto& [window, told] : std::map<WId, bool>(watched_)) {
        const auto found = places_.find(window);
        const StackedWindow* top =
            found == places_.end() || !found->second.known ? nullptr : stack_.find(found->second.top);
        // A window whose place is not known, or whose window below the root is not, counts as seen.
        if (!top) {
            stacked_[window] = false;
        } else {
            const Place& place = found->second;
            // The frame includes the border, while the place is counted from inside it. With a
            // frame at (100, 50), a border of 2 and a place of (5, 20), the area starts at (107,
            // 72).
            const tessary::Rect area(top->frame.minX() + top->border + place.x,
                                     top->frame.minY() + top->border + place.y, place.width, place.height);
            stacked_[window] = coveredWhole(area, screen, top->id, stack_.windows());
        }
        tell(window);
    }
}

void X11Visibility::listStack()
{
    const auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    const auto rootGeometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    // `stackKnown_` stays false on failure, so the next look lists again.
    if (!tree || !rootGeometry)
        return;
    stackKnown_ = true;
    screenWidth_ = rootGeometry->width;
    screenHeight_ = rootGeometry->height;
    // The children bottom first; what each is, is asked with the others'.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<StackedWindow> windows;
    windows.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index) {
        // Just the id is set here; `askChanged` fills in frame, border and mapping, because the id
        // also goes into `askKind_`.
        windows.push_back({.id = children[index]});
        askKind_.insert(children[index]);
    }
    stack_.reset(std::move(windows));
    // The ancestors found earlier may no longer be children of the root, so each place is looked
    // up anew.
    for (auto& [window, place] : places_)
        place.known = false;
}

void X11Visibility::askChanged()
{
    if (askKind_.empty() && askOpacity_.empty() && askShape_.empty())
        return;
    // Qt's own windows keep the events Qt asked of them: it asks for their property events itself.
    std::set<std::uint32_t> own;
    for (const QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            own.insert(static_cast<std::uint32_t>(window->winId()));

    // First what a new window is and the events this client asks of it, then its events are asked
    // for and only then its opacity and shape are read: a change after that is told.
    struct Kind {
        std::uint32_t id;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
    };
    std::vector<Kind> kinds;
    // All requests go out before the first reply is read, so fifty windows cost about one wait for
    // the server instead of a hundred.
    for (const std::uint32_t window : askKind_)
        kinds.push_back(
            {window, xcb_get_window_attributes(connection_, window), xcb_get_geometry(connection_, window)});
    for (const Kind& kind : kinds) {
        const auto attributes = reply(connection_, xcb_get_window_attributes_reply, kind.attributes);
        const auto geometry = reply(connection_, xcb_get_geometry_reply, kind.geometry);
        StackedWindow* window = stack_.find(kind.id);
        // Gone since it was heard of.
        if (!attributes || !geometry || !window) {
            // Without a reply there is nothing to compare with, so the window leaves the model and
            // takes no part in covering others.
            stack_.remove(kind.id);
            drawn_.erase(kind.id);
            continue;
        }
        const double border = geometry->border_width;
        // The server gives the outer corner but a size without the border: a width of 300 with a
        // border of 2 makes a frame 304 wide.
        window->frame =
            tessary::Rect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        window->border = border;
        window->mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        // An input-only window draws nothing, and one of depth 32 can carry transparency; neither
        // is taken to hide what lies below.
        drawn_[kind.id].solid = attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && geometry->depth != 32;
        if (shapeEvent_)
            discard(connection_, xcb_shape_select_input_checked(connection_, kind.id, 1));
        const std::uint32_t mask = attributes->your_event_mask;
        if (!own.contains(kind.id) && !(mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
            // The event mask is replaced as a whole, so the new bit is added to what this client
            // already asks of the window.
            const std::uint32_t asked = mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
            discard(connection_, xcb_change_window_attributes_checked(connection_, kind.id, XCB_CW_EVENT_MASK, &asked));
            // Keeps the mask from before the change, for `forgetStack` to put back; `try_emplace`
            // lets the first one stand if the window is asked about twice.
            propertiesAsked_.try_emplace(kind.id, mask);
        }
        // Opacity and shape of a window just learnt of join those whose events named them, and one
        // pass below reads them all.
        askOpacity_.insert(kind.id);
        askShape_.insert(kind.id);
    }
    askKind_.clear();

    struct Look {
        std::uint32_t id;
        // Each cookie is optional because an event may have called for just one of the two.
        std::optional<xcb_get_property_cookie_t> opacity;
        std::optional<xcb_shape_query_extents_cookie_t> shape;
    };
    std::map<std::uint32_t, Look> looks;
    // A window that left the model since it was marked is skipped.
    for (const std::uint32_t window : askOpacity_)
        if (stack_.find(window))
            looks[window].opacity = xcb_get_property(connection_, 0, window, opacityAtom_, XCB_ATOM_CARDINAL, 0, 1);
    if (shapeEvent_)
        for (const std::uint32_t window : askShape_)
            if (stack_.find(window))
                looks[window].shape = xcb_shape_query_extents(connection_, window);
    askOpacity_.clear();
    askShape_.clear();
    std::map<std::uint32_t, xcb_shape_get_rectangles_cookie_t> rectangles;
    for (auto& [id, asked] : looks) {
        StackedWindow* window = stack_.find(id);
        if (asked.opacity) {
            const auto opacity = reply(connection_, xcb_get_property_reply, *asked.opacity);
            // Only a single 32-bit value other than 0xffffffff counts as blended; a missing
            // property or one of another form leaves the window unblended.
            drawn_[id].blended =
                opacity && opacity->format == 32 && xcb_get_property_value_length(opacity.get()) == 4 &&
                *static_cast<const std::uint32_t*>(xcb_get_property_value(opacity.get())) != 0xffffffffu;
        }
        if (asked.shape) {
            const auto extents = reply(connection_, xcb_shape_query_extents_reply, *asked.shape);
            // The rectangles are fetched for windows that have a bounding shape of their own,
            // which saves the request for plain ones; those lose a shape kept from before.
            if (extents && extents->bounding_shaped)
                rectangles[id] = xcb_shape_get_rectangles(connection_, id, XCB_SHAPE_SK_BOUNDING);
            else if (window)
                window->shape.reset();
        }
        if (window) {
            // Both halves are kept in `drawn_`, so a change of opacity alone can be combined with
            // the depth read earlier.
            const Drawn& drawn = drawn_[id];
            window->opaque = drawn.solid && !drawn.blended;
        }
    }
    for (const auto& [id, cookie] : rectangles) {
        const auto shape = reply(connection_, xcb_shape_get_rectangles_reply, cookie);
        StackedWindow* window = stack_.find(id);
        if (!window)
            continue;
        if (!shape) {
            window->shape.reset();
            continue;
        }
        std::vector<tessary::Rect> parts;
        const xcb_rectangle_t* part = xcb_shape_get_rectangles_rectangles(shape.get());
        const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
        parts.reserve(std::size_t(count));
        for (int index = 0; index < count; ++index)
            parts.emplace_back(part[index].x, part[index].y, part[index].width, part[index].height);
        // A shape without rectangles is stored as an empty list, which differs from no shape: the
        // window then has no area at all.
        window->shape = std::move(parts);
    }
    xcb_flush(connection_);
}

void X11Visibility::forgetStack()
{
    // The masks and the window list are used before they are cleared below; requests about windows
    // already gone fail quietly through `discard`.
    for (const auto& [window, mask] : propertiesAsked_)
        discard(connection_, xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask));
    if (shapeEvent_)
        for (const StackedWindow& window : stack_.windows())
            discard(connection_, xcb_shape_select_input_checked(connection_, window.id, 0));
    xcb_flush(connection_);
    propertiesAsked_.clear();
    drawn_.clear();
    askKind_.clear();
    askOpacity_.clear();
    askShape_.clear();
    stack_.reset({});
    // If a manager starts again, the next look lists the windows from the beginning. `covered_`
    // and `asked_` are left alone, as visibility events go on without it.
    stackKnown_ = false;
    stacked_.clear();
    for (auto& [window, place] : places_)
        place.known = false;
}

void X11Visibility::placeWatched()
{
    for (const auto& [window, told] : watched_) {
        Place& place = places_[window];
        // Places stay valid until an event or a new `watch` clears the flag, so a look without
        // such news sends no request here.
        if (place.known)
            continue;
        const auto id = static_cast<xcb_window_t>(window);
        // The window's own ancestor below the root: itself, or the frame a window manager put around it.
        xcb_window_t top = id;
        // Climbs until the parent is the root: for a client inside a frame, `top` goes from the
        // client to the frame and stops. The limit bounds the number of round trips per window.
        for (int depth = 0; depth < 16; ++depth) {
            const auto up = reply(connection_, xcb_query_tree_reply, xcb_query_tree(connection_, top));
            if (!up || up->parent == root_ || up->parent == XCB_NONE)
                break;
            top = up->parent;
        }
        const auto geometry = reply(connection_, xcb_get_geometry_reply, xcb_get_geometry(connection_, id));
        const auto within =
            reply(connection_, xcb_translate_coordinates_reply, xcb_translate_coordinates(connection_, id, top, 0, 0));
        // The place stays unknown, so the window counts as seen and the next look asks again.
        if (!geometry || !within)
            continue;
        // `x` and `y` are the window's origin as seen from `top`; both are 0 when the window
        // itself lies directly below the root.
        place = {.top = top,
                 .x = double(within->dst_x),
                 .y = double(within->dst_y),
                 .width = double(geometry->width),
                 .height = double(geometry->height),
                 .known = true};
    }
}

bool X11Visibility::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // Returning true from this filter withholds an event from Qt, false passes it on.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event another client sent; without it the number matches the plain
    // event types.
    const std::uint8_t type = event->response_type & 0x7f;
    if (fixesEvent_ && type == fixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
        // Other selections, such as the clipboard's, give the same kind of event, so root and
        // selection are both checked; the event then goes on to Qt.
        if (notify->window == root_ && notify->selection == compositorSelection_)
            compositorChanged(notify->owner != XCB_NONE);
        return false;
    }
    // Only this asks for shape events, of the windows below the root.
    if (shapeEvent_ && type == shapeEvent_ + XCB_SHAPE_NOTIFY) {
        const auto* notify = static_cast<const xcb_shape_notify_event_t*>(message);
        if (following() && notify->shape_kind == XCB_SHAPE_SK_BOUNDING && stack_.find(notify->affected_window)) {
            askShape_.insert(notify->affected_window);
            lookSoon();
        }
        return true;
    }
    // A change below the root, which only this asked to hear of: Qt takes such an event for one of its
    // own (a configure of the root reads the screens afresh) and is not handed it.
    const auto belowRoot = [this](xcb_window_t parent, xcb_window_t window) {
        // The same change can arrive twice, once from the window itself and once from the root;
        // the second kind is handled here.
        if (parent != root_ || window == root_)
            return false;
        if (compositing_)
            lookSoon();
        // Withheld from Qt only if the root's events were asked for here; otherwise another part
        // of this client wants them.
        return rootAskedHere_;
    };
    // A change of a followed window itself moves it within its window below the root.
    const auto moved = [this](xcb_window_t window) {
        const auto found = places_.find(window);
        if (found == places_.end() || !watched_.contains(window))
            return;
        // Marks the place as stale without asking now; the next look fetches it once, however many
        // events came.
        found->second.known = false;
        if (compositing_)
            lookSoon();
    };
    switch (type) {
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        // Recorded while a compositing manager runs too, so an answer is at hand when it stops.
        covered_[visibility->window] = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
        tell(visibility->window);
        return false;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (following() && property->atom == opacityAtom_ && stack_.find(property->window)) {
            askOpacity_.insert(property->window);
            lookSoon();
        }
        return false;
    }
    case XCB_UNMAP_NOTIFY: {
        // The server tells the state afresh when the window is mapped again.
        const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
        // Lets the next `watch` check the event mask again, as it does when a window is shown
        // anew.
        asked_.erase(unmap->window);
        if (covered_.erase(unmap->window) > 0)
            tell(unmap->window);
        // An unmapped window keeps its position in the stacking order, so it is marked and not
        // removed.
        if (following() && unmap->event == root_)
            stack_.setMapped(unmap->window, false);
        return belowRoot(unmap->event, unmap->window);
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
        // Ids can be used again for new windows, so nothing known of the old one may stay behind
        // in these maps.
        covered_.erase(destroy->window);
        asked_.erase(destroy->window);
        watched_.erase(destroy->window);
        stacked_.erase(destroy->window);
        places_.erase(destroy->window);
        if (destroy->event == root_) {
            stack_.remove(destroy->window);
            drawn_.erase(destroy->window);
            // Otherwise `forgetStack` would try to restore the mask of a window that is gone.
            propertiesAsked_.erase(destroy->window);
            askKind_.erase(destroy->window);
            askOpacity_.erase(destroy->window);
            askShape_.erase(destroy->window);
        }
        return belowRoot(destroy->event, destroy->window);
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        // A configure of the root is a change of the screen's size; Qt needs it as well, so it is
        // passed on.
        if (configure->window == root_) {
            screenWidth_ = configure->width;
            screenHeight_ = configure->height;
            if (compositing_)
                lookSoon();
            return false;
        }
        // News from the window itself means it may have moved within its frame. Dragging a framed
        // window moves the frame, reported through the root below, and leaves this place valid.
        if (configure->event == configure->window)
            moved(configure->window);
        if (following() && configure->event == root_) {
            const double border = configure->border_width;
            const tessary::Rect frame(configure->x, configure->y, configure->width + 2 * border,
                                      configure->height + 2 * border);
            // Lying above a window never heard of, the order is lost: the windows are listed again.
            if (!stack_.configure(configure->window, frame, border, configure->above_sibling))
                stackKnown_ = false;
        }
        return belowRoot(configure->event, configure->window);
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(message);
        moved(reparent->window);
        if (following() && reparent->event == root_) {
            // A window brought directly below the root joins the model and is asked about; one
            // taken into another window, as when a manager frames it, leaves it.
            if (reparent->parent == root_) {
                stack_.add({.id = reparent->window});
                askKind_.insert(reparent->window);
            } else {
                stack_.remove(reparent->window);
            }
            // Whether followed windows lie within it or not, their place is asked again.
            for (auto& [window, place] : places_)
                if (place.top == reparent->window)
                    place.known = false;
        }
        return belowRoot(reparent->event, reparent->window);
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        // A manager may have framed the window around the time of mapping, so a watched one has
        // its place asked again.
        if (map->event == map->window)
            moved(map->window);
        if (following() && map->event == root_)
            stack_.setMapped(map->window, true);
        return belowRoot(map->event, map->window);
    }
    case XCB_CREATE_NOTIFY: {
        const auto* create = static_cast<const xcb_create_notify_event_t*>(message);
        // This event has no field for the receiving window, so the parent decides. Position and
        // size come with it; what the window is gets asked in the next look.
        if (following() && create->parent == root_) {
            const double border = create->border_width;
            stack_.add(
                {.id = create->window,
                 .frame = tessary::Rect(create->x, create->y, create->width + 2 * border, create->height + 2 * border),
                 .border = border});
            askKind_.insert(create->window);
        }
        return belowRoot(create->parent, create->window);
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* circulate = static_cast<const xcb_circulate_notify_event_t*>(message);
        // Only the order changes here: the window goes to the top or to the bottom, and its frame
        // stays as it was.
        if (following() && circulate->event == root_)
            stack_.circulate(circulate->window, circulate->place == XCB_PLACE_ON_TOP);
        return belowRoot(circulate->event, circulate->window);
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* gravity = static_cast<const xcb_gravity_notify_event_t*>(message);
        if (following() && gravity->event == root_)
            stack_.move(gravity->window, gravity->x, gravity->y);
        return belowRoot(gravity->event, gravity->window);
    }
    default:
        return false;
    }
}

} // namespace tessary::ui::quick
