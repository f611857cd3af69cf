#pragma once

#include "TessaryUI/LoopLayerView/WindowWatch.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QQuickItem;
class QQuickWindow;
QT_END_NAMESPACE

namespace tessary::ui::quick {

/// Whether an item can be seen on screen, the on-screen watcher of the loop layers and of `OnScreen`:
/// the item is visible (itself and every item above it), it has a window, and that window is shown, not
/// minimised, exposed, and not fully covered by other windows as far as the X server tells (elsewhere
/// exposure alone stands in for that); a window that closes hides. Each change of the item's
/// visibility, of its window, of the window's state or of how much of it shows is reported from the
/// event loop, after the event that caused it.
class ItemWindowWatch : public QObject, public WindowWatch {
    Q_OBJECT

public:
    explicit ItemWindowWatch(QQuickItem* item);

    bool canBeSeen() const override;
    void onChange(std::function<void()> changed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowChanged(QQuickWindow* window);
    void report();
    void askForCoverage();

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QList<QMetaObject::Connection> connections_;
    std::function<void()> changed_;
};

} // namespace tessary::ui::quick
