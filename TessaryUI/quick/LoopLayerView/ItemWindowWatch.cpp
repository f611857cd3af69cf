/*
 * Follows one Qt Quick item and the window it lies in, and calls a stored callback when something
 * that can change the item's visibility happens. Signals of the item, signals and events of the
 * window and the X server's news of coverage all end in `report`, which queues the callback. The
 * callback carries no answer, so its receiver asks `canBeSeen` afresh.
 */
#include "TessaryUI/quick/LoopLayerView/ItemWindowWatch.h"

#include "TessaryUI/quick/LoopLayerView/X11Visibility.h"

#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessary::ui::quick {

ItemWindowWatch::ItemWindowWatch(QQuickItem* item) : item_(item)
{
    // Without an item nothing is connected, and `canBeSeen` stays false.
    if (!item)
        return;
    connect(item, &QQuickItem::windowChanged, this, &ItemWindowWatch::windowChanged);
    // The item's visibility changes with that of every item above it.
    connect(item, &QQuickItem::visibleChanged, this, &ItemWindowWatch::report);
    if (X11Visibility* x11 = X11Visibility::forApplication())
        connect(x11, &X11Visibility::changed, this, [this](WId window) {
            // The signal may speak of another window, so ids are compared; `handle()` is tested
            // first because `winId()` would create the native window.
            if (window_ && window_->handle() && window_->winId() == window)
                report();
        });
    // The signal tells of later changes; the window the item already has is taken in here.
    windowChanged(item->window());
}

bool ItemWindowWatch::canBeSeen() const
{
    // Comparing the item's window with the followed one gives "no" while a move between windows
    // has not been taken in yet.
    if (!item_ || !item_->isVisible() || !window_ || item_->window() != window_ || !window_->isVisible() ||
        window_->visibility() == QWindow::Minimized || !window_->isExposed())
        return false;
    const X11Visibility* x11 = X11Visibility::forApplication();
    return !x11 || !x11->covered(window_);
}

void ItemWindowWatch::onChange(std::function<void()> changed) { changed_ = std::move(changed); }

void ItemWindowWatch::windowChanged(QQuickWindow* window)
{
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    // `window_` is a QPointer and turns null by itself when the old window has been destroyed.
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window) {
        window->installEventFilter(this);
        connections_ << connect(window, &QWindow::visibleChanged, this, &ItemWindowWatch::report)
                     << connect(window, &QWindow::visibilityChanged, this, &ItemWindowWatch::report);
        askForCoverage();
    }
    report();
}

bool ItemWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::PlatformSurface:
            // A new native surface can bring a new window id, so coverage must be asked for again.
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
                askForCoverage();
            break;
        case QEvent::Show:
            askForCoverage();
            report();
            break;
        case QEvent::Close:
        case QEvent::Expose:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            report();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ItemWindowWatch::askForCoverage()
{
    if (X11Visibility* x11 = X11Visibility::forApplication())
        x11->watch(window_);
}

void ItemWindowWatch::report()
{
    // The window's state settles only after the event that told of it; the answer is read afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The callback is read on delivery, so one set after the event still hears of it; a
            // watch destroyed meanwhile drops the queued call.
            if (changed_)
                changed_();
        },
        Qt::QueuedConnection);
}

} // namespace tessary::ui::quick
