#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tessary::ui::quick {

/// How far the window of `item` reaches past the screens at each edge, in points. A pop-up drawn inside
/// its window keeps these clear, as margins, so that it opens where it can be seen when the window was
/// dragged partly off the screens, as the system's menus would. Each is 0 while that edge of the window
/// lies on a screen, and all are 0 while the window lies on none or the item on none. Follows the item
/// into other windows, the window's moves and sizes, and the screens that come, go or change. Main thread
/// only.
class ScreenRoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(qreal top READ top NOTIFY edgesChanged)
    Q_PROPERTY(qreal left READ left NOTIFY edgesChanged)
    Q_PROPERTY(qreal bottom READ bottom NOTIFY edgesChanged)
    Q_PROPERTY(qreal right READ right NOTIFY edgesChanged)
    /// The part of the window the screens show, in the window's coordinates: the whole window while it
    /// lies on none, and nothing without a window.
    Q_PROPERTY(QRectF shown READ shown NOTIFY shownChanged)

public:
    explicit ScreenRoom(QObject* parent = nullptr);

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    qreal top() const { return top_; }
    qreal left() const { return left_; }
    qreal bottom() const { return bottom_; }
    qreal right() const { return right_; }
    QRectF shown() const { return shown_; }

    /// Where a pop-up of `size` opens from `from`, in the window's coordinates: below it `gap` points
    /// down, else above it, at least `margin` inside `shown` (the rules of `PopupPlace::place`). Its
    /// height is less than asked where its lines must scroll.
    Q_INVOKABLE QRectF place(const QRectF& from, const QSizeF& size, qreal gap, qreal margin, bool endAligned) const;

signals:
    void itemChanged();
    void edgesChanged();
    void shownChanged();

private:
    void follow(QQuickWindow* window);
    void watchScreens();
    void measure();

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection windowMoves_;
    std::vector<QMetaObject::Connection> windowWatches_;
    std::vector<QMetaObject::Connection> screenWatches_;
    qreal top_ = 0;
    qreal left_ = 0;
    qreal bottom_ = 0;
    qreal right_ = 0;
    QRectF shown_;
};

} // namespace tessary::ui::quick
