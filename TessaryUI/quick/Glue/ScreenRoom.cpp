/*
 * Measures which part of an item's window lies on the screens and places pop-ups within it. Three
 * sets of connections feed measure(): the item's change of window, the window's position and size,
 * and the screens' geometry. Each set is dropped before it is made again, so no signal from a
 * former item, window or screen list keeps measuring. measure() stores the visible part and the
 * four overhangs and signals those that changed; place() reads the stored visible part.
 */
#include "TessaryUI/quick/Glue/ScreenRoom.h"

#include "TessaryKit/screen/PopupPlace.h"
#include "TessaryKit/screen/ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace tessary::ui::quick {

namespace {

tessary::Rect kitRect(const QRect& rect)
{
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()), static_cast<double>(rect.width()),
            static_cast<double>(rect.height())};
}

} // namespace

ScreenRoom::ScreenRoom(QObject* parent) : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenRoom::watchScreens);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenRoom::watchScreens);
    // Connects to the screens already there, which screenAdded does not report.
    watchScreens();
}

void ScreenRoom::setItem(QQuickItem* item)
{
    if (item_ == item)
        return;
    disconnect(windowMoves_);
    item_ = item;
    if (item)
        windowMoves_ = connect(item, &QQuickItem::windowChanged, this, &ScreenRoom::follow);
    // Called for a null item too: that drops the old window's connections and brings the
    // measurements back to zero.
    follow(item ? item->window() : nullptr);
    emit itemChanged();
}

// Also the slot for the item's windowChanged, so it must cope with null, when the item has left
// its window.
void ScreenRoom::follow(QQuickWindow* window)
{
    for (const auto& watch : windowWatches_)
        disconnect(watch);
    windowWatches_.clear();
    window_ = window;
    if (window) {
        for (const auto change :
             {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            windowWatches_.push_back(connect(window, change, this, &ScreenRoom::measure));
    }
    measure();
}

// Builds the connections anew for the whole list, so a screen that stays is not connected twice.
void ScreenRoom::watchScreens()
{
    for (const auto& watch : screenWatches_)
        disconnect(watch);
    screenWatches_.clear();
    for (QScreen* screen : QGuiApplication::screens())
        screenWatches_.push_back(connect(screen, &QScreen::geometryChanged, this, &ScreenRoom::measure));
    measure();
}

// A window 400 wide at x = -30, on a single screen that starts at 0, shows from x = 0: left is 0 -
// (-30) = 30, right is 0, and the shown part starts at 30 and is 370 wide.
void ScreenRoom::measure()
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;
    if (window_) {
        std::vector<tessary::Rect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens.push_back(kitRect(screen->geometry()));
        // A window inside another is placed on the screens through its parent. A top-level window's own
        // position is the one its signals told of: the platform may learn of a move only later.
        const QPoint origin = window_->parent() ? window_->mapToGlobal(QPoint(0, 0)) : window_->position();
        const tessary::Rect window = kitRect(QRect(origin, window_->size()));
        // With no visible part the four values stay 0, which makes the shown rectangle below the
        // whole window.
        if (const auto shown = ScreenArea::visiblePart(screens, window)) {
            top = shown->minY() - window.minY();
            left = shown->minX() - window.minX();
            bottom = window.maxY() - shown->maxY();
            right = window.maxX() - shown->maxX();
        }
    }
    // The overhangs are measured from the window's own edges, so left and top are also the shown
    // part's origin in window coordinates.
    const QRectF shown =
        window_ ? QRectF(left, top, window_->width() - left - right, window_->height() - top - bottom) : QRectF();
    // Compared apart from the edges: resizing a window that is wholly on screen changes the shown
    // part while the overhangs stay 0.
    if (shown != shown_) {
        shown_ = shown;
        emit shownChanged();
    }
    if (top == top_ && left == left_ && bottom == bottom_ && right == right_)
        return;
    top_ = top;
    left_ = left;
    bottom_ = bottom;
    right_ = right;
    emit edgesChanged();
}

// Works on the last measured room and changes nothing here. Without a window the shown part is
// null and is passed on as the kit's null rectangle, not as an empty one at the origin.
QRectF ScreenRoom::place(const QRectF& from, const QSizeF& size, qreal gap, qreal margin, bool endAligned) const
{
    const tessary::Rect room = shown_.isNull() ? tessary::Rect::null()
                                               : tessary::Rect(shown_.x(), shown_.y(), shown_.width(), shown_.height());
    const auto placed =
        PopupPlace::place(room, tessary::Rect(from.x(), from.y(), from.width(), from.height()),
                          {size.width(), size.height()}, {.gap = gap, .margin = margin, .endAligned = endAligned});
    return {placed.frame.minX(), placed.frame.minY(), placed.frame.width(), placed.frame.height()};
}

} // namespace tessary::ui::quick
