#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

QT_BEGIN_NAMESPACE
class QQmlEngine;
class QQuickView;
QT_END_NAMESPACE

namespace tessary::ui::gallery {

/// One page of the gallery: its name and where its file lies in the application's resources.
struct GalleryPage {
    QString name;
    QUrl url;
};

/// Every page, in the order of GalleryPages.def; the first is the one shown when none is asked for.
const std::vector<GalleryPage>& galleryPages();

/// The page of that name, in any case; none when no page is called so.
std::optional<GalleryPage> galleryPage(const QString& name);

/// The names of the pages, joined by ", ", for a message.
QString galleryPageNames();

/// Prepares an engine to import the kit's modules, which live in the application's resources.
void addKitImports(QQmlEngine& engine);

/// Has the application about to be made draw without a screen (unless QT_QPA_PLATFORM names a
/// platform) and with Qt's software renderer, which every machine has. Call before the application
/// object exists.
void drawWithoutScreen();

/// Shows the gallery page at `page` in `view` at its natural size and waits until the window is on
/// screen; false with the reason in `error` when the page cannot be loaded or shown.
bool showGallery(QQuickView& view, QString& error, const QUrl& page = galleryPages().front().url);

/// Shows the gallery page at `page` in a window of its natural size, lets it draw once and returns
/// what it drew; a null image with the reason in `error` when the page cannot be loaded or drawn.
QImage renderGallery(QString& error, const QUrl& page = galleryPages().front().url);

} // namespace tessary::ui::gallery
