#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

QT_BEGIN_NAMESPACE
class QQmlEngine;
class QQuickView;
QT_END_NAMESPACE

namespace tessary::ui::gallery {

/// The gallery page inside the application's resources.
QUrl galleryPage();

/// Prepares an engine to import the kit's modules, which live in the application's resources.
void addKitImports(QQmlEngine& engine);

/// Has the application about to be made draw without a screen (unless QT_QPA_PLATFORM names a
/// platform) and with Qt's software renderer, which every machine has. Call before the application
/// object exists.
void drawWithoutScreen();

/// Shows the gallery page in `view` at its natural size and waits until the window is on screen; false
/// with the reason in `error` when the page cannot be loaded or shown.
bool showGallery(QQuickView& view, QString& error);

/// Shows the gallery page in a window of its natural size, lets it draw once and returns what it
/// drew; a null image with the reason in `error` when the page cannot be loaded or drawn.
QImage renderGallery(QString& error);

} // namespace tessary::ui::gallery
