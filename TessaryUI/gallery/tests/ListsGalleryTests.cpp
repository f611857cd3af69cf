#include "TessaryUI/gallery/GalleryRender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Every item below `item` made from the kit's QML type `type`.
QList<QQuickItem*> piecesOf(QQuickItem* item, const char* type)
{
    QList<QQuickItem*> found;
    const QString name = QString::fromLatin1(item->metaObject()->className());
    if (name == QLatin1String(type) || name.startsWith(QLatin1String(type) + QLatin1String("_QML")))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found += piecesOf(child, type);
    return found;
}

} // namespace

// The lists page shows each of the kit's list pieces in light and dark.
TEST(ListsGallery, ShowsEveryListPieceInLightAndDark)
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

    QQuickItem* root = view.rootObject();
    EXPECT_EQ(piecesOf(root, "FindField").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "GlassField").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "BulkBar").size(), 2);
    EXPECT_EQ(piecesOf(root, "MenuChip").size(), 2);
    EXPECT_EQ(piecesOf(root, "AreaSidebar").size(), 2);
    EXPECT_EQ(piecesOf(root, "TickTable").size(), 2);
}
