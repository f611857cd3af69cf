/*
 * Shows the badge's state through two layer players, one for the disc and one for the mark, whose
 * current values QML reads. Completion of the component queues play(), which starts the badge, and
 * sync() hands its layers to the players. When a player finishes an animation, the badge is told
 * first and the players are synced again.
 */
#include "TessaryUI/quick/MotionPieces/CheckDrawView.h"

#include <QPointF>

namespace tessary::ui::quick {

CheckDrawView::CheckDrawView(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    for (LayerPlayer* player : {&disc_, &check_}) {
        connect(player, &LayerPlayer::valuesChanged, this, &CheckDrawView::shownChanged);
        connect(player, &LayerPlayer::finished, this, [this](const QString& key) {
            badge_.finished(key.toStdString());
            sync();
        });
    }
    // Gives the players the badge's state before the entrance, so there is something to read until
    // play() runs.
    sync();
}

void CheckDrawView::setReduceMotion(bool reduce)
{
    if (reduce == badge_.reduceMotion())
        return;
    badge_.setReduceMotion(reduce);
    emit reduceMotionChanged();
}

CheckDraw::Geometry CheckDrawView::geometry() const { return CheckDraw::geometry({width(), height()}); }

QRectF CheckDrawView::disc() const
{
    const Rect disc = geometry().disc;
    return {disc.x, disc.y, disc.width, disc.height};
}

QVariantList CheckDrawView::check() const
{
    // In the disc's own coordinates, as the mark lies on the disc and scales with it.
    const CheckDraw::Geometry drawn = geometry();
    QVariantList points;
    // With the disc at (4, 4), a point at (10, 14) becomes (6, 10).
    for (const Point& point : drawn.check)
        points << QPointF(point.x - drawn.disc.x, point.y - drawn.disc.y);
    return points;
}

void CheckDrawView::componentComplete()
{
    QQuickItem::componentComplete();
    // After the view is in its scene and has its size.
    QMetaObject::invokeMethod(this, &CheckDrawView::play, Qt::QueuedConnection);
}

void CheckDrawView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The drawing depends on width and height alone, so a mere move sends no signal.
    if (newGeometry.size() != oldGeometry.size())
        emit geometryChanged();
}

void CheckDrawView::play()
{
    // QML may call play() before the queued call arrives; the later one then does nothing.
    if (badge_.played())
        return;
    badge_.play();
    sync();
}

void CheckDrawView::sync()
{
    disc_.sync(badge_.disc());
    check_.sync(badge_.check());
}

} // namespace tessary::ui::quick
