#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace uninstall::quick {

/// The app icons of "image://appicon/<file>": the image file (an ".icns" too) decoded off the main
/// thread at the size asked for; the placeholder for "image://appicon/" and for a file that does not
/// decode.
class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    /// The shared look of an app without an icon of its own, `edge` pixels square.
    static QImage placeholder(int edge);
};

} // namespace uninstall::quick
