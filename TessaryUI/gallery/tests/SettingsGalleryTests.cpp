#include "TessaryUI/gallery/GalleryRender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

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

QString screenshotPath()
{
    QString path = QStringLiteral(TESSARY_UI_SCREENSHOT);
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    path.replace(QStringLiteral("gallery.png"), software ? QStringLiteral("settings-gallery.png")
                                                         : QStringLiteral("settings-gallery-opengl.png"));
    return path;
}

} // namespace

// Draws the settings pieces, light on the left and dark on the right, and keeps the picture.
TEST(SettingsGallery, DrawsEveryPieceInLightAndDark)
{
    QQuickView view;
    tessary::ui::gallery::addKitImports(*view.engine());
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/SettingsGallery.qml")));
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

    QQuickItem* root = view.rootObject();
    // Four of their own and the one of the settings card's switch row.
    EXPECT_EQ(piecesOf(root, "GlowSwitch").size(), 2 * 5);
    EXPECT_EQ(piecesOf(root, "ChipPicker").size(), 2);
    EXPECT_EQ(piecesOf(root, "GlassStepper").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "GlassDatePicker").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "GlassColorWell").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "SettingsCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "NoticeCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "SuggestionCard").size(), 2);
    EXPECT_EQ(piecesOf(root, "FileDropSurface").size(), 2);

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(screenshotPath(), "PNG")) << screenshotPath().toStdString();
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const int half = image.width() / 2;
    int differing = 0, samples = 0, lightAccent = 0, darkAccent = 0;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < half; x += 2) {
            const QRgb light = image.pixel(x, y), dark = image.pixel(x + half, y);
            differing += distance(light, dark) > 40;
            lightAccent += distance(light, qRgb(0x4F, 0x82, 0x07)) < 24;
            darkAccent += distance(dark, qRgb(0xB9, 0xF7, 0x83)) < 24;
            ++samples;
        }
    }
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 20) << "the lit switches and the chosen chip";
    EXPECT_GT(darkAccent, 20);
}
