#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

// A scene graph that cannot start falls back to software drawing without a word; a run asked to draw
// with OpenGL must really do so, or it tests nothing the default run does not.
TEST(SceneGraph, DrawsWithTheGraphicsApiAsked)
{
    QQuickWindow window;
    window.resize(20, 20);
    window.show();
    const QDeadlineTimer deadline(5000);
    while (!window.isSceneGraphInitialized() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.isSceneGraphInitialized());
    const auto asked = QQuickWindow::sceneGraphBackend() == QLatin1String("software") ? QSGRendererInterface::Software
                                                                                      : QSGRendererInterface::OpenGL;
    EXPECT_EQ(window.rendererInterface()->graphicsApi(), asked) << QQuickWindow::sceneGraphBackend().toStdString();
}
