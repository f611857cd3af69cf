#include "TessaryUI/quick/Settings/AppIconView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace tessary::ui::quick {

AppIconView::AppIconView(QQuickItem* parent) : PaintedView(parent), hasIcon_(!QGuiApplication::windowIcon().isNull())
{
    // The application tells each of its windows of a new icon; a filter of the application sees them all.
    qApp->installEventFilter(this);
}

void AppIconView::paint(QPainter* painter)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        icon.paint(painter, boundingRect().toAlignedRect());
}

bool AppIconView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ApplicationWindowIconChange) {
        const bool has = !QGuiApplication::windowIcon().isNull();
        if (has != hasIcon_) {
            hasIcon_ = has;
            emit hasIconChanged();
        }
        update();
    }
    return PaintedView::eventFilter(watched, event);
}

} // namespace tessary::ui::quick
