#include "GalleryPage.h"

#include "TessaryUI/gallery/GalleryRender.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessary::ui::gallery::galleryPage;
using tessary::ui::gallery::galleryPages;

// Every page file of the gallery's resources is listed once, under a name of its own, and every page
// listed has its file there.
TEST(GalleryPages, ListEveryPageFileOnce)
{
    const QString folder = QStringLiteral(":/qt/qml/TessaryUI/Gallery");
    QStringList files = QDir(folder).entryList({QStringLiteral("*Gallery.qml")}, QDir::Files);
    QStringList listed, names;
    for (const auto& page : galleryPages()) {
        listed << page.url.fileName();
        names << page.name.toLower();
        EXPECT_TRUE(QFile::exists(QLatin1Char(':') + page.url.path())) << page.url.toString().toStdString();
    }
    files.sort();
    listed.sort();
    EXPECT_EQ(listed, files);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), static_cast<qsizetype>(galleryPages().size()));
}

TEST(GalleryPages, AreFoundByNameInAnyCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Settings", "SettingsGallery.qml"},
        {"settings", "SettingsGallery.qml"},
        {"MOTION", "MotionGallery.qml"},
        {"glass", "Gallery.qml"},
        {"", nullptr},
        {"Setting", nullptr},
        {"Gallery", nullptr},
    };
    for (auto [name, file] : cases) {
        const auto page = galleryPage(QString::fromLatin1(name));
        EXPECT_EQ(page.has_value(), file != nullptr) << name;
        if (page && file) {
            EXPECT_EQ(page->url.fileName(), QLatin1String(file)) << name;
        }
    }
}

// The program draws the page it is asked for, not always the first, and refuses a name that is no page.
TEST(GalleryProgram, DrawsThePageItIsAskedFor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("page.png"));
    QProcess gallery;
    gallery.start(QStringLiteral(TESSARY_GALLERY_PROGRAM),
                  {QStringLiteral("--page"), QStringLiteral("settings"), QStringLiteral("--screenshot"), picture});
    ASSERT_TRUE(gallery.waitForFinished(120000));
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(1000, 1080)) << "the settings page's size";

    gallery.start(QStringLiteral(TESSARY_GALLERY_PROGRAM),
                  {QStringLiteral("--page"), QStringLiteral("Nowhere"), QStringLiteral("--screenshot"), picture});
    ASSERT_TRUE(gallery.waitForFinished(120000));
    EXPECT_EQ(gallery.exitCode(), 2);
    const QString said = QString::fromLocal8Bit(gallery.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("Nowhere"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Settings"))) << said.toStdString();
}

namespace {

/// Every text item below `item`, with the families it draws in, as "family: text".
void collectFaces(QQuickItem* item, QStringList& faces)
{
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
        const QFontInfo drawn(item->property("font").value<QFont>());
        faces << drawn.family() + QStringLiteral(": ") + item->property("text").toString();
    }
    for (QQuickItem* child : item->childItems())
        collectFaces(child, faces);
}

} // namespace

// Every text on every page, the gallery's own titles and labels too, draws in the system font's stand-in,
// except the monospaced fields, which draw in a face of equal advances.
TEST(GalleryPages, DrawEveryTextInTheSystemFont)
{
    for (const auto& page : galleryPages()) {
        QQuickView view;
        const QString error = openPage(view, page.url);
        ASSERT_TRUE(view.rootObject()) << error.toStdString();
        QStringList faces;
        collectFaces(view.rootObject(), faces);
        EXPECT_GT(faces.size(), 10) << page.name.toStdString();
        for (const QString& face : faces) {
            if (!face.startsWith(QLatin1String("DejaVu Sans Mono: "))) {
                EXPECT_TRUE(face.startsWith(QLatin1String("Inter: ")))
                    << page.name.toStdString() << " " << face.toStdString();
            }
        }
    }
}
