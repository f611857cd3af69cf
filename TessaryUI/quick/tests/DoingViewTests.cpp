#include "QmlFixture.h"

#include <QQuickItem>

#include <gtest/gtest.h>

TEST(RaisedCardView, IsTheGlassSurfaceAtTheCardRadiusAroundItsContent)
{
    QmlFixture qml;
    std::unique_ptr<QObject> card = qml.make("import QtQuick\nimport TessaryUI\n"
                                             "RaisedCard { Rectangle { objectName: \"content\"; x: 12; y: 12; width: 100; height: 40 } }");
    ASSERT_TRUE(card) << qml.errors.toStdString();
    EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), 14);
    EXPECT_NE(QmlFixture::find(card.get(), "content"), nullptr);
    auto* item = qobject_cast<QQuickItem*>(card.get());
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(item->implicitWidth(), 112) << "sized by its content, padding included";
    EXPECT_DOUBLE_EQ(item->implicitHeight(), 52);
}
