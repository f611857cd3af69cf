#include "TessaryUI/quick/Settings/AppIconView.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>

namespace tessary::ui::quick {

AppIconView::AppIconView(QQuickItem* parent) : PaintedView(parent) {}

void AppIconView::paint(QPainter* painter)
{
    const QIcon icon = QGuiApplication::windowIcon();
    if (!icon.isNull())
        icon.paint(painter, boundingRect().toAlignedRect());
}

} // namespace tessary::ui::quick
