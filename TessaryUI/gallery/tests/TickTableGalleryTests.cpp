/*
 * Finds the two tick tables on the lists page by object name, checks each one's row count,
 * selection and live cells, then saves the page's picture. The test shares its suite name with the
 * one in ListsGalleryTests.cpp, so both must use the same fixture class, here the plain TEST.
 */
#include "GalleryPage.h"

#include "TessaryUI/quick/TickTable/TickTableCellItem.h"
#include "TessaryUI/quick/TickTable/TickTableModel.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Every item below `item` with that object name.
QList<QQuickItem*> named(QQuickItem* item, const QString& name)
{
    // The item itself is tested too, then its child items depth first. This follows the visual
    // tree, not QObject ownership.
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
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/ListsGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    const QList<QQuickItem*> tables = named(view.rootObject(), QStringLiteral("tickTable"));
    ASSERT_EQ(tables.size(), 2);
    for (QQuickItem* table : tables) {
        EXPECT_EQ(table->property("count").toInt(), 400);
        auto* model = table->findChild<tessary::ui::quick::TickTableModel*>();
        ASSERT_TRUE(model);
        EXPECT_EQ(model->selectedRow(), 2);
        int cells = 0, highlighted = 0;
        // The cells are direct children of the view's content item. Hidden ones are passed over,
        // so a cell that is kept but not shown does not count.
        for (QQuickItem* child : model->view()->property("contentItem").value<QQuickItem*>()->childItems())
            if (auto* cell = qobject_cast<tessary::ui::quick::TickTableCellItem*>(child); cell && cell->isVisible()) {
                ++cells;
                // The bool adds 0 or 1, so the sum is the number of highlighted cells.
                highlighted += cell->property("highlighted").toBool();
            }
        EXPECT_GE(cells, 7);
        EXPECT_LE(cells, 20) << "cells for the rows in view, not for all 400";
        EXPECT_EQ(highlighted, 1);
    }

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("lists-gallery"));
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}
