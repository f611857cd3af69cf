#include "EventLoopWait.h"
#include "QmlFixture.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

/// The application's icon for the length of a test, none again after it.
struct ApplicationIconForTest {
    explicit ApplicationIconForTest(QColor colour)
    {
        QPixmap square(64, 64);
        square.fill(colour);
        QGuiApplication::setWindowIcon(QIcon(square));
    }
    ~ApplicationIconForTest() { QGuiApplication::setWindowIcon(QIcon()); }
};

} // namespace

// The header shows the application's icon before the name; with no icon the name takes its place,
// leaving no gap; and an icon set later shows at once.
TEST(SettingsShellView, TheHeaderShowsTheApplicationsIconOrNoGap)
{
    ASSERT_TRUE(QGuiApplication::windowIcon().isNull());
    QmlFixture qml;
    const auto root = qml.make("import QtQuick\nimport TessaryUI\n"
                               "Window { width: 600; height: 300; visible: true\n"
                               "SettingsShell { objectName: \"shell\"; width: 600; name: \"Uninstall\"\n"
                               "  tabs: [\"general\"]; selection: \"general\" } }");
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_TRUE(window) << qml.errors.toStdString();
    ASSERT_TRUE(waitUntil([&] { return window->isExposed(); }));
    auto* name = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), QStringLiteral("name")));
    auto* icon = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), QStringLiteral("appIcon")));
    ASSERT_TRUE(name && icon);
    EXPECT_EQ(name->x(), 84) << "the name at the header's leading padding";
    EXPECT_FALSE(icon->isVisible());

    const ApplicationIconForTest red(Qt::red);
    ASSERT_TRUE(waitUntil([&] { return icon->isVisible(); }));
    EXPECT_EQ(icon->x(), 84);
    EXPECT_EQ(icon->width(), 24);
    EXPECT_EQ(name->x(), 84 + 24 + 8);
    QImage shot;
    ASSERT_TRUE(waitUntil([&] {
        shot = window->grabWindow();
        const QPointF centre = icon->mapToScene(QPointF(12, 12)) * shot.devicePixelRatio();
        return shot.pixelColor(centre.toPoint()) == QColor(Qt::red);
    })) << "the icon is drawn";
}
