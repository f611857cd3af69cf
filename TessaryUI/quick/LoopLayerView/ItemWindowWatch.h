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

/// Whether an item's window can be seen: the item has a window, and that window is shown, not
/// minimised and exposed on screen; a window that closes hides. X11 tells nothing of windows covered by others;
/// exposure stands in for that. Each change of the window, of its visibility or of its exposure is
/// reported from the event loop, after the event that caused it.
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

    QPointer<QQuickItem> item_;
    QPointer<QQuickWindow> window_;
    QList<QMetaObject::Connection> connections_;
    std::function<void()> changed_;
};

} // namespace tessary::ui::quick
