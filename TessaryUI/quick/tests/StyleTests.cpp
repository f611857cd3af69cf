/*
 * Builds small QML scenes and checks the looks that style objects compute from their own state and
 * from the accent, appearance and motion settings around them, then the size, place and action of
 * the finished controls. A test makes its scene through its own `QmlFixture`, finds the pieces in
 * the object tree, and reads either `look()` or the geometry of an item. Scenes that depend on a
 * layout sit in a visible window and are grabbed before they are measured.
 */
#include "QmlFixture.h"

#include "TessaryUI/quick/Backdrop/BackdropStyle.h"
#include "TessaryUI/quick/Environment/Environment.h"
#include "TessaryUI/quick/Environment/SystemSettings.h"
#include "TessaryUI/quick/Glass/PillStyle.h"
#include "TessaryUI/quick/LookPieces/EmptyStateStyle.h"
#include "TessaryUI/quick/Symbols/SymbolImage.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

using tessary::ui::quick::BackdropStyle;
using tessary::ui::quick::EmptyStateStyle;
using tessary::ui::quick::Environment;
using tessary::ui::quick::PillStyle;
using tessary::ui::quick::Style;
using tessary::ui::quick::SymbolImage;

namespace {

// Returns the look by value. If no object of that name and kind exists, it returns a default-made
// look, so a wrong name shows up as failed comparisons and not as a null dereference; the
// `decltype` operand is never evaluated.
template <typename Kind>
auto lookOf(QObject* root, const char* name)
{
    auto* style = qobject_cast<Kind*>(QmlFixture::find(root, QString::fromLatin1(name)));
    return style ? style->look() : decltype(style->look())();
}

} // namespace

TEST(Styles, PillLookFollowsStateAccentAndAppearance)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import TessaryUI
Item {
    Environment.accentName: "uninstall"
    Environment.appearance: "darkAqua"
    Item { PillStyle { objectName: "prominent"; prominent: true } }
    Item { Environment.appearance: "aqua"; PillStyle { objectName: "plainLight"; pressed: true } }
    Item { PillStyle { objectName: "disabled"; prominent: true; enabled: false } }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    // This pill sets neither accent nor appearance itself: both come from the outermost item,
    // which is why the gradient is the accent's in its dark form.
    const auto prominent = lookOf<PillStyle>(root.get(), "prominent");
    EXPECT_EQ(prominent.fillTop, QColor(0xB9, 0xF7, 0x83));
    EXPECT_EQ(prominent.fillBottom, QColor(0x88, 0xD4, 0x33));
    EXPECT_EQ(prominent.foreground, QColor::fromRgbF(0, 0, 0, 0.8f));
    // An alpha rounded to eight bits is off by at most 0.5 / 255, about 0.00196, which the
    // tolerance of 0.002 just covers.
    EXPECT_NEAR(prominent.shadowColor.alphaF(), 0.35, 0.002);
    EXPECT_EQ(prominent.font.weight(), QFont::DemiBold);
    EXPECT_EQ(prominent.horizontalPadding, 14);

    // The item around this pill overrides the appearance alone. The pill is pressed but not
    // prominent, so its fill is translucent black and not the accent, and the press both dims and
    // shrinks it.
    const auto plain = lookOf<PillStyle>(root.get(), "plainLight");
    EXPECT_EQ(plain.fillTop, QColor::fromRgbF(0, 0, 0, 0.10f)) << "pressed: control strong";
    EXPECT_EQ(plain.opacity, 0.85);
    EXPECT_EQ(plain.scale, 0.97);

    // Being disabled leaves the accent fill as it was; the pill is dimmed as a whole and its
    // shadow becomes fully transparent.
    const auto disabled = lookOf<PillStyle>(root.get(), "disabled");
    EXPECT_EQ(disabled.opacity, 0.4);
    EXPECT_EQ(disabled.shadowColor.alpha(), 0);
    EXPECT_EQ(disabled.fillTop, QColor(0xB9, 0xF7, 0x83));
}

