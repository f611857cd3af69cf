#include "TessaryUI/gallery/GalleryRender.h"
#include "TessaryUI/quick/TickTableCellItem.h"
#include "TessaryUI/quick/TickTableModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Every item below `item` with that object name.
QList<QQuickItem*> named(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found += named(child, name);
    return found;
}

} // namespace

// The lists page shows a long tick table in light and dark, its chosen row highlighted, only the rows
// in view made into cells.
TEST(ListsGallery, ShowsALongTickTableInLightAndDark)
{
    QQuickView view;
    tessary::ui::gallery::addKitImports(*view.engine());
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/ListsGallery.qml")));
    QString error;
    for (const QQmlError& problem : view.errors())
        error += problem.toString() + QLatin1Char('\n');
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    view.show();
    const QDeadlineTimer deadline(10000);
    while (!view.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();

    const QList<QQuickItem*> tables = named(view.rootObject(), QStringLiteral("tickTable"));
    ASSERT_EQ(tables.size(), 2);
    for (QQuickItem* table : tables) {
        EXPECT_EQ(table->property("count").toInt(), 400);
        auto* model = table->findChild<tessary::ui::quick::TickTableModel*>();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->selectedRow(), 2);
        int cells = 0, highlighted = 0;
        for (QQuickItem* child : model->view()->property("contentItem").value<QQuickItem*>()->childItems())
            if (auto* cell = qobject_cast<tessary::ui::quick::TickTableCellItem*>(child); cell && cell->isVisible()) {
                ++cells;
                highlighted += cell->property("highlighted").toBool();
            }
        EXPECT_GE(cells, 7);
        EXPECT_LE(cells, 20) << "cells for the rows in view, not for all 400";
        EXPECT_EQ(highlighted, 1);
    }

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    QString path = QStringLiteral(TESSARY_UI_SCREENSHOT);
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    path.replace(QStringLiteral("gallery.png"), software ? QStringLiteral("lists-gallery.png") : QStringLiteral("lists-gallery-opengl.png"));
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}
