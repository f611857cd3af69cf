#include "TessaryUI/gallery/GalleryRender.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QStringList>

namespace tessary::ui::gallery {

namespace {

// How long the window may take to appear before the drawing is given up.
constexpr int exposeMilliseconds = 10000;

} // namespace

const std::vector<GalleryPage>& galleryPages()
{
    static const std::vector<GalleryPage> pages{
#define GALLERY_PAGE(name, file) {QStringLiteral(name), QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/" file))},
#include "TessaryUI/gallery/GalleryPages.def"
#undef GALLERY_PAGE
    };
    return pages;
}

std::optional<GalleryPage> galleryPage(const QString& name)
{
    for (const GalleryPage& page : galleryPages())
        if (page.name.compare(name, Qt::CaseInsensitive) == 0)
            return page;
    return std::nullopt;
}

QString galleryPageNames()
{
    QStringList names;
    for (const GalleryPage& page : galleryPages())
        names << page.name;
    return names.join(QStringLiteral(", "));
}

void addKitImports(QQmlEngine& engine) { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

void drawWithoutScreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool showGallery(QQuickView& view, QString& error, const QUrl& page)
{
    addKitImports(*view.engine());
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(page);
    if (view.status() != QQuickView::Ready || !view.rootObject()) {
        for (const QQmlError& problem : view.errors())
            error += problem.toString() + QLatin1Char('\n');
        if (error.isEmpty())
            error = QStringLiteral("the gallery page did not load");
        return false;
    }
    view.show();
    const QDeadlineTimer deadline(exposeMilliseconds);
    while (!view.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.isExposed()) {
        error = QStringLiteral("the gallery window was never shown");
        return false;
    }
    QCoreApplication::processEvents();
    return true;
}

QImage renderGallery(QString& error, const QUrl& page)
{
    QQuickView view;
    if (!showGallery(view, error, page))
        return {};
    QImage image = view.grabWindow();
    if (image.isNull())
        error = QStringLiteral("the gallery window could not be drawn");
    return image;
}

} // namespace tessary::ui::gallery