TEST(Styles, OnlyAPressChangeAnimatesThePill)
{
    QmlFixture qml;
    auto root = qml.make("import QtQuick\nimport TessaryUI\nItem { PillStyle { objectName: \"pill\" } }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* pill = qobject_cast<PillStyle*>(QmlFixture::find(root.get(), "pill"));
    ASSERT_TRUE(pill);
    QList<bool> animatedLooks;
    // `animates()` is read inside the signal because its answer belongs to the change being
    // announced; once the call is over it is false again, as checked below. The list also counts
    // the signals, so a change announced twice would fail the comparison.
    QObject::connect(pill, &Style::lookChanged, [&] { animatedLooks.append(pill->animates()); });

    pill->setPressed(true);
    // The appearance is set on the parent item and reaches the pill from there. It and the size
    // change give the two `false` entries between the press and the release.
    Environment::of(root.get())->setAppearance(QStringLiteral("darkAqua"));
    pill->setLarge(true);
    pill->setPressed(false);
    EXPECT_EQ(animatedLooks, (QList<bool>{true, false, false, true}));
    EXPECT_FALSE(pill->animates());
    EXPECT_EQ(pill->pressDuration(), 120);
}

TEST(Styles, ReducedMotionKeepsThePressedPillItsSize)
{
    QmlFixture qml;
    auto root = qml.make("import QtQuick\nimport TessaryUI\nItem { Environment.reduceMotionOverride: true\n"
                         "Item { PillStyle { objectName: \"pill\"; pressed: true } } }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    const auto look = lookOf<PillStyle>(root.get(), "pill");
    // Only the shrinking is dropped. The dimming of a pressed pill stays, so the press can still
    // be seen.
    EXPECT_EQ(look.scale, 1.0);
    EXPECT_EQ(look.opacity, 0.85);
}

TEST(Styles, BackdropIsOpaqueWithoutAWindowMaterial)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import TessaryUI
Item {
    Environment.accentName: "uninstall"
    Item { Environment.appearance: "darkAqua"; BackdropStyle { objectName: "dark" } }
    Item { Environment.appearance: "aqua"; BackdropStyle { objectName: "light" } }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    const auto dark = lookOf<BackdropStyle>(root.get(), "dark");
    // The scene has no window, so there is no material behind the backdrop and the look has to
    // supply its own window colours.
    EXPECT_FALSE(dark.material);
    EXPECT_EQ(dark.windowTop, QColor(0x15, 0x13, 0x2A));
    EXPECT_EQ(dark.windowBottom, QColor(0x09, 0x08, 0x0F));
    EXPECT_TRUE(dark.glowScreen);
    EXPECT_NEAR(dark.glowColor.alphaF(), 0.3, 0.002);
    const auto light = lookOf<BackdropStyle>(root.get(), "light");
    // The light appearance differs in three ways: the glow is not screened, it is fainter, and it
    // uses a darker green. The colours are compared through `rgb()`, which leaves out the alpha
    // checked above.
    EXPECT_FALSE(light.glowScreen);
    EXPECT_NEAR(light.glowColor.alphaF(), 0.22, 0.002);
    EXPECT_EQ(light.glowColor.rgb(), QColor(0x4F, 0x82, 0x07).rgb());
}

TEST(Styles, EmptyStateButtonOnlyWithAnAction)
{
    QmlFixture qml;
    // Columns lay out their items when a window draws them.
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 400; height: 600; visible: true
    EmptyState { objectName: "bare"; width: 400; symbol: "tray"; title: "Nothing"; line: "Nothing here." }
    EmptyState { objectName: "acting"; width: 400; y: 300; symbol: "tray"; title: "Nothing"; line: "Nothing here."
                 action: ({ title: "Refresh", run: function() {} }) }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* bare = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "bare"));
    auto* acting = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "acting"));
    ASSERT_TRUE(bare && acting);
    qobject_cast<QQuickWindow*>(root.get())->grabWindow();
    EXPECT_GT(bare->implicitHeight(), 24 + 96 + 24);
    EXPECT_GT(acting->implicitHeight(), bare->implicitHeight() + 16) << "the button and the space above it";
}

namespace {

/// The first text item below `item` that shows `text`.
QQuickItem* textItem(QQuickItem* item, const QString& text)
{
    // The item itself is tested before its children, depth first. The class check is needed
    // because other kinds of item can have a `text` property too.
    if (item->property("text").toString() == text && item->inherits("QQuickText"))
        return item;
    // Follows the visual children, not the `QObject` children, as the search is for what is drawn
    // below the item.
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = textItem(child, text))
            return found;
    return nullptr;
}

} // namespace

TEST(Styles, EmptyStateWithoutAWidthTakesTheWidthOfItsContent)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 800; height: 400; visible: true
    EmptyState { objectName: "short"; symbol: "tray"; title: "Nothing"; line: "Nothing here." }
    EmptyState { objectName: "long"; y: 200; symbol: "tray"; title: "Nothing"
                 line: "A sentence long enough to need more than one line at the widest the line may take." }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* shortOne = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "short"));
    auto* longOne = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "long"));
    ASSERT_TRUE(shortOne && longOne);
    qobject_cast<QQuickWindow*>(root.get())->grabWindow();

    // The art's glow is the widest part of a short state.
    EXPECT_EQ(shortOne->width(), 160 + 2 * 24);
    QQuickItem* title = textItem(shortOne, QStringLiteral("Nothing"));
    ASSERT_TRUE(title);
    // With no width set from outside, the title must not be squeezed into wrapping.
    EXPECT_EQ(title->property("lineCount").toInt(), 1);

    // A long line wraps at 340 points and the view grows in height.
    EXPECT_EQ(longOne->width(), 340 + 2 * 24);
    QQuickItem* line = textItem(longOne, longOne->property("line").toString());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->width(), 340);
    EXPECT_GT(line->property("lineCount").toInt(), 1);
    EXPECT_GT(longOne->height(), shortOne->height());
}

