/*
 * Builds the raised card and the undo line from QML and checks what they expose to their owners.
 * The card is only measured. The undo line is driven through its note property, while its
 * UndoLineStyle runs on a ManualScheduler, so six seconds pass by calls to advance and not by
 * waiting. The clock has to be in place before the first note is shown.
 */
#include "QmlFixture.h"

#include "TessaryUI/LoopLayerView/Scheduler.h"
#include "TessaryUI/quick/DoingPieces/UndoLineStyle.h"

#include <QJSValue>
#include <QQuickItem>

#include <gtest/gtest.h>

TEST(RaisedCardView, IsTheGlassSurfaceAtTheCardRadiusAroundItsContent)
{
    QmlFixture qml;
    std::unique_ptr<QObject> card =
        qml.make("import QtQuick\nimport TessaryUI\n"
                 "RaisedCard { Rectangle { objectName: \"content\"; x: 12; y: 12; width: 100; height: 40 } }");
    ASSERT_TRUE(card) << qml.errors.toStdString();
    EXPECT_DOUBLE_EQ(card->property("radius").toDouble(), 14);
    EXPECT_NE(QmlFixture::find(card.get(), "content"), nullptr);
    auto* item = qobject_cast<QQuickItem*>(card.get());
    ASSERT_TRUE(item);
    // The far edges of the content decide the size: 12 + 100 = 112 across and 12 + 40 = 52 down.
    EXPECT_DOUBLE_EQ(item->implicitWidth(), 112) << "sized by its content, padding included";
    EXPECT_DOUBLE_EQ(item->implicitHeight(), 52);
}

namespace {

/// An undo line drawn from QML whose 6 seconds run on a clock the test moves.
struct UndoLineScene {
    UndoLineScene()
    {
        // If the QML fails to load, rules stays null; tests therefore assert line and rules before
        // calling shown or text, which use rules unchecked.
        line = qml.make("import QtQuick\nimport TessaryUI\n"
                        "UndoLine { width: 400; height: 300; property int clears: 0; onCleared: clears += 1 }");
        if (!line)
            return;
        rules = line->findChild<tessary::ui::quick::UndoLineStyle*>();
        if (rules)
            rules->setScheduler(clock);
    }

    QJSValue note(const char* text)
    {
        // The text lands between single quotes in a script, so it must not contain one.
        return qml.engine.evaluate(QStringLiteral("({ text: '%1', undo: function() {} })").arg(QLatin1String(text)));
    }
    void show(const QJSValue& note) { line->setProperty("note", QVariant::fromValue(note)); }
    bool shown() const { return rules->shown(); }
    QString text() const { return rules->text(); }

    // Declared before line so that it is destroyed after it: the engine has to outlive the object
    // it made.
    QmlFixture qml;
    std::unique_ptr<QObject> line;
    tessary::ui::quick::UndoLineStyle* rules = nullptr;
    std::shared_ptr<tessary::ui::ManualScheduler> clock = std::make_shared<tessary::ui::ManualScheduler>();
};

} // namespace

TEST(UndoLineView, EachNoteLeavesSixSecondsAfterItCame)
{
    UndoLineScene scene;
    ASSERT_TRUE(scene.line) << scene.qml.errors.toStdString();
    ASSERT_TRUE(scene.rules);

    scene.show(scene.note("A"));
    scene.clock->advance(5.9);
    EXPECT_TRUE(scene.shown());
    scene.clock->advance(0.1);
    EXPECT_FALSE(scene.shown()) << "A at 0 s is gone at 6 s";
    EXPECT_EQ(scene.line->property("clears").toInt(), 1) << "the owner is told to store null";

    scene.show(scene.note("B"));
    scene.clock->advance(3);
    scene.show(scene.note("C"));
    scene.clock->advance(3);
    // Counted from B's arrival, this is 6 s: B's own time is up, but C came at 3 s and has 3 s
    // left.
    EXPECT_TRUE(scene.shown()) << "B's timer never clears C";
    EXPECT_EQ(scene.text(), QStringLiteral("C"));
    scene.clock->advance(3);
    EXPECT_FALSE(scene.shown()) << "C, which came at 3 s, is gone at 9 s";
}
