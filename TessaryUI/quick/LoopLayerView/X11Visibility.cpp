#include "TessaryUI/quick/LoopLayerView/X11Visibility.h"

#include "TessaryUI/LoopLayerView/WindowCover.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace tessary::ui::quick {

namespace {

/// A reply of xcb, freed with it.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> owned(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const std::string& name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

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

// What was asked of the root goes with the application's connection, which is closed before this goes.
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
    watched_.try_emplace(id, false);
    followScreen(id);
    if (compositing_)
        lookSoon();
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
    const std::map<WId, bool>& told = compositing_ ? stacked_ : covered_;
    const auto found = told.find(window);
    return found != told.end() && found->second;
}

void X11Visibility::tell(WId window)
{
    const auto found = watched_.find(window);
    if (found == watched_.end()) {
        emit changed(window);
        return;
    }
    const bool now = answer(window);
    if (found->second == now)
        return;
    found->second = now;
    emit changed(window);
}

void X11Visibility::followScreen(std::uint32_t window)
{
    if (root_)
        return;
    const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry)
        return;
    root_ = geometry->root;
    int number = 0;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screen.rem;
         xcb_screen_next(&screen), ++number)
        if (screen.data->root == root_)
            break;
    compositorSelection_ = atomNamed(connection_, "_NET_WM_CM_S" + std::to_string(number));
    opacityAtom_ = atomNamed(connection_, "_NET_WM_WINDOW_OPACITY");
    // Qt has told the server the version of XFixes it speaks on this connection, for its clipboard.
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (fixes && fixes->present && compositorSelection_ != XCB_ATOM_NONE) {
        fixesEvent_ = fixes->first_event;
        xcb_xfixes_select_selection_input(connection_, root_, compositorSelection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }
    const auto owner = owned(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, compositorSelection_), nullptr));
    compositorChanged(owner && owner->owner != XCB_NONE);
}

void X11Visibility::compositorChanged(bool runs)
{
    compositing_ = runs;
    hearRoot(runs);
    if (runs)
        lookSoon();
    for (const auto& [window, told] : std::map<WId, bool>(watched_))
        tell(window);
}

void X11Visibility::hearRoot(bool hear)
{
    if (!root_ || hear == rootAskedHere_)
        return;
    const auto attributes =
        owned(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    if (!attributes)
        return;
    std::uint32_t mask = attributes->your_event_mask;
    if (hear && (mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY))
        return;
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
    lookPending_ = false;
    if (!compositing_ || watched_.empty())
        return;
    const auto tree = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    const auto rootGeometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr));
    if (!tree || !rootGeometry)
        return;
    const tessary::Rect screen(0, 0, rootGeometry->width, rootGeometry->height);
    // The children bottom first, each asked in one go: one round trip for them all.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    struct Asked {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_get_property_cookie_t opacity;
    };
    std::vector<Asked> asked;
    asked.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index)
        asked.push_back({xcb_get_window_attributes(connection_, children[index]),
                         xcb_get_geometry(connection_, children[index]),
                         xcb_get_property(connection_, 0, children[index], opacityAtom_, XCB_ATOM_CARDINAL, 0, 1)});
    std::vector<StackedWindow> stack;
    stack.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index) {
        const auto attributes = owned(xcb_get_window_attributes_reply(connection_, asked[index].attributes, nullptr));
        const auto geometry = owned(xcb_get_geometry_reply(connection_, asked[index].geometry, nullptr));
        const auto opacity = owned(xcb_get_property_reply(connection_, asked[index].opacity, nullptr));
        // Gone since the tree was read.
        if (!attributes || !geometry)
            continue;
        const bool blended = opacity && opacity->format == 32 && xcb_get_property_value_length(opacity.get()) == 4 &&
                             *static_cast<const std::uint32_t*>(xcb_get_property_value(opacity.get())) != 0xffffffffu;
        const double border = 2.0 * geometry->border_width;
        stack.push_back(
            {.id = children[index],
             .frame = tessary::Rect(geometry->x, geometry->y, geometry->width + border, geometry->height + border),
             .mapped = attributes->map_state == XCB_MAP_STATE_VIEWABLE,
             .opaque = attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && geometry->depth != 32 && !blended});
    }
    for (const auto& [window, told] : std::map<WId, bool>(watched_)) {
        const auto id = static_cast<xcb_window_t>(window);
        // The window's own ancestor below the root: itself, or the frame a window manager put around it.
        xcb_window_t top = id;
        for (int depth = 0; depth < 16; ++depth) {
            const auto up = owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, top), nullptr));
            if (!up || up->parent == root_ || up->parent == XCB_NONE)
                break;
            top = up->parent;
        }
        const auto geometry = owned(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
        const auto place = owned(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, id, root_, 0, 0), nullptr));
        if (!geometry || !place)
            continue;
        const tessary::Rect area(place->dst_x, place->dst_y, geometry->width, geometry->height);
        stacked_[window] = coveredWhole(area, screen, top, stack);
        tell(window);
    }
}

bool X11Visibility::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (fixesEvent_ && type == fixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = static_cast<const xcb_xfixes_selection_notify_event_t*>(message);
        if (notify->window == root_ && notify->selection == compositorSelection_)
            compositorChanged(notify->owner != XCB_NONE);
        return false;
    }
    // A change below the root, which only this asked to hear of: Qt takes such an event for one of its
    // own (a configure of the root reads the screens afresh) and is not handed it.
    const auto belowRoot = [this](xcb_window_t parent, xcb_window_t window) {
        if (parent != root_ || window == root_)
            return false;
        if (compositing_)
            lookSoon();
        return rootAskedHere_;
    };
    switch (type) {
    case XCB_VISIBILITY_NOTIFY: {
        const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
        covered_[visibility->window] = visibility->state == XCB_VISIBILITY_FULLY_OBSCURED;
        tell(visibility->window);
        return false;
    }
    case XCB_UNMAP_NOTIFY: {
        // The server tells the state afresh when the window is mapped again.
        const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
        asked_.erase(unmap->window);
        if (covered_.erase(unmap->window) > 0)
            tell(unmap->window);
        return belowRoot(unmap->event, unmap->window);
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
        covered_.erase(destroy->window);
        asked_.erase(destroy->window);
        watched_.erase(destroy->window);
        stacked_.erase(destroy->window);
        return belowRoot(destroy->event, destroy->window);
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (compositing_ && watched_.contains(configure->window))
            lookSoon();
        return belowRoot(configure->event, configure->window);
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* reparent = static_cast<const xcb_reparent_notify_event_t*>(message);
        if (compositing_ && watched_.contains(reparent->window))
            lookSoon();
        return belowRoot(reparent->event, reparent->window);
    }
    case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        return belowRoot(map->event, map->window);
    }
    case XCB_CREATE_NOTIFY: {
        const auto* create = static_cast<const xcb_create_notify_event_t*>(message);
        return belowRoot(create->parent, create->window);
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* circulate = static_cast<const xcb_circulate_notify_event_t*>(message);
        return belowRoot(circulate->event, circulate->window);
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* gravity = static_cast<const xcb_gravity_notify_event_t*>(message);
        return belowRoot(gravity->event, gravity->window);
    }
    default:
        return false;
    }
}

} // namespace tessary::ui::quick