TEST(Styles, EmptyStateStaysCentredInATallerPane)
{
    QmlFixture qml;
    auto root = qml.make(R"(
import QtQuick
import QtQuick.Window
import TessaryUI
Window {
    width: 400; height: 600; visible: true
    Item {
        width: 400; height: 600
        EmptyState { objectName: "pane"; anchors.fill: parent; symbol: "tray"; title: "Nothing"; line: "Nothing here." }
    }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* pane = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "pane"));
    ASSERT_TRUE(pane);
    qobject_cast<QQuickWindow*>(root.get())->grabWindow();
    QQuickItem* title = textItem(pane, QStringLiteral("Nothing"));
    ASSERT_TRUE(title);
    // The title's parent is the item that stacks the contents. Its rectangle is mapped into the
    // pane so that both centres are in the same coordinates.
    const QQuickItem* stack = title->parentItem();
    const QRectF content = stack->mapRectToItem(pane, QRectF(0, 0, stack->width(), stack->height()));
    // Guards the next two checks: a stack stretched over the whole pane would be centred whatever
    // the layout did. Here it must be lower than 300 of the 600 points.
    EXPECT_LT(content.height(), pane->height() / 2);
    EXPECT_NEAR(content.center().y(), pane->height() / 2, 0.5);
    EXPECT_NEAR(content.center().x(), pane->width() / 2, 0.5);
}

TEST(Styles, EmptyStateTakesAnObjectForItsActionAndRunsIt)
{
    QmlFixture qml;
    // `run` adds `this.step`, so the count reaches 2 only if the function is called with the
    // action object as its `this`. Called without it, there would be no step to add.
    auto root = qml.make(R"(
import QtQuick
import TessaryUI
Item {
    EmptyState { id: acting; objectName: "acting"; property int runs: 0
                 action: ({ title: "Refresh", run: function() { acting.runs += this.step }, step: 2 }) }
    EmptyState { objectName: "null" }
    EmptyState { objectName: "undefined"; action: undefined }
    EmptyState { objectName: "text"; action: "Refresh" }
    EmptyState { objectName: "untitled"; action: ({ run: function() {} }) }
}
)");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto styleOf = [&](const char* name) {
        QObject* state = QmlFixture::find(root.get(), QString::fromLatin1(name));
        // The style is a `QObject` child of the empty state, so it is found from the state, and
        // further down `parent()` leads back to the item holding `runs`.
        return state ? state->findChild<EmptyStateStyle*>() : nullptr;
    };
    EmptyStateStyle* acting = styleOf("acting");
    ASSERT_TRUE(acting);
    EXPECT_TRUE(acting->look().hasButton);
    EXPECT_EQ(acting->look().buttonTitle, QStringLiteral("Refresh"));
    acting->runAction();
    EXPECT_EQ(acting->parent()->property("runs").toInt(), 2) << "run called on its action";

    // A missing action, an undefined one and a plain string all count as no action: there is no
    // button and its row takes no height. `runAction()` is called all the same, since it must do
    // nothing harmful when there is nothing to run.
    for (const char* none : {"null", "undefined", "text"}) {
        EmptyStateStyle* style = styleOf(none);
        ASSERT_TRUE(style) << none;
        EXPECT_FALSE(style->look().hasButton) << none;
        EXPECT_EQ(style->look().buttonRowHeight, 0) << none;
        style->runAction();
    }
    ASSERT_TRUE(styleOf("untitled"));
    // An object without a title is still accepted and gives an empty button title.
    EXPECT_TRUE(styleOf("untitled")->look().buttonTitle.isEmpty());
}

TEST(Styles, EmptyStateDrawsItsSymbolSemibold)
{
    QmlFixture qml;
    auto root = qml.make("import QtQuick\nimport TessaryUI\nEmptyState { symbol: \"tray\"; title: \"Nothing\" }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    SymbolImage* tile = nullptr;
    // The search covers the symbols at every depth, so the one wanted is picked by its name.
    for (SymbolImage* symbol : root->findChildren<SymbolImage*>())
        if (symbol->name() == QStringLiteral("tray"))
            tile = symbol;
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->weight(), QFont::DemiBold);
    EXPECT_EQ(tile->pointSize(), 26);
}

TEST(Styles, KeyCapIsSquareForOneLetterAndWiderForNames)
{
    QmlFixture qml;
    auto root = qml.make("import QtQuick\nimport TessaryUI\nRow { KeyCap { objectName: \"letter\"; text: \"A\" }\n"
                         "KeyCap { objectName: \"name\"; text: \"Delete Forward\" } }");
    ASSERT_TRUE(root) << qml.errors.toStdString();
    auto* letter = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "letter"));
    auto* name = qobject_cast<QQuickItem*>(QmlFixture::find(root.get(), "name"));
    ASSERT_TRUE(letter && name);
    // A single letter gives a square of 20 by 20. A longer name may widen the cap but not raise
    // it, so caps in a row keep one height.
    EXPECT_EQ(letter->implicitWidth(), 20);
    EXPECT_EQ(letter->implicitHeight(), 20);
    EXPECT_GT(name->implicitWidth(), 60);
    EXPECT_EQ(name->implicitHeight(), 20) << "one line";
}
