#include "TessaryUI/quick/LoopLayerView/ItemWindowWatch.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessary::ui::quick {

ItemWindowWatch::ItemWindowWatch(QQuickItem* item) : item_(item)
{
    if (!item)
        return;
    connect(item, &QQuickItem::windowChanged, this, &ItemWindowWatch::windowChanged);
    windowChanged(item->window());
}

bool ItemWindowWatch::canBeSeen() const
{
    return item_ && window_ && item_->window() == window_ && window_->isVisible() &&
           window_->visibility() != QWindow::Minimized && window_->isExposed();
}

void ItemWindowWatch::onChange(std::function<void()> changed) { changed_ = std::move(changed); }

void ItemWindowWatch::windowChanged(QQuickWindow* window)
{
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
    connections_.clear();
    if (window_)
        window_->removeEventFilter(this);
    window_ = window;
    if (window) {
        window->installEventFilter(this);
        connections_ << connect(window, &QWindow::visibleChanged, this, &ItemWindowWatch::report)
                     << connect(window, &QWindow::visibilityChanged, this, &ItemWindowWatch::report);
    }
    report();
}

bool ItemWindowWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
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

void ItemWindowWatch::report()
{
    // The window's state settles only after the event that told of it; the answer is read afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (changed_)
                changed_();
        },
        Qt::QueuedConnection);
}

} // namespace tessary::ui::quick
