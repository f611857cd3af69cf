#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QQuickWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick {

class PaintedView;

/// Keeps a painted item's picture at the size the item is drawn at. Qt's software renderer shows a
/// painted item's picture through the scale of the item and of every item above it without filtering,
/// so a picture shown smaller than it was painted loses whole rows and columns of pixels: the one-point
/// edge of a pressed pill, drawn at 0.97, vanishes in places. Painting the picture at the scaled size
/// shows it pixel for pixel. The scale is looked at before every frame, so a running scale animation
/// repaints the item as it goes. Owned by the item it serves; used on the main thread only.
class DrawnScale : public QObject {
    Q_OBJECT
public:
    explicit DrawnScale(PaintedView* item);

private:
    void watch(QQuickWindow* window);
    void refresh();

    PaintedView* item_;
    QMetaObject::Connection frames_;
};

} // namespace tessary::ui::quick
