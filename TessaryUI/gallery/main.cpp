// The kit's gallery: every piece in light and dark, page by page, with a switch for reduced motion.
//   tessary-gallery                      opens the gallery's first page in a window
//   tessary-gallery --page NAME          opens the page of that name (GalleryPages.def lists them)
//   tessary-gallery --screenshot FILE    draws the page once without a screen and writes it as PNG
#include "TessaryUI/DoingPieces/Announce.h"
#include "TessaryUI/gallery/GalleryRender.h"
#include "TessaryUI/quick/DoingPieces/AccessibleAnnouncer.h"
#include "TessaryUI/quick/Glue/Conversions.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TessaryUIPlugin)
Q_IMPORT_QML_PLUGIN(TessaryUI_GalleryPlugin)

int main(int argc, char* argv[])
{
    QString screenshot;
    for (int index = 1; index + 1 < argc; ++index)
        if (QByteArray(argv[index]) == "--screenshot")
            screenshot = QString::fromLocal8Bit(argv[index + 1]);
    if (!screenshot.isEmpty())
        tessary::ui::gallery::drawWithoutScreen();

    QGuiApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Tessary Gallery"));
    tessary::ui::quick::useSystemFont();
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Every piece of the Tessary UI kit, in light and dark."));
    options.addHelpOption();
    options.addOption({QStringLiteral("screenshot"), QStringLiteral("Write the page as a PNG file and quit."),
                       QStringLiteral("file")});
    options.addOption(
        {QStringLiteral("page"),
         QStringLiteral("The page to show, one of: ") + tessary::ui::gallery::galleryPageNames() + QStringLiteral("."),
         QStringLiteral("name"), tessary::ui::gallery::galleryPages().front().name});
    options.process(application);

    const auto page = tessary::ui::gallery::galleryPage(options.value(QStringLiteral("page")));
    if (!page) {
        std::fprintf(stderr, "tessary-gallery: no page %s; the pages are %s\n",
                     qPrintable(options.value(QStringLiteral("page"))),
                     qPrintable(tessary::ui::gallery::galleryPageNames()));
        return 2;
    }

    if (!screenshot.isEmpty()) {
        QString error;
        const QImage image = tessary::ui::gallery::renderGallery(error, page->url);
        if (image.isNull() || !image.save(screenshot, "PNG")) {
            std::fprintf(stderr, "tessary-gallery: %s\n",
                         qPrintable(error.isEmpty() ? QStringLiteral("cannot write ") + screenshot : error));
            return 1;
        }
        return 0;
    }

    QQuickView view;
    tessary::ui::gallery::addKitImports(*view.engine());
    view.setTitle(QStringLiteral("Tessary Gallery: ") + page->name);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(page->url);
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    // What the pieces announce reaches the screen reader while the gallery runs.
    tessary::ui::quick::AccessibleAnnouncer announcer;
    tessary::ui::Announce::use(&announcer);
    const int status = application.exec();
    tessary::ui::Announce::use(nullptr);
    return status;
}
