/*
 * Loads the motion page once for the suite, then checks that its pieces are present and at rest
 * before grabbing the window, saving the picture and comparing its halves. The fixture owns the
 * view and the load message, and the test reads both.
 */
#include "GalleryPage.h"

#include "TessaryUI/quick/LoopLayerView/LoopLayerView.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MotionGallery : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        view = std::make_unique<QQuickView>();
        error = openPage(*view, QUrl(QStringLiteral("qrc:/qt/qml/TessaryUI/Gallery/MotionGallery.qml")));
        // A view without a root is dropped, so the test's single check of `view` covers a failed
        // load, with `error` kept for the message.
        if (!view->rootObject())
            view.reset();
    }
    // Releases the view while the program still runs instead of leaving it to static destruction.
    static void TearDownTestSuite() { view.reset(); }

    static inline std::unique_ptr<QQuickView> view;
    static inline QString error;
};

} // namespace

// Draws every motion piece still, light on the left and dark on the right, and keeps the picture.
TEST_F(MotionGallery, DrawsEveryPieceStillInLightAndDark)
{
    ASSERT_TRUE(view) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QQuickItem* root = view->rootObject();
    EXPECT_EQ(piecesOf(root, "GlassProgress").size(), 2 * 3);
    EXPECT_EQ(piecesOf(root, "StateSymbol").size(), 2 * 7);
    EXPECT_EQ(piecesOf(root, "CheckDraw").size(), 2 * 2);
    EXPECT_EQ(piecesOf(root, "PulseDot").size(), 2 * 2);
    QList<QQuickItem*> flights;
    for (QQuickItem* item : piecesOf(root, "QQuickItem"))
        if (item->objectName() == QLatin1String("flight"))
            flights << item;
    ASSERT_EQ(flights.size(), 2 * 2) << "frozen flights never land";
    EXPECT_NEAR(flights.front()->scale(), 0.65, 1e-9);
    for (QQuickItem* item : piecesOf(root, "tessary::ui::quick::LoopLayerView"))
        EXPECT_FALSE(qobject_cast<tessary::ui::quick::LoopLayerView*>(item)->running()) << "nothing loops";

    const QImage shot = view->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QString path = screenshotPath(QStringLiteral("motion-gallery"));
    ASSERT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    // The grab is measured in device pixels: at a ratio of 2 the page's 1200 by 560 becomes 2400
    // by 1120.
    const qreal scale = shot.devicePixelRatio();
    EXPECT_EQ(shot.width(), qRound(1200 * scale));
    EXPECT_EQ(shot.height(), qRound(560 * scale));
    const auto [samples, differing, lightAccent, darkAccent] = compareHalves(shot, 3);
    // Multiplying first matters in whole numbers: 7 / 10 alone is 0, while 1000 samples set the
    // bar at 700.
    EXPECT_GT(differing, samples * 7 / 10);
    EXPECT_GT(lightAccent, 100) << "the accent fills and rings";
    EXPECT_GT(darkAccent, 100);
}
