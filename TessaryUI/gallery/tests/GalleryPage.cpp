/*
 * Shared helpers for the gallery tests. A test opens a page with openPage, finds its items with
 * piecesOf, and checks a grabbed picture with compareHalves, which judges colours by distance.
 */
#include "GalleryPage.h"

#include "TessaryUI/gallery/GalleryRender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>

#include <algorithm>
#include <cstdlib>

QString openPage(QQuickView& view, const QUrl& page)
{
    tessary::ui::gallery::addKitImports(*view.engine());
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(page);
    QString error;
    for (const QQmlError& problem : view.errors())
        error += problem.toString() + QLatin1Char('\n');
    // Without a root there is nothing to show or wait for. Errors can also be returned beside a
    // root that did load, so callers check both.
    if (!view.rootObject())
        return error;
    view.show();
    const QDeadlineTimer deadline(10000);
    while (!view.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::processEvents();
    return error;
}

QList<QQuickItem*> piecesOf(QQuickItem* item, const char* type)
{
    QList<QQuickItem*> found;
    const QString name = QString::fromLatin1(item->metaObject()->className());
    // QML gives its types generated class names: "KeyCap_QMLTYPE_7" counts as "KeyCap", while the
    // "_QML" in the prefix keeps "KeyCapRow_QMLTYPE_8" out.
    if (name == QLatin1String(type) || name.startsWith(QLatin1String(type) + QLatin1String("_QML")))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found += piecesOf(child, type);
    return found;
}

int distance(QRgb a, QRgb b)
{
    // For (10, 20, 30) and (15, 0, 33) the differences are 5, 20 and 3, so the result is 20.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

QString screenshotPath(const QString& stem)
{
    QString path = QStringLiteral(TESSARY_UI_SCREENSHOT);
    const bool software = QQuickWindow::sceneGraphBackend() == QLatin1String("software");
    // Only the "gallery.png" part of the configured path is replaced, so the folder is kept; any
    // backend but the software one adds "-opengl".
    path.replace(QStringLiteral("gallery.png"),
                 stem + (software ? QStringLiteral(".png") : QStringLiteral("-opengl.png")));
    return path;
}

Halves compareHalves(const QImage& shot, int step)
{
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    // An odd width rounds down: at 1001 pixels, half is 500 and x + half ends at 999, inside the
    // image.
    const int half = image.width() / 2;
    Halves halves;
    for (int y = 0; y < image.height(); y += step) {
        for (int x = 0; x < half; x += step) {
            const QRgb light = image.pixel(x, y), dark = image.pixel(x + half, y);
            // Each comparison adds 0 or 1, and a difference of exactly 40 does not count.
            halves.differing += distance(light, dark) > 40;
            halves.lightAccent += distance(light, qRgb(0x4F, 0x82, 0x07)) < 24;
            halves.darkAccent += distance(dark, qRgb(0xB9, 0xF7, 0x83)) < 24;
            ++halves.samples;
        }
    }
    return halves;
}
