#include "GalleryPage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

// Draws the menu bar with its Edit menu open, light on the left and dark on the right, and keeps the
// picture.
TEST(FrameGallery, DrawsTheMenuBarOpenInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/FrameGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    const QList<QQuickItem*> bars = piecesOf(view.rootObject(), "MenuBarView");
    ASSERT_EQ(bars.size(), 2);
    for (QQuickItem* bar : bars)
        EXPECT_EQ(bar->property("count").toInt(), 4) << "three menus and Help";
    // Both Edit menus are open once the page has settled.
    const auto bothOpen = [&] {
        return bars[0]->parentItem()->property("editOpen").toBool() &&
               bars[1]->parentItem()->property("editOpen").toBool();
    };
    const QDeadlineTimer deadline(5000);
    while (!bothOpen() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(bothOpen());

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("frame-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 2);
    EXPECT_GT(differing, samples / 2);
}
