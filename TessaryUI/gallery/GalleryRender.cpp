/*
 * Keeps the table of gallery pages and turns one of them into a window on screen or an image. A
 * page's address from galleryPages or galleryPage goes to showGallery, which loads it, shows the
 * view and waits; renderGallery does the same in a view of its own and then grabs it. Failures
 * come back as text in the caller's error string. drawWithoutScreen stands apart, as it sets up
 * the process before any of this runs.
 */
#include "TessaryUI/gallery/GalleryRender.h"

#include "TessaryUI/quick/SettingsTabs/AboutTabState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QStringList>
#include <QThreadPool>

namespace tessary::ui::gallery {

namespace {

// How long the window may take to appear before the drawing is given up.
constexpr int exposeMilliseconds = 10000;

// The family's catalog as the gallery's About tabs get it, from an address no network answers.
std::optional<QorCatalog::Reply> galleryCatalog(const platform::URL& url, const QorCatalog::RedirectCheck&)
{
    if (url.string() != "https://gallery.invalid/qor-apps.json")
        return std::nullopt;
    return QorCatalog::Reply{200, platform::bytesOf(R"({"apps": [
        {"id": "com.kelvarine.snapline", "name": "Snapline", "line": "Takes a picture of part of the screen.",
         "url": "https://example.com/snapline"},
        {"id": "com.kelvarine.pagewise", "name": "Pagewise", "line": "Splits, joins and marks PDF pages.",
         "url": "https://example.com/pagewise"}]})")};
}

} // namespace

const std::vector<GalleryPage>& galleryPages()
{
    // Built on the first call and kept for the whole run, with one entry for each GALLERY_PAGE
    // line of the included list. The default arguments of showGallery and renderGallery take its
    // front(), so the list must not be empty.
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
    // Qt takes the graphics API for the whole process, and it has to be chosen before the first
    // window sets up its scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

bool showGallery(QQuickView& view, QString& error, const QUrl& page)
{
    // The import path and the catalog function are set before setSource, because loading the page
    // resolves its imports and creates its items.
    addKitImports(*view.engine());
    quick::AboutTabState::setCatalogGet(galleryCatalog);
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
    // Exposure arrives as an event, so the loop has to keep handling events; each pass spends at
    // most about 50 ms on them before the deadline is looked at again.
    while (!view.isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!view.isExposed()) {
        error = QStringLiteral("the gallery window was never shown");
        return false;
    }
    // Whatever a page loads on workers (the About tab's catalog) is in before it is drawn.
    QThreadPool::globalInstance()->waitForDone(exposeMilliseconds);
    // Results that workers queued for this thread are delivered only when its events are handled,
    // so this has to follow the wait.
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
