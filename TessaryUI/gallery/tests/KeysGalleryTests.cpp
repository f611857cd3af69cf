/*
 * Loads the shortcut field's gallery page into a QQuickView, counts its pieces, reads the label of
 * each drawn state on both sides, then saves a grab of the window and compares its two halves. The
 * load comes first because the checks walk the page's item tree and the picture is grabbed from
 * the same view. A page without a root object ends the test at once, while a load message beside a
 * usable root is reported and the checks go on.
 */
#include "GalleryPage.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

namespace {

QQuickItem* keysLabel(QQuickItem* root, const char* state, int side)
{
    // Sides are told apart by order alone: the first face of a state is side 0, the second side 1.
    const QList<QQuickItem*> faces = piecesOf(root, "ShortcutFieldFace");
    int seen = 0;
    // The name is tested before `seen++`, so faces of other states do not advance the count. For
    // side 1 the first match compares 0 and moves on, and the second compares 1 and is searched
    // for its label.
    for (QQuickItem* face : faces)
        if (face->objectName() == QLatin1String(state) && seen++ == side)
            for (QQuickItem* child : face->childItems())
                if (child->objectName() == QLatin1String("label"))
                    return child;
    return nullptr;
}

} // namespace

// Draws the shortcut field in each state, light on the left and dark on the right, and keeps the picture.
TEST(KeysGallery, DrawsEveryStateOfTheShortcutFieldInLightAndDark)
{
    QQuickView view;
    const QString error = openPage(view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/KeysGallery.qml")));
    ASSERT_TRUE(view.rootObject()) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    QQuickItem* root = view.rootObject();
    // Seven drawn states and the faces of the two live fields, on each side.
    EXPECT_EQ(piecesOf(root, "ShortcutFieldFace").size(), 2 * 9);
    EXPECT_EQ(piecesOf(root, "ShortcutField").size(), 2 * 2);
    const std::pair<const char*, const char*> labels[] = {
        {"notSet", "Not set"},
        {"set", "\u2325\u2318K"},
        {"clashing", "\u21E7\u2318S"},
        {"recording", "Type the keys"},
        {"refused", "Add Control, Option or Command"},
        {"hovered", "F5"},
        {"focused", "⌘K"},
    };
    for (const auto& [state, label] : labels)
        for (int side = 0; side < 2; ++side) {
            const QQuickItem* text = keysLabel(root, state, side);
            ASSERT_TRUE(text) << state;
            EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(label)) << state;
            EXPECT_FALSE(text->property("truncated").toBool()) << state << ": read whole";
        }

    const QImage shot = view.grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("keys-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 1);
    EXPECT_GT(differing, samples / 2);
    EXPECT_GT(lightAccent, 10) << "the recording fields' edges and texts";
    EXPECT_GT(darkAccent, 10);
}
